#pragma once
// "#PRESET INFO": the preset's category, type, rating and name.
// Option (76 bytes): category char[64] (at most 63 characters), u32 0x76010000, type byte,
// rating byte, 6 zeros. Data: u32 length = name length + 1, the name (UTF-8), a zero byte.
#include "data/MBDFAbstractBlock.h"

namespace FILECACHE {

class MBDFPresetInfoBlock : public MBDFAbstractBlock {
public:
    static constexpr const char* kTag = "#PRESET INFO";
    static constexpr uint32_t kOptionSize = 76;
    static constexpr uint32_t kPresetVersion = 0x76010000u;
    enum PresetType : uint8_t { Unknown = 0, Factory = 1, User = 2 };

    static MBDFResult useThisBlock();

    [[nodiscard]] MBDFResult initialize(const std::string& categoryName, const std::string& presetName,
                                        PresetType presetType, uint8_t rating);
    using MBDFAbstractBlock::initialize;
    [[nodiscard]] MBDFResult updateData(const std::string& presetName);
    [[nodiscard]] MBDFResult setPresetName(const std::string& presetName) { return updateData(presetName); }
    [[nodiscard]] MBDFResult setRating(uint8_t rating);

    bool isValid() const override;
    uint32_t blockTagLength() const override { return 12; }

    std::string presetCategory() const;
    std::string presetName() const;
    // Factory or User as stored; anything else reads as Unknown.
    PresetType presetType() const;
    uint8_t rating() const;

private:
    bool hasFullOption() const { return option() != nullptr && optionSize() == kOptionSize; }
};

}  // namespace FILECACHE
