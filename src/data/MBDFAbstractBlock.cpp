/*
 * Holds one block as a raw 36-byte header plus two heap buffers, option and data, and moves it
 * between memory, file and other blocks. Tags and sizes live only in the header bytes, so the
 * accessors decode them on demand and the mutators change buffer and size field together. Loading,
 * from memory or from a file, takes the header first, checks the sizes it announces against what
 * is there, and only then allocates. Data may be announced but not held, after a read without
 * caching or an uncache; the size then still counts, but the block cannot be written.
 */
#include "data/MBDFAbstractBlock.h"

#include <cstring>
#include <new>

#include "data/BinaryAccessor.h"
#include "data/FileAccessor.h"
#include "platform/rlib.h"

namespace FILECACHE {
namespace {

// Bytes 0 to 23 hold tag and sub-tag, so the option size sits at 24 to 27 and the data size at 28
// to 31.
constexpr uint32_t kOptionSizeOffset = 24;
constexpr uint32_t kDataSizeOffset = 28;

// Copies an area of the given unpadded size; false when memory is short.
bool copyArea(std::unique_ptr<uint8_t[]>& to, const std::unique_ptr<uint8_t[]>& from, uint64_t size)
{
    to.reset();
    // A null source with a nonzero size is data that was never cached: the copy succeeds and is
    // left without the data too.
    if (from == nullptr || size == 0) {
        return true;
    }
    const uint64_t aligned = align4(size);
    to.reset(new (std::nothrow) uint8_t[aligned]);
    if (to == nullptr) {
        return false;
    }
    // Copies the padding as well, which relies on every area buffer being align4(size) bytes long.
    std::memcpy(to.get(), from.get(), aligned);
    return true;
}

// Reads exactly size bytes: a read error is a file failure, a short read a format failure.
MBDFResult readExactly(FileAccessor& file, void* buffer, uint32_t size)
{
    uint32_t count = 0;
    const MBDFResult r = file.read(buffer, size, count);
    if (failed(r)) {
        return MBDF_E_FILE;
    }
    return count == size ? MBDF_OK : MBDF_E_FORMAT;
}

MBDFResult writeExactly(FileAccessor& file, const void* buffer, uint64_t size)
{
    // Tested before the null check, so an empty area with no buffer counts as written.
    if (size == 0) {
        return MBDF_OK;
    }
    // The padded size can reach 2^32 (0xFFFFFFFD rounds up to it), which the 32-bit cast below
    // would turn into 0.
    if (buffer == nullptr || size > 0xFFFFFFFFu) {
        return MBDF_E_FILE;
    }
    uint32_t count = 0;
    const MBDFResult r = file.write(buffer, uint32_t(size), count);
    return failed(r) || count != size ? MBDF_E_FILE : MBDF_OK;
}

}  // namespace

MBDFAbstractBlock::MBDFAbstractBlock() = default;
MBDFAbstractBlock::~MBDFAbstractBlock() = default;

MBDFAbstractBlock::MBDFAbstractBlock(const MBDFAbstractBlock& other)
{
    *this = other;
}

// Has no result to return: when memory runs short the target ends up cleared, without a tag, and
// so fails hasTag.
MBDFAbstractBlock& MBDFAbstractBlock::operator=(const MBDFAbstractBlock& other)
{
    if (this != &other) {
        (void)MBDFAbstractBlock::initialize(other, true);
    }
    return *this;
}

MBDFResult MBDFAbstractBlock::initialize(const MBDFAbstractBlock& other, bool /*deepCopy*/)
{
    if (this == &other) {
        return MBDF_OK;
    }
    // The qualified call clears only this class's fields, whatever a derived kind overrides.
    MBDFAbstractBlock::clear();
    m_header = other.m_header;
    m_readAsGeneric = other.m_readAsGeneric;
    if (!copyArea(m_option, other.m_option, other.optionSize()) ||
        !copyArea(m_data, other.m_data, other.dataSize())) {
        rlib_cfg_dbgbrk(__FILE__, __LINE__);
        MBDFAbstractBlock::clear();
        return MBDF_E_MEMORY;
    }
    return MBDF_OK;
}

// Sizes are compared in padded form, so the last area needs its padding present too. With length
// 50, option size 5 and data size 6, the option takes 8 bytes and leaves 50 - 44 = 6, less than
// the 8 the data needs: a format error.
MBDFResult MBDFAbstractBlock::initialize(const void* buffer, uint32_t length, uint32_t& consumed)
{
    clear();
    consumed = 0;
    if (buffer == nullptr || length == 0) {
        return MBDF_E_PARAMETER;
    }
    if (length < kFixedHeaderSize) {
        return MBDF_E_FORMAT;
    }
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    std::memcpy(m_header.bytes, bytes, kFixedHeaderSize);
    uint64_t used = kFixedHeaderSize;
    const uint64_t option = optionSize(true);
    const uint64_t data = dataSize(true);
    // used never exceeds length here or at the data check, so the unsigned subtraction cannot
    // wrap.
    if (option > length - used) {
        clear();
        return MBDF_E_FORMAT;
    }
    if (option > 0) {
        m_option = allocateAligned(option);
        if (m_option == nullptr) {
            clear();
            return MBDF_E_MEMORY;
        }
        // Copies the unpadded size only, so the padding stays zero whatever the source holds
        // there.
        std::memcpy(m_option.get(), bytes + used, optionSize());
    }
    used += option;
    if (data > length - used) {
        clear();
        return MBDF_E_FORMAT;
    }
    if (data > 0) {
        m_data = allocateAligned(data);
        if (m_data == nullptr) {
            clear();
            return MBDF_E_MEMORY;
        }
        std::memcpy(m_data.get(), bytes + used, dataSize());
    }
    used += data;
    // Fits 32 bits because both checks kept used within length.
    consumed = uint32_t(used);
    return MBDF_OK;
}

MBDFResult MBDFAbstractBlock::setArea(std::unique_ptr<uint8_t[]>& area, uint32_t sizeOffset, const void* buffer,
                                      uint32_t size)
{
    if (!hasTag()) {
        rlib_cfg_dbgbrk(__FILE__, __LINE__);
        return MBDF_E_STATE;
    }
    std::unique_ptr<uint8_t[]> fresh;
    if (buffer != nullptr && size != 0) {
        // Built before the old area goes, so a caller may pass the block's own bytes.
        fresh = allocateAligned(size);
        if (fresh != nullptr) {
            std::memcpy(fresh.get(), buffer, size);
        }
    }
    area = std::move(fresh);
    // The size field follows the buffer: after a failed allocation the old contents are gone and
    // the size reads 0, so the header never announces bytes that were lost.
    setSizeField(sizeOffset, area != nullptr ? size : 0);
    if (buffer != nullptr && size != 0 && area == nullptr) {
        rlib_cfg_dbgbrk(__FILE__, __LINE__);
        return MBDF_E_MEMORY;
    }
    return MBDF_OK;
}

MBDFResult MBDFAbstractBlock::setOption(const void* buffer, uint32_t size)
{
    return setArea(m_option, kOptionSizeOffset, buffer, size);
}

MBDFResult MBDFAbstractBlock::setData(const void* buffer, uint32_t size)
{
    return setArea(m_data, kDataSizeOffset, buffer, size);
}

MBDFResult MBDFAbstractBlock::clear()
{
    std::memset(m_header.bytes, 0, sizeof m_header.bytes);
    m_option.reset();
    m_data.reset();
    m_readAsGeneric = false;
    return MBDF_OK;
}

bool MBDFAbstractBlock::isWhole() const
{
    return m_readAsGeneric ? hasTag() : isValid();
}

bool MBDFAbstractBlock::isValid() const
{
    return hasTag();
}

// The size field stays, so size() and the offsets derived from it do not change while the data is
// away.
MBDFResult MBDFAbstractBlock::uncache()
{
    m_data.reset();
    return MBDF_OK;
}

MBDFResult MBDFAbstractBlock::readFromFile(FileAccessor& file, bool cacheData)
{
    const MBDFResult r = readBlockBytes(file, cacheData);
    if (failed(r)) {
        return r;
    }
    // A block that fails its kind's rule keeps the contents just read; only a failure in
    // readBlockBytes clears it.
    return isValid() ? MBDF_OK : MBDF_E_FORMAT;
}

void MBDFAbstractBlock::moveContentsFrom(MBDFAbstractBlock& other)
{
    m_header = other.m_header;
    m_option = std::move(other.m_option);
    m_data = std::move(other.m_data);
    // The buffers are gone from other, so its header must not go on announcing their sizes.
    std::memset(other.m_header.bytes, 0, sizeof other.m_header.bytes);
}

// On success the file stands just after the block's padding, at the next block, whether the data
// was read or skipped. On failure the block is cleared, but the file position is not restored.
MBDFResult MBDFAbstractBlock::readBlockBytes(FileAccessor& file, bool cacheData, const FixedHeader* peeked)
{
    if (!file.isOpened()) {
        return MBDF_E_FILE;
    }
    clear();
    uint64_t start = file.position();
    if (peeked != nullptr) {
        m_header = *peeked;
        // The caller has already read the header, so the position is 36 bytes past the block's
        // start.
        start -= kFixedHeaderSize;
    } else {
        const MBDFResult r = readExactly(file, m_header.bytes, kFixedHeaderSize);
        if (failed(r)) {
            clear();
            return r;
        }
    }
    const uint64_t o = optionSize();
    const uint64_t d = dataSize();
    // Skipped data costs no memory, so it counts towards the limit only when it is to be cached.
    if (o + (cacheData ? d : 0) > kMaxBlockBytes) {
        rlib_cfg_dbgbrk(__FILE__, __LINE__);
        clear();
        return MBDF_E_FORMAT;
    }
    // The whole block, padding included, must lie inside the file: a size near 2^32 must not
    // wrap into a small seek or send the reader past the end. Past this check the areas are
    // read with their padding in one go, and the padding is zeroed afterwards.
    if (start + kFixedHeaderSize + align4(o) + align4(d) > file.length()) {
        clear();
        return MBDF_E_FORMAT;
    }
    const auto readArea = [&](std::unique_ptr<uint8_t[]>& area, uint64_t size) {
        area = allocateAligned(size);
        if (area == nullptr) {
            return MBDF_E_MEMORY;
        }
        const MBDFResult r = readExactly(file, area.get(), uint32_t(align4(size)));
        std::memset(area.get() + size, 0, align4(size) - size);
        return r;
    };
    MBDFResult r = MBDF_OK;
    if (o > 0) {
        r = readArea(m_option, o);
    }
    if (!failed(r) && d > 0) {
        if (cacheData) {
            r = readArea(m_data, d);
        } else if (failed(file.seek(FileAccessor::Current, int64_t(align4(d))))) {
            r = MBDF_E_FILE;
        }
    }
    if (failed(r)) {
        clear();
    }
    return r;
}

// Split from writeToFile so that a derived kind can write its data part by itself.
MBDFResult MBDFAbstractBlock::writeHeaderAndOption(FileAccessor& file) const
{
    MBDFResult r = writeExactly(file, m_header.bytes, kFixedHeaderSize);
    if (!failed(r) && optionSize() > 0) {
        r = writeExactly(file, m_option.get(), optionSize(true));
    }
    return r;
}

MBDFResult MBDFAbstractBlock::writeToFile(FileAccessor& file)
{
    // Judged by isWhole rather than isValid, so a block read under the generic rule can be written
    // back even if its kind's own rule would reject it.
    if (!isWhole()) {
        rlib_cfg_dbgbrk(__FILE__, __LINE__);
        return MBDF_E_STATE;
    }
    if (!file.isOpened()) {
        return MBDF_E_FILE;
    }
    MBDFResult r = writeHeaderAndOption(file);
    if (!failed(r) && dataSize() > 0) {
        // A block whose data is not held cannot be written.
        r = writeExactly(file, m_data.get(), dataSize(true));
    }
    return r;
}

std::string MBDFAbstractBlock::blockTag() const
{
    const auto* p = reinterpret_cast<const char*>(m_header.bytes);
    // A tag that fills its whole field has no terminator, so the length is bounded by the field.
    return std::string(p, strnlen(p, blockTagLength()));
}

std::string MBDFAbstractBlock::blockSubTag() const
{
    const uint32_t tagLength = blockTagLength();
    if (tagLength >= 24) {
        return std::string();
    }
    const auto* p = reinterpret_cast<const char*>(m_header.bytes) + tagLength;
    return std::string(p, strnlen(p, 24 - tagLength));
}

MBDFResult MBDFAbstractBlock::setBlockTag(const char* tag)
{
    // Capped at 24 so that a tag can never run into the size fields behind it.
    const uint32_t tagLength = blockTagLength() < 24 ? blockTagLength() : 24;
    return BinaryAccessor::setString(m_header.bytes, tagLength, tag);
}

MBDFResult MBDFAbstractBlock::setBlockSubTag(const char* subTag)
{
    const uint32_t tagLength = blockTagLength();
    if (tagLength >= 24) {
        return MBDF_E_PARAMETER;
    }
    return BinaryAccessor::setString(m_header.bytes + tagLength, 24 - tagLength, subTag);
}

uint64_t MBDFAbstractBlock::optionSize(bool aligned) const
{
    const uint64_t s = BinaryAccessor::getUInt(m_header.bytes + kOptionSizeOffset, 4, true);
    return aligned ? align4(s) : s;
}

uint64_t MBDFAbstractBlock::dataSize(bool aligned) const
{
    const uint64_t s = BinaryAccessor::getUInt(m_header.bytes + kDataSizeOffset, 4, true);
    return aligned ? align4(s) : s;
}

// Counts padding and announced data, held or not: option size 5 and data size 10 give 36 + 8 + 12
// = 56.
uint64_t MBDFAbstractBlock::size() const
{
    return kFixedHeaderSize + optionSize(true) + dataSize(true);
}

bool MBDFAbstractBlock::isDataCached() const
{
    if (!isWhole()) {
        return false;
    }
    // A block without data counts as cached, since there is nothing to bring in.
    return dataSize() == 0 || m_data != nullptr;
}

void MBDFAbstractBlock::setSizeField(uint32_t offset, uint32_t value)
{
    (void)BinaryAccessor::setUInt(m_header.bytes + offset, 4, value, true);
}

// The buffer must hold align4(size) bytes, because copying and writing read the padding too. A
// null buffer sets the size to 0.
void MBDFAbstractBlock::adoptData(std::unique_ptr<uint8_t[]> buffer, uint32_t size)
{
    m_data = std::move(buffer);
    setSizeField(kDataSizeOffset, m_data != nullptr ? size : 0);
}

// Changes only the announced size and leaves m_data alone; a caller that holds data must keep the
// two in step, as copies and writes take their length from this field.
void MBDFAbstractBlock::setDataSizeField(uint32_t size)
{
    setSizeField(kDataSizeOffset, size);
}

// Size 0 also gives null, so callers must handle an empty area first or they would take it for a
// memory failure. For size 5 it allocates 8 bytes and zeroes the last 3.
std::unique_ptr<uint8_t[]> MBDFAbstractBlock::allocateAligned(uint64_t size)
{
    const uint64_t aligned = align4(size);
    if (aligned == 0 || aligned > SIZE_MAX) {
        return nullptr;
    }
    std::unique_ptr<uint8_t[]> p(new (std::nothrow) uint8_t[aligned]);
    if (p != nullptr) {
        // Only the padding needs zeroing; the caller fills the rest.
        std::memset(p.get() + size, 0, aligned - size);
    }
    return p;
}

// Built on the first call and shared by all callers afterwards.
MBDFNullBlock& MBDFNullBlock::getInstance()
{
    static MBDFNullBlock instance;
    return instance;
}

MBDFResult MBDFNullBlock::initialize(const void*, uint32_t, uint32_t& consumed)
{
    consumed = 0;
    return MBDF_OK;
}

}  // namespace FILECACHE
