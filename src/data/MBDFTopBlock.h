#pragma once
// The first block of every block data file: the file type in the sub-tag, and a 36-byte option
// with the product name (char[16]), a product version and a 16-byte uuid in RFC 4122 order.
#include "data/MBDFAbstractBlock.h"

namespace FILECACHE {

class MBDFTopBlock : public MBDFAbstractBlock {
public:
    static constexpr const char* kTag = "#RUVAKA MBDF";
    static constexpr uint32_t kOptionSize = 36;
    static constexpr uint32_t kUuidSize = 16;

    static MBDFResult useThisBlock();

    // uuidSize 1 to 16; fewer than 16 bytes are followed by zeros. Any failing step gives
    // 0x80000001.
    [[nodiscard]] MBDFResult initialize(const char* fileType, const char* productName, uint32_t productVersion,
                                        const uint8_t* uuid, uint32_t uuidSize);
    using MBDFAbstractBlock::initialize;

    bool isValid() const override;
    uint32_t blockTagLength() const override { return 12; }

    // Empty, 0 or null when the block is not valid.
    std::string productName() const;
    uint32_t productVersion() const;
    const uint8_t* uuid() const;
    uint32_t uuidSize() const { return kUuidSize; }
};

}  // namespace FILECACHE
