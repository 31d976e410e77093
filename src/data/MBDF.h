#pragma once
// One block data file in memory: the top block, the data blocks in order, the end block.
//
// Reading treats every byte as outside input: sizes are checked in 64 bits against the file
// before anything is allocated or skipped, and a malformed file gives a result code, never a
// crash. Writing goes through the safe save: the file on disk is replaced whole after a
// complete write, and a failure or a stop leaves the old file as it was.
//
// Blocks of the kinds this library knows are held as objects of their kind, so castBlock can
// view them; a tag nobody knows is held in a generic block and written back byte for byte.
// A container and its blocks belong to one thread at a time; the stop flag may be set from
// any thread.
#include <cstdint>
#include <list>
#include <memory>
#include <new>
#include <string>

#include "data/IMBDFObserver.h"
#include "data/MBDFAbstractBlock.h"
#include "data/MBDFEndBlock.h"
#include "data/MBDFResult.h"
#include "data/MBDFTopBlock.h"
#include "platform/rlib.h"

namespace FILECACHE {

class FileAccessor;

class MBDF {
public:
    using BlockList = std::list<std::unique_ptr<MBDFAbstractBlock>>;
    using iterator = BlockList::iterator;
    using const_iterator = BlockList::const_iterator;

    static constexpr uint32_t BLOCKINDEX_TAIL = 0xFFFFFFFFu;
    static constexpr int kReading = 0;
    static constexpr int kWriting = 1;

    MBDF();
    virtual ~MBDF();
    MBDF(const MBDF&) = delete;
    MBDF& operator=(const MBDF&) = delete;

    // Empties the container and sets up its top and end blocks.
    [[nodiscard]] MBDFResult initialize(const char* fileType, const char* productName, uint32_t productVersion,
                                        const uint8_t* uuid, uint32_t uuidSize);
    // The kinds read as themselves are a fixed table (top, end, scene): a registered tag keeps
    // its factory (0), any other tag is refused.
    static MBDFResult addFactory(const char* tag, IMBDFBlockFactory* factory);

    // Reads a whole file. A set stop flag ends the read with 0, keeping the blocks read so far.
    [[nodiscard]] MBDFResult readFile(const char* path, bool cacheData = true, const volatile bool* stopFlag = nullptr,
                                      IMBDFObserver* observer = nullptr, bool checkValidity = false);
    [[nodiscard]] virtual MBDFResult readAll(const char* path, bool cacheData, const volatile bool* stopFlag,
                                             IMBDFObserver* observer);
    // Writes the whole file. A set stop flag ends the write with 0 and leaves the old file.
    [[nodiscard]] MBDFResult writeFile(const char* path, const volatile bool* stopFlag = nullptr,
                                       IMBDFObserver* observer = nullptr);
    [[nodiscard]] virtual MBDFResult writeAll(const char* path, const volatile bool* stopFlag,
                                              IMBDFObserver* observer);
    // Reads the last path again, headers and options only.
    [[nodiscard]] virtual MBDFResult refresh();
    // Top and end valid, and every data block whole (MBDFAbstractBlock::isWhole).
    virtual bool isValid() const;

    // Structural pre-check: a top block first, only registered tags, an end block seen.
    bool checkValidity(const char* path);
    bool _checkValidity(FileAccessor& file, uint64_t fileSize);
    static bool checkBlockValidity(std::string& tag, const MBDFAbstractBlock::FixedHeader& header);
    static std::string makeFullPath(const char* dir, const char* name);

    iterator begin() { return m_blocks.begin(); }
    iterator end() { return m_blocks.end(); }
    const_iterator begin() const { return m_blocks.begin(); }
    const_iterator end() const { return m_blocks.end(); }
    iterator blockIt(uint32_t index);
    uint32_t blockNum() const { return uint32_t(m_blocks.size()); }
    // The block at the position, or the null block.
    MBDFAbstractBlock* block(iterator position);
    MBDFTopBlock& topBlock() { return m_top; }
    const MBDFTopBlock& topBlock() const { return m_top; }
    MBDFEndBlock& endBlock() { return m_end; }
    const MBDFEndBlock& endBlock() const { return m_end; }

    // Inserts a deep copy of block before position index (at the end for BLOCKINDEX_TAIL or
    // any index past the last block).
    template <typename Kind>
    [[nodiscard]] MBDFResult insertBlock(uint32_t index, const Kind& block)
    {
        std::unique_ptr<Kind> copy(new (std::nothrow) Kind);
        if (copy == nullptr) {
            rlib_cfg_dbgbrk(__FILE__, __LINE__);
            return MBDF_E_GENERAL;
        }
        const MBDFResult r = copy->initialize(static_cast<const MBDFAbstractBlock&>(block), true);
        if (failed(r)) {
            return r;
        }
        m_blocks.insert(index >= blockNum() ? m_blocks.end() : blockIt(index), std::move(copy));
        return MBDF_OK;
    }
    // Inserts the block itself, for a block whose data is too large to copy.
    template <typename Kind>
    [[nodiscard]] MBDFResult insertBlock(uint32_t index, std::unique_ptr<Kind> block)
    {
        if (block == nullptr) {
            return MBDF_E_PARAMETER;
        }
        m_blocks.insert(index >= blockNum() ? m_blocks.end() : blockIt(index), std::move(block));
        return MBDF_OK;
    }

    // The block at the position as Kind, when it is of that kind and carries its tag.
    template <typename Kind>
    Kind* castBlock(iterator position)
    {
        if (position == m_blocks.end() || *position == nullptr) {
            return nullptr;
        }
        auto* kind = dynamic_cast<Kind*>(position->get());
        return kind != nullptr && kind->blockTag() == Kind::kTag ? kind : nullptr;
    }

    // Takes the block out and destroys it.
    MBDFResult removeBlock(iterator position);
    // File offset of the block at the position.
    uint64_t offset(const_iterator position) const;
    // The file's size when written; 0 when not valid.
    uint64_t size() const;
    // Brings in the data of a block read without caching, from file (when given, open on the
    // stored path) or from a handle of its own.
    [[nodiscard]] MBDFResult cacheBlock(iterator position, FileAccessor* file = nullptr);
    MBDFResult uncacheBlock(iterator position);
    // Reopens file read-only on the stored path and moves it to the block at the position.
    [[nodiscard]] MBDFResult blockAccessor(FileAccessor* file, iterator position);
    bool isDataCached() const;

    std::string fileType() const { return m_top.blockSubTag(); }
    std::string productName() const { return m_top.productName(); }
    uint32_t productVersion() const { return m_top.productVersion(); }
    const uint8_t* uuid() const { return m_top.uuid(); }
    uint32_t uuidSize() const { return m_top.uuidSize(); }
    bool isSameProductName(const char* name) const;
    bool isSameFileType(const char* type) const;
    bool isSameUUID(const uint8_t* uuid, uint32_t size) const;
    [[nodiscard]] MBDFResult setOption(const void* buffer, uint32_t size) { return m_top.setOption(buffer, size); }
    const uint8_t* option() const { return m_top.option(); }
    uint64_t optionSize() const { return m_top.optionSize(); }

    static bool checkStopFlag(const volatile bool* flag) { return flag != nullptr && *flag; }
    MBDFResult clear();
    // The path of the last file read, or written to the end.
    const std::string& path() const { return m_path; }

private:
    // A new block for a header met while reading; genericRule tells that the kind is known but
    // not registered, so the block is judged by the generic rule.
    std::unique_ptr<MBDFAbstractBlock> createFor(const MBDFAbstractBlock::FixedHeader& header, bool& genericRule);
    // Stops at the end block, whose header it hands back already read.
    [[nodiscard]] MBDFResult readDataBlocks(FileAccessor& file, uint64_t fileSize, bool cacheData,
                                            const volatile bool* stopFlag, IMBDFObserver& observer,
                                            MBDFAbstractBlock::FixedHeader* endHeader, bool& endPeeked);

    MBDFTopBlock m_top;
    MBDFEndBlock m_end;
    BlockList m_blocks;
    std::string m_path;
};

}  // namespace FILECACHE
