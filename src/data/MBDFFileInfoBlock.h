#pragma once
// "#FILE INFO": who made the file and when, its attributes, and a title.
// Option (88 bytes): creator char[64], u32 0, date "yyyyMMdd", time "hhmmss" + 2 zeros,
// attribute byte (bit 0 read-only, bit 1 hidden), 3 reserved bytes readers ignore.
// Data: u32 length = title length + 1, the title, a zero byte.
#include "data/MBDFAbstractBlock.h"

namespace FILECACHE {

class MBDFFileInfoBlock : public MBDFAbstractBlock {
public:
    static constexpr const char* kTag = "#FILE INFO";
    static constexpr uint32_t kOptionSize = 88;
    static constexpr const char* kCreator = "Ruvaka TK46 Controller";

    static MBDFResult useThisBlock();

    // date and time at most 8 characters each, else 0x80000000 and nothing changes.
    [[nodiscard]] MBDFResult initialize(const std::string& date, const std::string& time, const std::string& title,
                                        bool isHidden, bool isReadOnly);
    using MBDFAbstractBlock::initialize;
    [[nodiscard]] MBDFResult setTitle(const std::string& title);

    bool isValid() const override;
    uint32_t blockTagLength() const override { return 12; }

    // Readers never fail: a missing or malformed area reads as empty or false.
    std::string title() const;
    std::string creationDate() const;
    std::string creationTime() const;
    bool isHiddenFile() const;
    bool isReadOnly() const;
};

}  // namespace FILECACHE
