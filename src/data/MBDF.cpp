/*
 * Reads, checks and writes a container made of a top block, a run of data blocks and an end block.
 * readFile() clears what is held, reads the top, lets readDataBlocks() build blocks up to the end
 * tag and finishes with the end block; writeFile() follows the same order. m_path ties the held
 * blocks to their file: cacheBlock() and blockAccessor() go back to it and find a block by the
 * sizes summed in offset(). A stopped read or write returns MBDF_OK, so a caller that passes a
 * stop flag must look at the flag as well.
 */
#include "data/MBDF.h"

#include <cstring>
#include <map>

#include "data/BinaryAccessor.h"
#include "data/FileAccessor.h"
#include "data/MBDFConsoleDataBlock.h"
#include "data/MBDFFileBlock.h"
#include "data/MBDFFileInfoBlock.h"
#include "data/MBDFPadWavBlock.h"
#include "data/MBDFPresetInfoBlock.h"
#include "data/MBDFSmdChunkDataBlock.h"

namespace FILECACHE {
namespace {

const char* const kReadTop = "Reading top block...";
const char* const kReadData = "Reading data blocks...";
const char* const kReadEnd = "Reading end block...";
const char* const kReadDone = "Finished.";
const char* const kWriteTop = "Writing top block...";
const char* const kWriteData = "Writing data blocks...";
const char* const kWriteEnd = "Writing end block...";
// Observers have always been told this text when a write ends; they may compare against it.
const char* const kWriteDone = "Finshed.";
const char* const kAborted = "Aborted.";

// The wrapper addresses offsets as signed 32-bit values; larger files are refused.
constexpr uint64_t kMaxFileSize = 0x7FFFFFFFu;

// The kinds registered for reading: a fixed table, filled once on first use and never changed,
// so a file is judged the same whatever ran before. Every other kind is read as a generic
// block and judged by its own rule only where it is used.
struct FactoryRegistry {
    std::map<std::string, IMBDFBlockFactory*> map;
    FactoryRegistry()
    {
        // Static because the map holds bare pointers, which would dangle once the constructor
        // returned.
        static MBDFBlockFactory<MBDFTopBlock> top;
        static MBDFBlockFactory<MBDFEndBlock> end;
        static MBDFBlockFactory<MBDFConsoleDataBlock> scene;
        map.emplace(MBDFTopBlock::kTag, &top);
        map.emplace(MBDFEndBlock::kTag, &end);
        map.emplace(MBDFConsoleDataBlock::kTag, &scene);
    }
};

const FactoryRegistry& factories()
{
    // The language runs this initialisation once even when threads arrive together, and the table
    // is not changed afterwards, so lookups need no lock.
    static const FactoryRegistry* registry = new FactoryRegistry;  // lives for the whole process
    return *registry;
}

bool isRegistered(const std::string& tag)
{
    return factories().map.count(tag) != 0;
}

// The kinds this library can view. Those not registered for reading are still held as their
// kind, but judged on reading by the generic rule alone, like any block with a tag.
template <typename Kind>
std::unique_ptr<MBDFAbstractBlock> make()
{
    // Running out of memory gives null instead of an exception; createFor() hands it on and
    // readDataBlocks() answers MBDF_E_MEMORY.
    return std::unique_ptr<MBDFAbstractBlock>(new (std::nothrow) Kind);
}

struct KnownKind {
    const char* tag;
    std::unique_ptr<MBDFAbstractBlock> (*create)();
};

const KnownKind kKnownKinds[] = {
    {MBDFFileInfoBlock::kTag, make<MBDFFileInfoBlock>},
    {MBDFPresetInfoBlock::kTag, make<MBDFPresetInfoBlock>},
    {MBDFSmdChunkDataBlock::kTag, make<MBDFSmdChunkDataBlock>},
    {MBDFPadWavBlock::kTag, make<MBDFPadWavBlock>},
    {MBDFFileBlock::kTag, make<MBDFFileBlock>},
};

std::string tagOf(const MBDFAbstractBlock::FixedHeader& header, uint32_t width)
{
    const auto* p = reinterpret_cast<const char*>(header.bytes);
    // A tag that fills the whole field has no terminator, so the length is bounded by width; a
    // shorter tag ends at its first zero byte.
    return std::string(p, strnlen(p, width));
}

uint32_t clamp32(uint64_t v)
{
    return v > 0xFFFFFFFFu ? 0xFFFFFFFFu : uint32_t(v);
}

MBDFResult readHeader(FileAccessor& file, MBDFAbstractBlock::FixedHeader& header)
{
    uint32_t count = 0;
    const MBDFResult r = file.read(header.bytes, MBDFAbstractBlock::kFixedHeaderSize, count);
    if (failed(r)) {
        return MBDF_E_FILE;
    }
    // Reaching the end of the file shows in the count, so a short header is a format error while a
    // failing read is a file error.
    return count == MBDFAbstractBlock::kFixedHeaderSize ? MBDF_OK : MBDF_E_FORMAT;
}

}  // namespace

MBDF::MBDF()
{
    (void)MBDFTopBlock::useThisBlock();
    (void)MBDFEndBlock::useThisBlock();
}

MBDF::~MBDF() = default;

MBDFResult MBDF::initialize(const char* fileType, const char* productName, uint32_t productVersion,
                            const uint8_t* uuid, uint32_t uuidSize)
{
    (void)clear();
    // Both blocks are initialised even when the first one fails, and their own codes are folded
    // into MBDF_E_GENERAL.
    const MBDFResult top = m_top.initialize(fileType, productName, productVersion, uuid, uuidSize);
    const MBDFResult end = m_end.initialize();
    return failed(top) || failed(end) ? MBDF_E_GENERAL : MBDF_OK;
}

MBDFResult MBDF::addFactory(const char* tag, IMBDFBlockFactory* factory)
{
    (void)factory;
    if (tag == nullptr) {
        return MBDF_E_GENERAL;
    }
    // The table is fixed: a registered tag keeps its first factory, any other is refused.
    return isRegistered(tag) ? MBDF_OK : MBDF_E_GENERAL;
}

std::unique_ptr<MBDFAbstractBlock> MBDF::createFor(const MBDFAbstractBlock::FixedHeader& header, bool& genericRule)
{
    // The kind comes from the whole tag field, as a generic block reads it: a 12-character tag
    // followed by a sub-tag names no kind, so such a block stays generic.
    const std::string tag = tagOf(header, 24);
    genericRule = false;
    const auto& map = factories().map;
    if (const auto it = map.find(tag); it != map.end()) {
        // A null from the factory is passed on and not replaced by a generic block, so the caller
        // sees it as a lack of memory.
        std::unique_ptr<MBDFAbstractBlock> block = it->second->create();
        if (block == nullptr) {
            rlib_cfg_dbgbrk(__FILE__, __LINE__);
        }
        return block;
    }
    // Set for the known kinds below as well: they get their own class but are still judged by the
    // generic rule on reading.
    genericRule = true;
    for (const KnownKind& kind : kKnownKinds) {
        if (tag == kind.tag) {
            return kind.create();
        }
    }
    return std::unique_ptr<MBDFAbstractBlock>(new (std::nothrow) MBDFAbstractBlock);
}

MBDFResult MBDF::readFile(const char* path, bool cacheData, const volatile bool* stopFlag, IMBDFObserver* observer,
                          bool checkValidity)
{
    if (path == nullptr) {
        return MBDF_E_GENERAL;
    }
    m_path = path;
    DummyMBDFObserver dummy;
    IMBDFObserver& progress = observer != nullptr ? *observer : dummy;

    FileAccessor file;
    // A failed open returns before clear(), so the blocks already held survive it; failures
    // further down leave the container cleared or partly filled.
    if (failed(file.open(path, FileAccessor::ExistingReadOnly))) {
        return MBDF_E_FILE;
    }
    const uint64_t fileSize = file.length();
    (void)clear();
    if (fileSize > kMaxFileSize) {
        return MBDF_E_FILE;
    }
    if (checkValidity && !_checkValidity(file, fileSize)) {
        return MBDF_E_FORMAT;
    }
    // _checkValidity() puts the position back, so this seek is needed only when that did not work.
    if (file.position() != 0 && failed(file.seek(FileAccessor::Begin, 0))) {
        return MBDF_E_FILE;
    }
    // The size limit above makes this cast exact.
    const uint32_t total = uint32_t(fileSize);
    if (checkStopFlag(stopFlag)) {
        progress.onProgress(kReading, file.tell(), total, path, kAborted, true);
        return MBDF_OK;
    }
    progress.onProgress(kReading, file.tell(), total, path, kReadTop, false);
    MBDFResult r = m_top.readFromFile(file, true);
    if (failed(r)) {
        return r;
    }
    MBDFAbstractBlock::FixedHeader endHeader {};
    bool endPeeked = false;
    r = readDataBlocks(file, fileSize, cacheData, stopFlag, progress, &endHeader, endPeeked);
    // A stop inside readDataBlocks() also comes back as MBDF_OK, so the flag is asked again here.
    // Once raised it must stay raised, or a half-read file would be taken for one whose blocks are
    // done.
    if (failed(r) || checkStopFlag(stopFlag)) {
        if (!failed(r)) {
            progress.onProgress(kReading, file.tell(), total, path, kAborted, true);
        }
        return r;
    }
    progress.onProgress(kReading, file.tell(), total, path, kReadEnd, false);
    // A file that ends before its end block fails here: the header read comes up short.
    r = endPeeked ? m_end.readBlockBytes(file, true, &endHeader) : m_end.readFromFile(file, true);
    if (failed(r)) {
        return r;
    }
    // The end block can be read without a failing code and still not be valid, so it is judged
    // separately.
    if (!m_end.isValid()) {
        return MBDF_E_FORMAT;
    }
    // The last report gives total as the position, so an observer sees the progress reach its full
    // value.
    progress.onProgress(kReading, total, total, path, kReadDone, true);
    return MBDF_OK;
}

MBDFResult MBDF::readDataBlocks(FileAccessor& file, uint64_t fileSize, bool cacheData,
                                const volatile bool* stopFlag, IMBDFObserver& progress,
                                MBDFAbstractBlock::FixedHeader* endHeader, bool& endPeeked)
{
    endPeeked = false;
    const uint32_t total = uint32_t(fileSize);
    // Running out of file without an end tag is not an error here: endPeeked stays false, and
    // readFile() then tries to read the end block itself.
    while (file.position() < fileSize) {
        if (checkStopFlag(stopFlag)) {
            return MBDF_OK;
        }
        progress.onProgress(kReading, file.tell(), total, m_path.c_str(), kReadData, false);
        MBDFAbstractBlock::FixedHeader header {};
        MBDFResult r = readHeader(file, header);
        if (failed(r)) {
            return r;
        }
        // A zero first byte means an empty tag, which names no kind, not even a generic one.
        if (header.bytes[0] == 0) {
            return MBDF_E_FORMAT;
        }
        // The end tag can only be recognised after its header is consumed, so the header is handed
        // back for m_end to go on from without reading it again.
        if (tagOf(header, 24) == MBDFEndBlock::kTag) {
            *endHeader = header;
            endPeeked = true;
            return MBDF_OK;
        }
        bool genericRule = false;
        std::unique_ptr<MBDFAbstractBlock> block = createFor(header, genericRule);
        if (block == nullptr) {
            return MBDF_E_MEMORY;
        }
        // The header is passed in because the file already stands behind it.
        r = block->readBlockBytes(file, cacheData, &header);
        if (failed(r)) {
            return r;
        }
        // Recorded before isWhole() is asked, so that a block of an unregistered kind is held to
        // the generic rule.
        block->m_readAsGeneric = genericRule;
        if (!block->isWhole()) {
            return MBDF_E_FORMAT;
        }
        // Only whole blocks are kept. When a later one fails, the earlier ones stay in m_blocks,
        // so the result code has to be checked before they are used.
        m_blocks.push_back(std::move(block));
    }
    return MBDF_OK;
}

MBDFResult MBDF::readAll(const char* path, bool cacheData, const volatile bool* stopFlag, IMBDFObserver* observer)
{
    const MBDFResult r = readFile(path, cacheData, stopFlag, observer, false);
    // Goes to the caller's observer only. A stopped read is not a failure and brings no onError().
    if (failed(r) && observer != nullptr) {
        observer->onError(kReading, path, r);
    }
    return r;
}

MBDFResult MBDF::writeFile(const char* path, const volatile bool* stopFlag, IMBDFObserver* observer)
{
    // Checked before the file is opened, so an incomplete container does not even start a save.
    if (path == nullptr || !isValid()) {
        return MBDF_E_GENERAL;
    }
    DummyMBDFObserver dummy;
    IMBDFObserver& progress = observer != nullptr ? *observer : dummy;

    // The new file is made beside the old one and put in place by close(); every early return
    // below drops it (the handle's destructor), leaving the old file untouched.
    FileAccessor file;
    if (failed(file.open(path, FileAccessor::Create))) {
        return MBDF_E_FILE;
    }
    // Counts steps, not bytes. Three blocks make a total of 5: the top is reported at 0, the
    // blocks at 1 to 3, the end block at 4 and the finish at 5.
    const uint32_t total = clamp32(uint64_t(m_blocks.size()) + 2);
    if (checkStopFlag(stopFlag)) {
        progress.onProgress(kWriting, 0, total, path, kAborted, true);
        return MBDF_OK;
    }
    progress.onProgress(kWriting, 0, total, path, kWriteTop, false);
    MBDFResult r = m_top.writeToFile(file);
    if (failed(r)) {
        return r;
    }
    uint32_t index = 1;
    for (auto& block : m_blocks) {
        if (checkStopFlag(stopFlag)) {
            progress.onProgress(kWriting, index, total, path, kAborted, true);
            return MBDF_OK;
        }
        progress.onProgress(kWriting, index, total, path, kWriteData, false);
        r = block->writeToFile(file);
        if (failed(r)) {
            return r;
        }
        ++index;
    }
    if (checkStopFlag(stopFlag)) {
        progress.onProgress(kWriting, index, total, path, kAborted, true);
        return MBDF_OK;
    }
    progress.onProgress(kWriting, index, total, path, kWriteEnd, false);
    r = m_end.writeToFile(file);
    if (failed(r)) {
        return r;
    }
    // Buffered bytes may reach the disk only now, so this result decides whether the write
    // succeeded.
    if (failed(file.close())) {
        return MBDF_E_FILE;
    }
    // Only now does the file at path hold these blocks at their offsets; a failed or stopped
    // write leaves the container pointing at the file it came from.
    m_path = path;
    progress.onProgress(kWriting, index + 1, total, path, kWriteDone, true);
    return MBDF_OK;
}

MBDFResult MBDF::writeAll(const char* path, const volatile bool* stopFlag, IMBDFObserver* observer)
{
    const MBDFResult r = writeFile(path, stopFlag, observer);
    if (failed(r) && observer != nullptr) {
        observer->onError(kWriting, path, r);
    }
    return r;
}

MBDFResult MBDF::refresh()
{
    // readFile() assigns m_path while it still uses its path argument, so it is given a copy that
    // does not change underneath it.
    const std::string path = m_path;
    // Block data is not cached by this read, and changes not yet written are lost, because
    // readFile() clears the container.
    return readFile(path.c_str(), false, nullptr, nullptr, false);
}

bool MBDF::isValid() const
{
    // writeFile() and size() depend on this: without a valid top and end, or with one block not
    // whole, nothing is written and the size is 0.
    if (!m_top.isValid() || !m_end.isValid()) {
        return false;
    }
    for (const auto& block : m_blocks) {
        if (!block->isWhole()) {
            return false;
        }
    }
    return true;
}

bool MBDF::checkValidity(const char* path)
{
    FileAccessor file;
    if (path == nullptr || failed(file.open(path, FileAccessor::ExistingReadOnly))) {
        return false;
    }
    return _checkValidity(file, file.length());
}

// Walks from header to header without building blocks or reading their data. The file must start
// with the top tag, have an end tag further on, and carry only registered tags in between, which
// is stricter than readFile() itself. The caller's position is put back after the walk.
bool MBDF::_checkValidity(FileAccessor& file, uint64_t fileSize)
{
    const uint64_t remembered = file.position();
    if (failed(file.seek(FileAccessor::Begin, 0))) {
        return false;
    }
    bool valid = true;
    bool endSeen = false;
    while (valid && file.position() < fileSize) {
        // Each pass moves on by at least one header, so the walk ends.
        const uint64_t start = file.position();
        MBDFAbstractBlock::FixedHeader header {};
        std::string tag;
        if (failed(readHeader(file, header)) || !checkBlockValidity(tag, header)) {
            valid = false;
            break;
        }
        if (start == 0 && tag != MBDFTopBlock::kTag) {
            valid = false;
            break;
        }
        if (start != 0 && tag == MBDFEndBlock::kTag) {
            endSeen = true;
        }
        // Two sizes from the header, each rounded up to a multiple of 4, give the distance to the
        // next one: 5 and 10 become 8 and 12, so 20 bytes are skipped.
        const uint64_t skip = align4(BinaryAccessor::getUInt(header.bytes + 24, 4, true)) +
                              align4(BinaryAccessor::getUInt(header.bytes + 28, 4, true));
        // Ending exactly at fileSize is allowed. The bound is tested before the seek because a
        // seek past the end need not fail by itself.
        if (start + MBDFAbstractBlock::kFixedHeaderSize + skip > fileSize ||
            failed(file.seek(FileAccessor::Current, int64_t(skip)))) {
            valid = false;
        }
    }
    (void)file.seek(FileAccessor::Begin, int64_t(remembered));
    return valid && endSeen;
}

bool MBDF::checkBlockValidity(std::string& tag, const MBDFAbstractBlock::FixedHeader& header)
{
    for (const auto& entry : factories().map) {
        const std::string& t = entry.first;
        // Only the length of the registered tag is compared, so a field that starts with the tag
        // and goes on with other bytes still matches, unlike the whole-field lookup in
        // createFor().
        if (!t.empty() && t.size() <= 24 && std::memcmp(header.bytes, t.data(), t.size()) == 0) {
            tag = t;
            return true;
        }
    }
    return false;
}

std::string MBDF::makeFullPath(const char* dir, const char* name)
{
    if (name == nullptr) {
        return std::string();
    }
    if (dir != nullptr && dir[0] != '\0') {
        return std::string(dir) + "/" + name;
    }
    return name;
}

MBDF::iterator MBDF::blockIt(uint32_t index)
{
    // An index past the last block gives end(), which block() and removeBlock() know how to
    // handle.
    if (index >= m_blocks.size()) {
        return m_blocks.end();
    }
    auto it = m_blocks.begin();
    std::advance(it, index);
    return it;
}

MBDFAbstractBlock* MBDF::block(iterator position)
{
    // Callers get a shared null block instead of a null pointer, so they test isNull() and must
    // not keep or change it as if it were their own.
    if (position == m_blocks.end() || *position == nullptr) {
        return &MBDFNullBlock::getInstance();
    }
    return position->get();
}

MBDFResult MBDF::removeBlock(iterator position)
{
    if (position == m_blocks.end()) {
        return MBDF_E_GENERAL;
    }
    // offset() counts the blocks held, so the ones behind the removed block no longer match their
    // places in the file until the container is written.
    m_blocks.erase(position);
    return MBDF_OK;
}

uint64_t MBDF::offset(const_iterator position) const
{
    uint64_t at = m_top.size();
    // With a top of 64 bytes and blocks of 40 and 100 bytes, the third block lies at 204. Passing
    // end() gives the place of the end block.
    for (auto it = m_blocks.begin(); it != position && it != m_blocks.end(); ++it) {
        at += (*it)->size();
    }
    return at;
}

uint64_t MBDF::size() const
{
    if (!isValid()) {
        return 0;
    }
    uint64_t total = m_top.size() + m_end.size();
    for (const auto& block : m_blocks) {
        total += align4(block->size());
    }
    return total;
}

MBDFResult MBDF::cacheBlock(iterator position, FileAccessor* file)
{
    if (m_path.empty()) {
        return MBDF_E_FILE;
    }
    MBDFAbstractBlock* target = block(position);
    if (target->isNull()) {
        return MBDF_E_FORMAT;
    }
    // There is nothing to fetch for a block without data, so the file is not opened.
    if (target->dataSize() == 0) {
        return target->uncache();
    }
    FileAccessor own;
    // A caller that caches many blocks can pass one open handle and save an open for each; it is
    // left positioned behind the block. Without it, a local handle closes itself on return.
    FileAccessor* handle = file;
    if (handle == nullptr) {
        if (failed(own.open(m_path.c_str(), FileAccessor::ExistingReadOnly))) {
            return MBDF_E_FILE;
        }
        handle = &own;
    }
    const uint64_t at = offset(position);
    if (at > kMaxFileSize || failed(handle->seek(FileAccessor::Begin, int64_t(at)))) {
        return MBDF_E_FILE;
    }
    // Read beside the block so that a failure leaves it as it was, and take the bytes only
    // when the file still holds the same header there.
    MBDFAbstractBlock fresh;
    const MBDFResult r = fresh.readBlockBytes(*handle, true);
    if (failed(r)) {
        return r;
    }
    // Catches a file changed since it was read, and a container edited so that offset() points at
    // another block.
    if (std::memcmp(fresh.fixedHeader().bytes, target->fixedHeader().bytes, MBDFAbstractBlock::kFixedHeaderSize) !=
        0) {
        return MBDF_E_FORMAT;
    }
    target->moveContentsFrom(fresh);
    return MBDF_OK;
}

MBDFResult MBDF::uncacheBlock(iterator position)
{
    MBDFAbstractBlock* target = block(position);
    return target->isNull() ? MBDF_E_GENERAL : target->uncache();
}

MBDFResult MBDF::blockAccessor(FileAccessor* file, iterator position)
{
    if (file == nullptr) {
        return MBDF_E_PARAMETER;
    }
    if (m_path.empty()) {
        return MBDF_E_FILE;
    }
    if (block(position)->isNull()) {
        return MBDF_E_FORMAT;
    }
    // open() refuses a handle already in use, so the earlier file is dropped first; if it was a
    // Create handle, its unfinished file is discarded.
    file->cancel();
    if (failed(file->open(m_path.c_str(), FileAccessor::ExistingReadOnly))) {
        return MBDF_E_FILE;
    }
    const uint64_t at = offset(position);
    // On success the handle is left open at the block's header, and the caller is the one to close
    // it.
    if (at > kMaxFileSize || failed(file->seek(FileAccessor::Begin, int64_t(at)))) {
        return MBDF_E_FILE;
    }
    return MBDF_OK;
}

bool MBDF::isDataCached() const
{
    // A container without blocks counts as cached.
    for (const auto& block : m_blocks) {
        if (!block->isDataCached()) {
            return false;
        }
    }
    return true;
}

bool MBDF::isSameProductName(const char* name) const
{
    return name != nullptr && m_top.productName() == name;
}

bool MBDF::isSameFileType(const char* type) const
{
    return type != nullptr && m_top.blockSubTag() == type;
}

bool MBDF::isSameUUID(const uint8_t* uuid, uint32_t size) const
{
    // The size is compared first, so the stored bytes are never read past kUuidSize.
    return size == MBDFTopBlock::kUuidSize && BinaryAccessor::isSameBinary(m_top.uuid(), size, uuid, size);
}

MBDFResult MBDF::clear()
{
    (void)m_top.clear();
    (void)m_end.clear();
    // m_path is left as it is, so a cleared container can still be filled again by refresh().
    m_blocks.clear();
    return MBDF_OK;
}

}  // namespace FILECACHE
