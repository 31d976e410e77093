/*
 * Keeps one file or folder as a block: the option holds the name, attributes and an XOR mask, the
 * data holds the content. Content is XORed first and deflated second, so reading inflates first
 * and XORs last. Data may be loaded at once by importFile(), or left on disk with only its size
 * recorded until writeToFile() fetches it. exportFile() writes loaded data back to disk, while the
 * stream methods unpack it piece by piece from an open block data file, in the order open, read,
 * close. A non-zero dataSize() with a null data() is the mark of content that is not loaded.
 */
#include "data/MBDFFileBlock.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "data/BinaryAccessor.h"
#include "data/FileAccessor.h"
#include "data/MBDF.h"
#include "data/RBuffer.h"

namespace FILECACHE {

// State of one streamed read of a block's data from a block data file.
struct StreamHandle {
    RLIB::RBuffer<uint8_t> input;
    z_stream zs {};
    // Set once inflateInit() has succeeded; it selects the inflating path when reading and tells
    // streamCloseFile() that zs must be ended.
    bool inflating = false;
    // Set when inflate() reports the end of the stream, after which reads give 0 bytes.
    bool ended = false;
    uint64_t dataStart = 0;   // file offset of the data
    uint64_t dataSize = 0;
    uint64_t consumed = 0;    // data bytes taken from the file
    uint64_t produced = 0;    // content bytes handed out
    uint8_t mask = 0;
};

namespace {

// The option starts with a 2-byte name length, has the mask at 3 and the attribute word at 4 to 7,
// and the name from 8 on. The name has no closing zero, so its length field is what ends it.
constexpr uint32_t kNameOffset = 8;
constexpr uint32_t kAttributeOffset = 4;
constexpr uint32_t kMaskOffset = 3;
// A block's data size is passed around as a 32-bit number, so stored content can't be longer than
// this.
constexpr uint64_t kMaxData = 0xFFFFFFFFu;

int zlibLevel(uint32_t level)
{
    // The scale ends at 10, one above deflate's best.
    return level >= 10 ? 9 : int(level);
}

// XOR is its own inverse, so the same call scrambles and unscrambles; running it twice over the
// same bytes undoes it.
void xorBytes(uint8_t* p, size_t n, uint8_t mask)
{
    if (mask != 0) {
        for (size_t i = 0; i < n; ++i) {
            p[i] ^= mask;
        }
    }
}

// Reads the file at path as the block's data: XORed with mask, and deflated for a level
// above 0. The result is an aligned buffer ready to become the data. The file is read in
// large pieces and deflated straight into that buffer: how the input and output are cut
// into pieces does not change the compressed bytes, only how often the loop turns.
MBDFResult loadPayload(const std::string& path, uint32_t level, uint8_t mask, std::unique_ptr<uint8_t[]>& out,
                       uint64_t& outSize)
{
    out.reset();
    outSize = 0;
    FileAccessor source;
    if (failed(source.open(path.c_str(), FileAccessor::ExistingReadOnly))) {
        return MBDF_E_FILE;
    }
    const uint64_t total = source.length();
    // An empty file succeeds with a null buffer and size 0 at any level, not even an empty zlib
    // stream, so callers must accept null together with success.
    if (total == 0) {
        return MBDF_OK;
    }
    if (level == 0) {
        if (total > kMaxData) {
            return MBDF_E_FILE;
        }
        std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[align4(total)]);
        if (buffer == nullptr) {
            return MBDF_E_MEMORY;
        }
        // new[] leaves the bytes unset, and the padding is written to disk along with the data.
        // For 5 bytes of content the buffer has 8 and the last 3 are zeroed here.
        std::memset(buffer.get() + total, 0, align4(total) - total);
        uint32_t count = 0;
        if (failed(source.read(buffer.get(), uint32_t(total), count)) || count != total) {
            return MBDF_E_FILE;
        }
        xorBytes(buffer.get(), size_t(total), mask);
        out = std::move(buffer);
        outSize = total;
        return MBDF_OK;
    }
    RLIB::RBuffer<uint8_t> in;
    if (!in.allocate(0, MBDFFileBlock::kWorkBufferSize, "MBDFFileBlock")) {
        return MBDF_E_MEMORY;
    }
    z_stream zs {};
    if (deflateInit(&zs, zlibLevel(level)) != Z_OK) {
        return MBDF_E_FORMAT;
    }
    // Room for the longest stream the file can give, and the padding: the stream goes where
    // it stays, and the pages it never reaches are never touched.
    const uint64_t capacity = align4(uint64_t(deflateBound(&zs, uLong(total))) + 4);
    // Allocation failure is carried in r instead of returning here, because zs is already set up
    // and must still reach deflateEnd().
    std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[capacity]);
    uint64_t used = 0;
    uint64_t remaining = total;
    MBDFResult r = buffer == nullptr ? MBDF_E_MEMORY : MBDF_OK;
    int status = Z_OK;
    while (!failed(r) && status != Z_STREAM_END) {
        if (zs.avail_in == 0 && remaining > 0) {
            const uint32_t want = remaining < in.size() ? uint32_t(remaining) : in.size();
            uint32_t count = 0;
            if (failed(source.read(in.data(), want, count)) || count != want) {
                r = MBDF_E_FILE;
                break;
            }
            // Scrambled before deflate sees it; the export paths count on this order when they XOR
            // the inflated bytes.
            xorBytes(in.data(), want, mask);
            remaining -= want;
            zs.next_in = in.data();
            zs.avail_in = want;
        }
        // Four bytes at the end of the buffer are held back so that the padding fits after the
        // stream. The cap is needed because avail_out is a 32-bit field.
        const uint64_t room = std::min<uint64_t>(capacity - 4 - used, 0xFFFFFFFFu);
        zs.next_out = buffer.get() + used;
        zs.avail_out = uInt(room);
        // Z_FINISH starts once the last piece has been read and is kept until Z_STREAM_END, as
        // zlib requires; remaining never grows, so the flush mode can't switch back.
        status = deflate(&zs, remaining == 0 ? Z_FINISH : Z_NO_FLUSH);
        used += room - zs.avail_out;
        if (status != Z_OK && status != Z_STREAM_END) {
            r = MBDF_E_FORMAT;  // Z_BUF_ERROR would mean no room left, which the bound rules out
            break;
        }
        if (used > kMaxData) {
            r = MBDF_E_FILE;
            break;
        }
    }
    // Reached on success and after every break, so zs is released once. Ending a stream early
    // makes deflateEnd() report an error, hence the test that keeps the first failure.
    if (deflateEnd(&zs) != Z_OK && !failed(r)) {
        r = MBDF_E_FORMAT;
    }
    if (failed(r)) {
        return r;
    }
    std::memset(buffer.get() + used, 0, align4(used) - used);
    // The outputs are filled only here, after the last possible failure; until then they stay null
    // and 0.
    out = std::move(buffer);
    outSize = used;
    return MBDF_OK;
}

// Writes bytes XORed with mask to the target, through a small work buffer.
MBDFResult writeUnscrambled(FileAccessor& target, const uint8_t* bytes, uint64_t size, uint8_t mask,
                            RLIB::RBuffer<uint8_t>& work)
{
    // The block's own bytes are const and must stay scrambled, so the XOR is done in the work
    // copy. work must have a size above 0, or the loop would not advance.
    while (size > 0) {
        const uint32_t n = size < work.size() ? uint32_t(size) : work.size();
        std::memcpy(work.data(), bytes, n);
        xorBytes(work.data(), n, mask);
        uint32_t count = 0;
        if (failed(target.write(work.data(), n, count)) || count != n) {
            return MBDF_E_FILE;
        }
        bytes += n;
        size -= n;
    }
    return MBDF_OK;
}

// Inflates a whole zlib stream held in memory into target. Only a complete stream within the
// cap is a success.
MBDFResult inflateInto(FileAccessor& target, const uint8_t* data, uint64_t size, uint8_t mask,
                       RLIB::RBuffer<uint8_t>& work)
{
    z_stream zs {};
    if (inflateInit(&zs) != Z_OK) {
        return MBDF_E_FORMAT;
    }
    // zlib declares next_in without const but does not write through it. All input is supplied at
    // once, so running out of it before the end mark means the stream is cut short.
    zs.next_in = const_cast<uint8_t*>(data);
    zs.avail_in = uInt(size);
    uint64_t written = 0;
    MBDFResult r = MBDF_OK;
    for (;;) {
        zs.next_out = work.data();
        zs.avail_out = work.size();
        const int status = inflate(&zs, Z_SYNC_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) {
            r = MBDF_E_FORMAT;  // corrupt, or cut short (Z_BUF_ERROR: no input left)
            break;
        }
        const uint32_t n = work.size() - zs.avail_out;
        written += n;
        // The total is checked before the piece is written, which bounds the output of a small
        // stream that expands enormously.
        if (written > MBDFFileBlock::kMaxInflatedSize) {
            r = MBDF_E_FORMAT;
            break;
        }
        xorBytes(work.data(), n, mask);
        uint32_t count = 0;
        if (n > 0 && (failed(target.write(work.data(), n, count)) || count != n)) {
            r = MBDF_E_FORMAT;
            break;
        }
        if (status == Z_STREAM_END) {
            break;
        }
    }
    if (inflateEnd(&zs) != Z_OK && !failed(r)) {
        r = MBDF_E_FORMAT;
    }
    return r;
}

}  // namespace

MBDFResult MBDFFileBlock::useThisBlock()
{
    static MBDFBlockFactory<MBDFFileBlock> factory;
    static const MBDFResult registered = MBDF::addFactory(kTag, &factory);
    (void)registered;
    return MBDF_OK;
}

MBDFFileBlock::MBDFFileBlock() = default;
MBDFFileBlock::~MBDFFileBlock() = default;

MBDFFileBlock::MBDFFileBlock(const MBDFFileBlock& other) : MBDFAbstractBlock()
{
    (void)initialize(other, true);
}

MBDFFileBlock& MBDFFileBlock::operator=(const MBDFFileBlock& other)
{
    if (this != &other) {
        (void)initialize(other, true);
    }
    return *this;
}

// Resets what this class adds to the base block. It runs before every initialize() and in clear(),
// so a reused block can't keep pointing at an earlier source file.
void MBDFFileBlock::resetOwnMembers()
{
    m_sourceDir.clear();
    m_level = DefaultCompression;
    m_hasSource = false;
}

MBDFResult MBDFFileBlock::initialize(const MBDFAbstractBlock& other, bool deepCopy)
{
    // Without this test, copying a block onto itself would wipe its source members before they
    // were read.
    if (this == &other) {
        return MBDF_OK;
    }
    resetOwnMembers();
    const MBDFResult r = MBDFAbstractBlock::initialize(other, deepCopy);
    // Source folder, level and flag are copied too, so a copy of a block whose data is still on
    // disk can be written as well. Any other kind of block leaves the defaults in place.
    if (const auto* file = dynamic_cast<const MBDFFileBlock*>(&other); file != nullptr && !failed(r)) {
        m_sourceDir = file->m_sourceDir;
        m_level = file->m_level;
        m_hasSource = file->m_hasSource;
    }
    return r;
}

MBDFResult MBDFFileBlock::initialize(const void* buffer, uint32_t length, uint32_t& consumed)
{
    // A block parsed from memory has no file on disk behind it, so the source members go back to
    // their defaults.
    resetOwnMembers();
    return MBDFAbstractBlock::initialize(buffer, length, consumed);
}

MBDFResult MBDFFileBlock::initialize(const char* subTag, bool isDirectory, const char* dir, const char* name,
                                     bool importNow, uint32_t level, uint8_t mask, uint32_t /*reserved*/)
{
    // Clearing comes first, so a rejected argument leaves an empty block, not the earlier one.
    clear();
    if (name == nullptr || level > BestCompression) {
        return MBDF_E_PARAMETER;
    }
    const size_t nameLength = std::strlen(name);
    // The name length is stored in 2 bytes, which gives the limit of 65535.
    if (nameLength == 0 || nameLength > 0xFFFF) {
        return MBDF_E_PARAMETER;
    }
    const std::string path = makeFullPath(dir, name);
    bool readOnly = false;
    bool hidden = false;
    bool executable = false;
    bool pathIsDir = false;
    // The path must exist and be of the kind the caller asked for; a folder given as a file, or
    // the reverse, is refused.
    if (failed(FileAccessor::getAttribute(path.c_str(), readOnly, hidden, executable, pathIsDir)) ||
        pathIsDir != isDirectory) {
        return MBDF_E_FILE;
    }
    uint32_t attributes = (readOnly ? ReadOnly : 0u) | (hidden ? Hidden : 0u);
    if (isDirectory) {
        // A folder never gets the Compressed bit, whatever the level, because it has no data to
        // deflate.
        attributes |= Directory | Executable;
    } else {
        attributes |= (executable ? Executable : 0u) | (level > 0 ? Compressed : 0u);
    }
    std::vector<uint8_t> option(kNameOffset + nameLength, 0);
    MBDFResult r = setBlockTag(kTag);
    r |= setBlockSubTag(subTag);
    r |= BinaryAccessor::setUInt(option.data(), 2, uint32_t(nameLength), true);
    option[kMaskOffset] = mask;
    r |= BinaryAccessor::setUInt(option.data() + kAttributeOffset, 4, attributes, true);
    std::memcpy(option.data() + kNameOffset, name, nameLength);
    // The name is scrambled with the same mask as the content, while its length, the mask and the
    // attributes stay readable, since fileName() needs them to undo it.
    xorBytes(option.data() + kNameOffset, nameLength, mask);
    if (!failed(r)) {
        r = setOption(option.data(), uint32_t(option.size()));
    }
    if (failed(r)) {
        // r may be several codes ORed together, so only an exact match is reported as a memory
        // failure.
        const MBDFResult code = r == MBDF_E_MEMORY ? MBDF_E_MEMORY : MBDF_E_PARAMETER;
        clear();
        return code;
    }
    m_sourceDir = dir != nullptr ? dir : "";
    m_level = level;
    if (isDirectory) {
        return MBDF_OK;
    }
    if (importNow) {
        return importFile(dir, name, level, mask);
    }
    uint64_t size = 0;
    if (!FileAccessor::size64(path.c_str(), size) || size > kMaxData) {
        clear();
        return MBDF_E_FILE;
    }
    // Only the size is recorded, and it is the plain file length even when a level is set. A
    // 1000-byte file shows 1000 until writeToFile() replaces it with the length of the deflated
    // stream.
    setDataSizeField(uint32_t(size));
    m_hasSource = true;
    return MBDF_OK;
}

// Loads the file into a local buffer first, so a failed read leaves the block unchanged. dir and
// name only say where to read: the stored name is kept. The mask byte in the option is kept too,
// so mask must equal scrambleMask() for exports to restore the content.
MBDFResult MBDFFileBlock::importFile(const char* dir, const char* name, uint32_t level, uint8_t mask)
{
    if (!isValid()) {
        return MBDF_E_STATE;
    }
    if (name == nullptr || level > BestCompression) {
        return MBDF_E_PARAMETER;
    }
    if (isDir()) {
        return MBDF_OK;
    }
    std::unique_ptr<uint8_t[]> payload;
    uint64_t size = 0;
    const MBDFResult r = loadPayload(makeFullPath(dir, name), level, mask, payload, size);
    if (failed(r)) {
        return r;
    }
    adoptData(std::move(payload), uint32_t(size));
    // The compressed bit follows what the data really is.
    setAttributeWord(level > 0 ? (attribute() | Compressed) : (attribute() & ~uint32_t(Compressed)));
    m_level = level;
    // The data is now held here, so writeToFile() no longer has to go back to the source file.
    m_hasSource = false;
    return MBDF_OK;
}

MBDFResult MBDFFileBlock::readPayload(const char* dir, const char* name, uint32_t level, uint8_t mask,
                                      std::unique_ptr<uint8_t[]>& payload, uint64_t& size)
{
    // The outputs are reset here as loadPayload() does on its own failures, so the caller finds
    // them empty after any error.
    if (name == nullptr || level > BestCompression) {
        payload.reset();
        size = 0;
        return MBDF_E_PARAMETER;
    }
    return loadPayload(makeFullPath(dir, name), level, mask, payload, size);
}

MBDFResult MBDFFileBlock::sourcePayload(std::unique_ptr<uint8_t[]>& payload, uint64_t& size)
{
    // Reads the file as it is now, so the size can differ from the one recorded by initialize().
    return loadPayload(makeFullPath(m_sourceDir.c_str(), fileName().c_str()), m_level, scrambleMask(), payload,
                       size);
}

// Refuses a stored name that could lead out of destDir before any folder is made. An empty destDir
// is allowed and skips the folder step.
MBDFResult MBDFFileBlock::prepareExportTarget(const char* destDir, std::string& target) const
{
    const std::string name = fileName();
    if (destDir == nullptr || !isSafeEntryName(name)) {
        return MBDF_E_PARAMETER;
    }
    if (destDir[0] != '\0' && failed(FileAccessor::makeDir(destDir))) {
        return MBDF_E_FILE;
    }
    target = makeFullPath(destDir, name.c_str());
    return MBDF_OK;
}

MBDFResult MBDFFileBlock::exportFile(const char* destDir) const
{
    if (!isValid()) {
        return MBDF_E_STATE;
    }
    // Content that has a size but is not loaded can't be exported from memory; streamExportFile()
    // handles that case.
    if (!isDir() && dataSize() != 0 && data() == nullptr) {
        return MBDF_E_NOT_CACHED;
    }
    std::string target;
    if (const MBDFResult prepared = prepareExportTarget(destDir, target); failed(prepared)) {
        return prepared;
    }
    if (isDir()) {
        // Folder attributes are left alone: a read-only folder could not be filled.
        return failed(FileAccessor::makeDir(target.c_str())) ? MBDF_E_FILE : MBDF_OK;
    }
    // The safe save makes the target appear only when it is complete: a failure below leaves
    // no partial file (and any older file of that name as it was).
    FileAccessor out;
    if (failed(out.open(target.c_str(), FileAccessor::Create))) {
        return MBDF_E_FILE;
    }
    // Handled before looking at the Compressed bit: an empty file can carry that bit without
    // having a zlib stream to inflate.
    if (dataSize() == 0) {
        return failed(out.close()) ? MBDF_E_FILE : MBDF_OK;
    }
    RLIB::RBuffer<uint8_t> work;
    if (!work.allocate(0, kWorkBufferSize, "MBDFFileBlock")) {
        return MBDF_E_MEMORY;
    }
    const MBDFResult r = isCompressed() ? inflateInto(out, data(), dataSize(), scrambleMask(), work)
                                        : writeUnscrambled(out, data(), dataSize(), scrambleMask(), work);
    if (failed(r)) {
        return r;
    }
    // close() has to succeed before the attributes are set, because they are applied by path to
    // the finished target.
    if (failed(out.close())) {
        return isCompressed() ? MBDF_E_FORMAT : MBDF_E_FILE;
    }
    // Never executable: a pack from elsewhere must not hand out runnable files.
    (void)FileAccessor::setAttribute(target.c_str(), isReadOnly(), isHidden(), false);
    return MBDF_OK;
}

// Always refused: raw bytes would not have to agree with the mask and the Compressed bit in the
// option. Content comes in through importFile().
MBDFResult MBDFFileBlock::setData(const void*, uint32_t)
{
    return MBDF_E_GENERAL;
}

MBDFResult MBDFFileBlock::clear()
{
    resetOwnMembers();
    return MBDFAbstractBlock::clear();
}

// The other accessors rely on this test before touching the option. A 5-character name needs at
// least 8 + 5 = 13 bytes; a longer option is accepted, and the 2-byte length can't overflow the
// sum.
bool MBDFFileBlock::isValid() const
{
    if (blockTag() != kTag || option() == nullptr || optionSize() < kNameOffset) {
        return false;
    }
    const uint64_t n = BinaryAccessor::getUInt(option(), 2, true);
    return optionSize() >= kNameOffset + n;
}

MBDFResult MBDFFileBlock::writeToFile(FileAccessor& file)
{
    if (!isWhole()) {
        return MBDF_E_STATE;
    }
    // The base class can write whatever needs no fetching: loaded data, folders and empty content.
    if (!isValid() || isDir() || dataSize() == 0 || data() != nullptr) {
        return MBDFAbstractBlock::writeToFile(file);
    }
    // The data was never loaded: read it from the described file now. Without such a file
    // (a block read from a file without its data) there is nothing that may be written.
    if (!m_hasSource || !file.isOpened() || m_level > BestCompression) {
        return MBDF_E_FILE;
    }
    std::unique_ptr<uint8_t[]> payload;
    uint64_t size = 0;
    if (failed(sourcePayload(payload, size)) || size > kMaxData || (size > 0 && payload == nullptr)) {
        return MBDF_E_FILE;
    }
    // The header goes out before the data, so the real size must be set first. If 1000 bytes
    // deflate to 301, the header has to say 301 and not the recorded 1000.
    setDataSizeField(uint32_t(size));
    MBDFResult r = writeHeaderAndOption(file);
    if (!failed(r) && size > 0) {
        uint32_t count = 0;
        // The padded length is written, so 301 bytes take 304; loadPayload() has zeroed the extra
        // bytes.
        const uint32_t aligned = uint32_t(align4(size));
        r = failed(file.write(payload.get(), aligned, count)) || count != aligned ? MBDF_E_FILE : MBDF_OK;
    }
    return r;
}

// Unscrambles a copy and leaves the option as it is. The length comes from the option, so the
// result may contain zero bytes, which isSafeEntryName() refuses before an export.
std::string MBDFFileBlock::fileName() const
{
    if (!isValid()) {
        return std::string();
    }
    const uint32_t n = BinaryAccessor::getUInt(option(), 2, true);
    std::string name(reinterpret_cast<const char*>(option() + kNameOffset), n);
    xorBytes(reinterpret_cast<uint8_t*>(&name[0]), n, scrambleMask());
    return name;
}

uint32_t MBDFFileBlock::attribute() const
{
    return isValid() ? BinaryAccessor::getUInt(option() + kAttributeOffset, 4, true) : 0;
}

uint8_t MBDFFileBlock::scrambleMask() const
{
    // 0 for an invalid block, which makes xorBytes() do nothing.
    return isValid() ? option()[kMaskOffset] : 0;
}

void MBDFFileBlock::setAttributeWord(uint32_t value)
{
    // The block must be valid, or the option could be null or too short for the word at offset 4;
    // both callers check this first. The change is made in a copy that then goes through
    // setOption().
    std::vector<uint8_t> copy(option(), option() + optionSize());
    (void)BinaryAccessor::setUInt(copy.data() + kAttributeOffset, 4, value, true);
    (void)setOption(copy.data(), uint32_t(copy.size()));
}

MBDFResult MBDFFileBlock::setAttribute(bool readOnly, bool hidden, bool executable)
{
    if (!isValid()) {
        return MBDF_E_STATE;
    }
    const uint32_t low = (readOnly ? ReadOnly : 0u) | (hidden ? Hidden : 0u) | (executable ? Executable : 0u);
    // Only these three bits are replaced, so Directory and Compressed keep describing the data.
    setAttributeWord((attribute() & ~uint32_t(ReadOnly | Hidden | Executable)) | low);
    return MBDF_OK;
}

std::string MBDFFileBlock::makeFullPath(const char* dir, const char* name)
{
    return MBDF::makeFullPath(dir, name);
}

// The stored name must be a single path component. The forbidden set is built with an explicit
// length of 3, since otherwise its zero byte would end the literal and not be searched for.
bool MBDFFileBlock::isSafeEntryName(const std::string& name)
{
    // A backslash is refused too: the folder maker splits paths at it.
    static const std::string kForbidden("/\\\0", 3);
    return !name.empty() && name != "." && name != ".." && name.find_first_of(kForbidden) == std::string::npos;
}

// ---- streamed reading -------------------------------------------------------------------

MBDFResult MBDFFileBlock::streamOpenFile(StreamHandle** handle, FileAccessor& file)
{
    // *handle must come in as null, so a stream that is still open can't be overwritten and
    // leaked.
    if (handle == nullptr || *handle != nullptr) {
        return MBDF_E_PARAMETER;
    }
    // Taken before readFromFile() moves the position; the start of the data is computed from it
    // below, so file must stand at the start of the block.
    const uint64_t start = file.position();
    MBDFResult r = readFromFile(file, data() != nullptr);
    if (failed(r)) {
        return r;
    }
    if (isDir()) {
        return MBDF_E_FILE;
    }
    std::unique_ptr<StreamHandle> h(new (std::nothrow) StreamHandle);
    if (h == nullptr || !h->input.allocate(0, kWorkBufferSize, "MBDFFileBlock")) {
        return MBDF_E_MEMORY;
    }
    h->dataStart = start + kFixedHeaderSize + optionSize(true);
    h->dataSize = dataSize();
    h->mask = scrambleMask();
    if (failed(file.seek(FileAccessor::Begin, int64_t(h->dataStart)))) {
        return MBDF_E_FILE;
    }
    // inflateInit() is the last step that can fail, so no earlier return leaves a z_stream to end.
    // Until release() the handle is freed automatically.
    if (isCompressed()) {
        if (inflateInit(&h->zs) != Z_OK) {
            (void)file.seek(FileAccessor::Begin, int64_t(h->dataStart + dataSize(true)));
            return MBDF_E_FORMAT;
        }
        h->inflating = true;
    }
    *handle = h.release();
    return MBDF_OK;
}

// Success with produced at 0 means the content is finished, provided capacity is above 0. Plain
// data of 10 bytes read with capacity 4 gives 4, 4, 2 and then 0. Reading goes on from the file's
// current position, so the caller must not move it between calls.
MBDFResult MBDFFileBlock::streamReadFile(void* buffer, uint32_t& produced, uint32_t capacity, FileAccessor& file,
                                         StreamHandle* handle)
{
    produced = 0;
    if (handle == nullptr || buffer == nullptr) {
        return MBDF_E_PARAMETER;
    }
    auto* out = static_cast<uint8_t*>(buffer);
    if (!handle->inflating) {
        const uint64_t left = handle->dataSize - handle->consumed;
        const uint32_t n = left < capacity ? uint32_t(left) : capacity;
        uint32_t count = 0;
        if (n > 0 && (failed(file.read(out, n, count)) || count != n)) {
            return MBDF_E_FILE;
        }
        handle->consumed += n;
        xorBytes(out, n, handle->mask);
        produced = n;
        return MBDF_OK;
    }
    z_stream& zs = handle->zs;
    // Runs until the buffer is full or the stream ends, so a call may take several input pieces,
    // or none when earlier input is still waiting in zs.
    while (produced < capacity && !handle->ended) {
        if (zs.avail_in == 0) {
            const uint64_t left = handle->dataSize - handle->consumed;
            if (left == 0) {
                return MBDF_E_FORMAT;  // the stream ends before its end mark
            }
            const uint32_t n = left < handle->input.size() ? uint32_t(left) : handle->input.size();
            uint32_t count = 0;
            if (failed(file.read(handle->input.data(), n, count)) || count != n) {
                return MBDF_E_FILE;
            }
            handle->consumed += n;
            zs.next_in = handle->input.data();
            zs.avail_in = n;
        }
        zs.next_out = out + produced;
        zs.avail_out = capacity - produced;
        const int status = inflate(&zs, Z_SYNC_FLUSH);
        // Running dry is not an error here, unlike in inflateInto(): the next turn fetches more,
        // or fails if the block has no data left.
        const bool needsInput = status == Z_BUF_ERROR && zs.avail_in == 0;
        if (status != Z_OK && status != Z_STREAM_END && !needsInput) {
            return MBDF_E_FORMAT;
        }
        const uint32_t n = (capacity - produced) - zs.avail_out;
        // Covers only the bytes of this turn; starting from the front of the buffer would scramble
        // the earlier ones again.
        xorBytes(out + produced, n, handle->mask);
        produced += n;
        handle->produced += n;
        if (handle->produced > kMaxInflatedSize) {
            return MBDF_E_FORMAT;
        }
        handle->ended = status == Z_STREAM_END;
    }
    return MBDF_OK;
}

// Takes ownership and frees the handle even when it reports an error, so it must be called once
// after each successful open, also when a read failed. The file is placed behind the padded data
// however much was read: data of 10 bytes starting at 100 leaves it at 112.
MBDFResult MBDFFileBlock::streamCloseFile(StreamHandle* handle, FileAccessor& file)
{
    if (handle == nullptr) {
        return MBDF_E_PARAMETER;
    }
    std::unique_ptr<StreamHandle> owned(handle);
    MBDFResult r = MBDF_OK;
    if (failed(file.seek(FileAccessor::Begin, int64_t(owned->dataStart + align4(owned->dataSize))))) {
        r = MBDF_E_FILE;
    }
    if (owned->inflating && inflateEnd(&owned->zs) != Z_OK) {
        r = MBDF_E_FORMAT;
    }
    return r;
}

// Unpacks straight from file, which must stand at the start of this block, so the content is never
// held in memory whole. Loaded data, folders and empty content go to exportFile() instead, and
// file is not moved then.
MBDFResult MBDFFileBlock::streamExportFile(const char* destDir, FileAccessor& file)
{
    if (data() != nullptr || isDir() || dataSize() == 0) {
        return exportFile(destDir);
    }
    std::string target;
    if (const MBDFResult prepared = prepareExportTarget(destDir, target); failed(prepared)) {
        return prepared;
    }
    StreamHandle* handle = nullptr;
    MBDFResult r = streamOpenFile(&handle, file);
    if (failed(r)) {
        return r;
    }
    FileAccessor out;
    RLIB::RBuffer<uint8_t> work;
    if (failed(out.open(target.c_str(), FileAccessor::Create))) {
        r = MBDF_E_FILE;
    } else if (!work.allocate(0, kWorkBufferSize, "MBDFFileBlock")) {
        r = MBDF_E_MEMORY;
    }
    while (!failed(r)) {
        uint32_t produced = 0;
        r = streamReadFile(work.data(), produced, work.size(), file, handle);
        if (failed(r) || produced == 0) {
            break;
        }
        uint32_t count = 0;
        if (failed(out.write(work.data(), produced, count)) || count != produced) {
            r = MBDF_E_FILE;
        }
    }
    // Done after failures too, to free the handle and place the file behind this block. An error
    // from the loop takes precedence over one from closing.
    const MBDFResult closed = streamCloseFile(handle, file);
    if (failed(r) || failed(closed)) {
        return failed(r) ? r : closed;
    }
    // Reached only when the whole content was written, so a broken stream is never saved as the
    // target.
    if (failed(out.close())) {
        return MBDF_E_FILE;
    }
    (void)FileAccessor::setAttribute(target.c_str(), isReadOnly(), isHidden(), false);
    return MBDF_OK;
}

// Makes the folders that path needs, but not its last component, which is taken as the file name:
// "a/b/c.txt" makes "a" and "a/b" under destDir. A path without a slash makes nothing.
MBDFResult MBDFFileBlock::createSubDirectories(const char* destDir, const char* path)
{
    if (destDir == nullptr || destDir[0] == '\0' || path == nullptr) {
        return MBDF_E_PARAMETER;
    }
    // Every folder made lies inside destDir: the path is relative to it, and no component may
    // climb out of it.
    const std::string p(path);
    if (!p.empty() && (p[0] == '/' || p[0] == '\\')) {
        return MBDF_E_FORMAT;
    }
    size_t begin = 0;
    // Checks the components in a pass of their own, so "a/../b" is refused before even "a" has
    // been made.
    for (size_t slash = p.find('/'); slash != std::string::npos; slash = p.find('/', begin)) {
        const std::string component = p.substr(begin, slash - begin);
        if (component == ".." || component.find('\\') != std::string::npos) {
            return MBDF_E_FORMAT;
        }
        begin = slash + 1;
    }
    if (p.substr(begin) == "..") {
        return MBDF_E_FORMAT;
    }
    begin = 0;
    for (size_t slash = p.find('/'); slash != std::string::npos; slash = p.find('/', begin)) {
        // slash > begin skips empty components: in "a//b/c" the second slash makes nothing.
        // Parents come first because each prefix is longer than the one before.
        if (slash > begin && failed(FileAccessor::makeDir(makeFullPath(destDir, p.substr(0, slash).c_str()).c_str()))) {
            return MBDF_E_FILE;
        }
        begin = slash + 1;
    }
    return MBDF_OK;
}

}  // namespace FILECACHE
