#pragma once
// "#SMD CHUNK": one chunk of the mixer model in its chunk-file form.
// Data: chunk id char[20] (at most 19 characters), u32 chunk size, the chunk bytes.
#include "data/MBDFAbstractBlock.h"

namespace FILECACHE {

class MBDFSmdChunkDataBlock : public MBDFAbstractBlock {
public:
    static constexpr const char* kTag = "#SMD CHUNK";
    static constexpr uint32_t kIdSize = 20;
    static constexpr uint32_t kPrefixSize = 24;

    static MBDFResult useThisBlock();

    [[nodiscard]] MBDFResult initialize(const char* chunkId, const uint8_t* bytes, uint32_t size);
    using MBDFAbstractBlock::initialize;

    bool isValid() const override;
    uint32_t blockTagLength() const override { return 12; }

    std::string chunkID() const;
    uint32_t chunkDataSize() const;
    // Copies the first n chunk bytes. 0x80000003 when the data is absent or too short for
    // them: a caller must never go on with a buffer that was not filled.
    [[nodiscard]] MBDFResult chunkData(uint8_t* buffer, uint32_t n) const;
};

}  // namespace FILECACHE
