/*
 * Packs a scene's title, comment, date, time and uuid into the option part of one block, and keeps
 * the scene bytes as its data. setOptionData() writes the layout and getOptionData() is the one
 * place that parses it, so the two must change together. The single-field getters and setters go
 * through this pair: a getter parses the whole option and returns one text, a setter parses it and
 * writes it back with one text replaced. A failed parse gives an empty text from a getter and the
 * error code from a setter.
 */
#include "data/MBDFConsoleDataBlock.h"

#include <cstring>
#include <vector>

#include "data/MBDF.h"
#include "data/MBDFFields.h"

namespace FILECACHE {
namespace {

struct Infos {
    std::string title, comment, date, time, uuid;
};

}  // namespace

MBDFResult MBDFConsoleDataBlock::useThisBlock()
{
    // Function statics: registration runs on the first call only, and the factory lives until the
    // program ends, so the pointer handed to MBDF stays usable.
    static MBDFBlockFactory<MBDFConsoleDataBlock> factory;
    static const MBDFResult registered = MBDF::addFactory(kTag, &factory);
    (void)registered;
    return MBDF_OK;
}

MBDFResult MBDFConsoleDataBlock::initialize(const std::string& title, const std::string& comment,
                                            const std::string& date, const std::string& time,
                                            const std::string& uuid, const uint8_t* bytes, uint32_t size)
{
    // Checked before clear(), so a wrong length leaves the block's old content in place.
    if (date.size() != 8 || time.size() != 6 || uuid.size() != 36) {
        return MBDF_E_GENERAL;
    }
    clear();
    MBDFResult r = setBlockTag(kTag);
    r |= setBlockSubTag(nullptr);
    if (!failed(r)) {
        r = setOptionData(title, comment, date, time, uuid);
    }
    if (!failed(r)) {
        r = setData(bytes, size);
    }
    return failed(r) ? MBDF_E_PARAMETER : MBDF_OK;
}

MBDFResult MBDFConsoleDataBlock::setOptionData(const std::string& title, const std::string& comment,
                                               const std::string& date, const std::string& time,
                                               const std::string& uuid)
{
    if (date.size() > 8 || time.size() > 8 || uuid.size() > 36) {
        return MBDF_E_GENERAL;
    }
    // Summed in 64 bits so that long texts can't wrap; the limit is there because setOption()
    // takes a 32-bit size.
    const uint64_t total = uint64_t(title.size()) + comment.size() + kFixedOptionSize;
    if (total > 0xFFFFFFFFu) {
        return MBDF_E_GENERAL;
    }
    std::vector<uint8_t> option(size_t(total), 0);
    uint8_t* p = option.data();
    MBDFResult r = BinaryAccessor::setUInt(p, 4, uint32_t(title.size()), true);
    std::memcpy(p + 4, title.data(), title.size());
    // p moves past each length and text, so the fixed fields start right after the comment: date
    // at 0, time at 8, uuid at 16.
    p += 4 + title.size();
    r |= BinaryAccessor::setUInt(p, 4, uint32_t(comment.size()), true);
    std::memcpy(p + 4, comment.data(), comment.size());
    p += 4 + comment.size();
    r |= BinaryAccessor::setString(p, 8, date.c_str());
    r |= BinaryAccessor::setString(p + 8, 8, time.c_str());
    r |= BinaryAccessor::setString(p + 16, 36, uuid.c_str());
    if (failed(r)) {
        return r;
    }
    return setOption(option.data(), uint32_t(option.size()));
}

MBDFResult MBDFConsoleDataBlock::getOptionData(std::string& title, std::string& comment, std::string& date,
                                               std::string& time, std::string& uuid) const
{
    const uint8_t* p = option();
    const uint64_t size = optionSize();
    if (p == nullptr || size < kFixedOptionSize) {
        return MBDF_E_GENERAL;
    }
    // Each length is checked against what is left before it is used.
    const uint64_t tl = BinaryAccessor::getUInt(p, 4, true);
    // The subtraction can't wrap after the size check above, and it leaves room for the second
    // length at p + 4 + tl. With a 4-byte title and a 2-byte comment the size is 66, so tl may be
    // at most 6.
    if (tl > size - kFixedOptionSize) {
        return MBDF_E_GENERAL;
    }
    const uint64_t cl = BinaryAccessor::getUInt(p + 4 + tl, 4, true);
    if (tl + cl + kFixedOptionSize != size) {
        return MBDF_E_GENERAL;
    }
    // For that 66-byte option the fixed fields start at 8 + 4 + 2 = 14 and their 52 bytes end
    // exactly at 66.
    const uint8_t* fixed = p + 8 + tl + cl;
    title.assign(reinterpret_cast<const char*>(p + 4), size_t(tl));
    comment.assign(reinterpret_cast<const char*>(p + 8 + tl), size_t(cl));
    date = fields::text(fixed, 8);
    time = fields::text(fixed + 8, 6);
    uuid = fields::text(fixed + 16, 36);
    return MBDF_OK;
}

MBDFResult MBDFConsoleDataBlock::setTitle(const std::string& title)
{
    // The title's length shifts what follows it, so the option is rebuilt whole instead of being
    // patched in place.
    Infos i;
    const MBDFResult r = getOptionData(i.title, i.comment, i.date, i.time, i.uuid);
    return failed(r) ? r : setOptionData(title, i.comment, i.date, i.time, i.uuid);
}

MBDFResult MBDFConsoleDataBlock::setComment(const std::string& comment)
{
    Infos i;
    const MBDFResult r = getOptionData(i.title, i.comment, i.date, i.time, i.uuid);
    return failed(r) ? r : setOptionData(i.title, comment, i.date, i.time, i.uuid);
}

bool MBDFConsoleDataBlock::isValid() const
{
    return blockTag() == kTag;
}

std::string MBDFConsoleDataBlock::title() const
{
    Infos i;
    return failed(getOptionData(i.title, i.comment, i.date, i.time, i.uuid)) ? std::string() : i.title;
}

std::string MBDFConsoleDataBlock::userComment() const
{
    Infos i;
    return failed(getOptionData(i.title, i.comment, i.date, i.time, i.uuid)) ? std::string() : i.comment;
}

std::string MBDFConsoleDataBlock::creationDate() const
{
    Infos i;
    return failed(getOptionData(i.title, i.comment, i.date, i.time, i.uuid)) ? std::string() : i.date;
}

std::string MBDFConsoleDataBlock::creationTime() const
{
    Infos i;
    return failed(getOptionData(i.title, i.comment, i.date, i.time, i.uuid)) ? std::string() : i.time;
}

std::string MBDFConsoleDataBlock::uuid() const
{
    Infos i;
    return failed(getOptionData(i.title, i.comment, i.date, i.time, i.uuid)) ? std::string() : i.uuid;
}

}  // namespace FILECACHE
