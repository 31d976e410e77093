#pragma once
// "#CONSOLEDATA": one stored scene with its title, comment, creation date and uuid.
// Option: u32 TL, title, u32 CL, comment, date "yyyyMMdd", time "hhmmss" + 2 zeros, uuid text
// (36 characters); its size is exactly TL + CL + 60. Data: the "Scene" chunk in chunk-file form.
#include "data/MBDFAbstractBlock.h"

namespace FILECACHE {

class MBDFConsoleDataBlock : public MBDFAbstractBlock {
public:
    static constexpr const char* kTag = "#CONSOLEDATA";
    static constexpr uint32_t kFixedOptionSize = 60;

    static MBDFResult useThisBlock();

    // date exactly 8 characters, time 6 and uuid 36, else 0x80000000 and nothing changes; a
    // later failing step gives 0x80000001.
    [[nodiscard]] MBDFResult initialize(const std::string& title, const std::string& comment, const std::string& date,
                                        const std::string& time, const std::string& uuid, const uint8_t* bytes,
                                        uint32_t size);
    using MBDFAbstractBlock::initialize;
    [[nodiscard]] MBDFResult setOptionData(const std::string& title, const std::string& comment,
                                           const std::string& date, const std::string& time,
                                           const std::string& uuid);
    // 0x80000000 and the outputs untouched when the option is absent or malformed.
    [[nodiscard]] MBDFResult getOptionData(std::string& title, std::string& comment, std::string& date,
                                           std::string& time, std::string& uuid) const;
    [[nodiscard]] MBDFResult getInfos(std::string& title, std::string& comment, std::string& date,
                                      std::string& time, std::string& uuid) const
    {
        return getOptionData(title, comment, date, time, uuid);
    }
    [[nodiscard]] MBDFResult setTitle(const std::string& title);
    [[nodiscard]] MBDFResult setComment(const std::string& comment);

    bool isValid() const override;
    uint32_t blockTagLength() const override { return 12; }

    // Empty when the option is malformed.
    std::string title() const;
    std::string userComment() const;
    std::string creationDate() const;
    std::string creationTime() const;
    std::string uuid() const;
};

}  // namespace FILECACHE
