/*
 * Packs a date, a time, two flags and a title into a block and reads them back. The fixed fields
 * are laid out in a local buffer handed to setOption, while the title goes into the block's data
 * through setTitle, so it can be replaced later without touching the option. The option readers
 * check its presence and length before using an offset.
 */
#include "data/MBDFFileInfoBlock.h"

#include <vector>

#include "data/MBDF.h"
#include "data/MBDFFields.h"

namespace FILECACHE {

MBDFResult MBDFFileInfoBlock::useThisBlock()
{
    // Static locals make the registration run once, on the first call, and keep the factory alive
    // afterwards, since addFactory is given its address.
    static MBDFBlockFactory<MBDFFileInfoBlock> factory;
    static const MBDFResult registered = MBDF::addFactory(kTag, &factory);
    (void)registered;
    return MBDF_OK;
}

MBDFResult MBDFFileInfoBlock::initialize(const std::string& date, const std::string& time, const std::string& title,
                                         bool isHidden, bool isReadOnly)
{
    // Has to stay ahead of clear(), or a refused call would already have emptied the block.
    if (date.size() > 8 || time.size() > 8) {
        return MBDF_E_GENERAL;
    }
    clear();
    uint8_t option[kOptionSize] = {};
    MBDFResult r = setBlockTag(kTag);
    r |= setBlockSubTag(nullptr);
    r |= BinaryAccessor::setString(option, 64, kCreator);
    r |= BinaryAccessor::setString(option + 68, 8, date.c_str());
    r |= BinaryAccessor::setString(option + 76, 8, time.c_str());
    option[84] = uint8_t((isReadOnly ? 1 : 0) | (isHidden ? 2 : 0));
    if (!failed(r)) {
        r = setOption(option, kOptionSize);
    }
    if (!failed(r)) {
        r = setTitle(title);
    }
    // OR-ing results keeps the failure bit but can blend codes, as 0x80000001 and 0x80000002 give
    // 0x80000003, so one fixed code is returned.
    return failed(r) ? MBDF_E_GENERAL : MBDF_OK;
}

MBDFResult MBDFFileInfoBlock::setTitle(const std::string& title)
{
    std::vector<uint8_t> bytes;
    if (!fields::prefixedText(title, bytes)) {
        return MBDF_E_GENERAL;
    }
    return setData(bytes.data(), uint32_t(bytes.size()));
}

bool MBDFFileInfoBlock::isValid() const
{
    return blockTag() == kTag && optionSize() != 0;
}

std::string MBDFFileInfoBlock::title() const
{
    return fields::readPrefixedText(data(), data() != nullptr ? dataSize() : 0);
}

std::string MBDFFileInfoBlock::creationDate() const
{
    if (option() == nullptr || optionSize() < kOptionSize) {
        return std::string();
    }
    return std::string(reinterpret_cast<const char*>(option() + 68), 8);
}

std::string MBDFFileInfoBlock::creationTime() const
{
    if (option() == nullptr || optionSize() < kOptionSize) {
        return std::string();
    }
    // Leaves out the last two bytes of the 8-byte field, which are padding after "hhmmss".
    return std::string(reinterpret_cast<const char*>(option() + 76), 6);
}

bool MBDFFileInfoBlock::isHiddenFile() const
{
    return option() != nullptr && optionSize() >= kOptionSize && (option()[84] & 2) != 0;
}

bool MBDFFileInfoBlock::isReadOnly() const
{
    return option() != nullptr && optionSize() >= kOptionSize && (option()[84] & 1) != 0;
}

}  // namespace FILECACHE
