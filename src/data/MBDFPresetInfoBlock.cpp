/*
 * Stores a preset's category, type and rating in a fixed option and its name in the block's data,
 * so either part can be updated without the other. setRating rewrites the option, and updateData
 * replaces the name. Readers of the option share hasFullOption as their guard and fall back to
 * empty, Unknown or 0.
 */
#include "data/MBDFPresetInfoBlock.h"

#include <cstring>
#include <vector>

#include "data/MBDF.h"
#include "data/MBDFFields.h"

namespace FILECACHE {

MBDFResult MBDFPresetInfoBlock::useThisBlock()
{
    static MBDFBlockFactory<MBDFPresetInfoBlock> factory;
    static const MBDFResult registered = MBDF::addFactory(kTag, &factory);
    (void)registered;
    return MBDF_OK;
}

MBDFResult MBDFPresetInfoBlock::initialize(const std::string& categoryName, const std::string& presetName,
                                           PresetType presetType, uint8_t rating)
{
    // 63 characters leave one zero byte in the 64-byte field. Checking before clear() keeps the
    // earlier content when the name is refused.
    if (categoryName.size() > 63) {
        return MBDF_E_GENERAL;
    }
    clear();
    if (failed(setBlockTag(kTag) | setBlockSubTag(nullptr))) {
        return MBDF_E_GENERAL;
    }
    uint8_t option[kOptionSize] = {};
    MBDFResult r = BinaryAccessor::setString(option, 64, categoryName.c_str());
    r |= BinaryAccessor::setUInt(option + 64, 4, kPresetVersion, true);
    option[68] = uint8_t(presetType);
    option[69] = rating;
    if (!failed(r)) {
        r = setOption(option, kOptionSize);
    }
    if (!failed(r)) {
        r = updateData(presetName);
    }
    return r;
}

MBDFResult MBDFPresetInfoBlock::updateData(const std::string& presetName)
{
    std::vector<uint8_t> bytes;
    if (!fields::prefixedText(presetName, bytes)) {
        return MBDF_E_GENERAL;
    }
    return setData(bytes.data(), uint32_t(bytes.size()));
}

MBDFResult MBDFPresetInfoBlock::setRating(uint8_t rating)
{
    if (!hasFullOption()) {
        return MBDF_E_GENERAL;
    }
    uint8_t copy[kOptionSize];
    // The whole option is set again from a copy, which carries the category, version and type over
    // unchanged.
    std::memcpy(copy, option(), kOptionSize);
    copy[69] = rating;
    return setOption(copy, kOptionSize);
}

bool MBDFPresetInfoBlock::isValid() const
{
    // Looser than hasFullOption: a block with an 80-byte option is valid here, yet its category
    // reads as empty and its rating as 0.
    return blockTag() == kTag && optionSize() != 0;
}

std::string MBDFPresetInfoBlock::presetCategory() const
{
    return hasFullOption() ? fields::text(option(), 63) : std::string();
}

std::string MBDFPresetInfoBlock::presetName() const
{
    return fields::readPrefixedText(data(), data() != nullptr ? dataSize() : 0);
}

MBDFPresetInfoBlock::PresetType MBDFPresetInfoBlock::presetType() const
{
    if (!hasFullOption()) {
        return Unknown;
    }
    const uint8_t t = option()[68];
    // A stored byte such as 7 becomes Unknown, so callers never get a value outside the enum.
    return t == Factory || t == User ? PresetType(t) : Unknown;
}

uint8_t MBDFPresetInfoBlock::rating() const
{
    return hasFullOption() ? option()[69] : 0;
}

}  // namespace FILECACHE
