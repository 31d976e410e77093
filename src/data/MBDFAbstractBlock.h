#pragma once
// One block of a block data file: a 36-byte header (tag, sub-tag, option size, data size,
// reserved word; sizes kept big-endian as on disk), then the option and the data, each padded
// with zeros to a multiple of 4. This class is also the generic block: any tag the reader does
// not know is held in one, so it is written back byte for byte.
//
// Every size read from outside is handled in 64 bits and checked against what is really
// there before it is used. A block belongs to one thread at a time.
#include <cstdint>
#include <memory>
#include <string>

#include "data/MBDFResult.h"

namespace FILECACHE {

class FileAccessor;
class MBDF;

class MBDFAbstractBlock {
public:
    static constexpr uint32_t kFixedHeaderSize = 36;
    struct FixedHeader {
        uint8_t bytes[kFixedHeaderSize];
    };

    MBDFAbstractBlock();
    virtual ~MBDFAbstractBlock();
    MBDFAbstractBlock(const MBDFAbstractBlock& other);
    MBDFAbstractBlock& operator=(const MBDFAbstractBlock& other);

    // Always a deep copy: the buffers are never shared between blocks.
    [[nodiscard]] virtual MBDFResult initialize(const MBDFAbstractBlock& other, bool deepCopy);
    // Parses one block from memory; consumed tells how many bytes it took (0 on failure).
    [[nodiscard]] virtual MBDFResult initialize(const void* buffer, uint32_t length, uint32_t& consumed);
    // The tag must be set first. Null or size 0 removes the area.
    [[nodiscard]] virtual MBDFResult setOption(const void* buffer, uint32_t size);
    [[nodiscard]] virtual MBDFResult setData(const void* buffer, uint32_t size);
    virtual MBDFResult clear();
    virtual bool isNull() const { return false; }
    // The kind's own rule; for the generic block, a non-empty tag.
    virtual bool isValid() const;
    // 24 for the generic and end blocks (no sub-tag), 12 for every other kind.
    virtual uint32_t blockTagLength() const { return 24; }
    // Drops the data buffer; the header keeps the data size.
    virtual MBDFResult uncache();
    // Reads one block at the file's position. Without cacheData the data is skipped.
    [[nodiscard]] virtual MBDFResult readFromFile(FileAccessor& file, bool cacheData);
    [[nodiscard]] virtual MBDFResult writeToFile(FileAccessor& file);

    std::string blockTag() const;
    std::string blockSubTag() const;
    [[nodiscard]] MBDFResult setBlockTag(const char* tag);
    [[nodiscard]] MBDFResult setBlockSubTag(const char* subTag);

    uint64_t optionSize(bool aligned = false) const;
    uint64_t dataSize(bool aligned = false) const;
    const uint8_t* option() const { return m_option.get(); }
    const uint8_t* data() const { return m_data.get(); }
    // 36 + align4(option size) + align4(data size).
    uint64_t size() const;
    const FixedHeader& fixedHeader() const { return m_header; }
    uint32_t fixedHeaderSize(bool /*aligned*/ = false) const { return kFixedHeaderSize; }
    // False for an invalid block, or when data is announced but not held.
    bool isDataCached() const;

    // Whole as a block of its container: by the kind's own rule, or by the generic rule
    // (a tag) when it was read from a file as a kind that is not registered. This is what
    // the container and the writer judge; the kind's rule applies where the block is used.
    bool isWhole() const;

protected:
    // The generic validity rule, for kinds that add their own on top.
    bool hasTag() const { return m_header.bytes[0] != 0; }
    void setDataSizeField(uint32_t size);
    // Takes a buffer of align4(size) bytes (padding zeroed) as the data, without copying.
    void adoptData(std::unique_ptr<uint8_t[]> buffer, uint32_t size);
    // Allocates align4(size) zeroed bytes without throwing; null when memory is short.
    static std::unique_ptr<uint8_t[]> allocateAligned(uint64_t size);
    // Writes header, option and held data; the data part may be left to the caller.
    [[nodiscard]] MBDFResult writeHeaderAndOption(FileAccessor& file) const;

private:
    friend class MBDF;
    // readFromFile without the validity judgement: the container applies the rule itself.
    // A header the caller has already read at the file's position may be handed in.
    [[nodiscard]] MBDFResult readBlockBytes(FileAccessor& file, bool cacheData, const FixedHeader* peeked = nullptr);
    // Takes header and buffers from other, which is left cleared.
    void moveContentsFrom(MBDFAbstractBlock& other);
    void setSizeField(uint32_t offset, uint32_t value);
    [[nodiscard]] MBDFResult setArea(std::unique_ptr<uint8_t[]>& area, uint32_t sizeOffset, const void* buffer,
                                     uint32_t size);

    FixedHeader m_header {};
    bool m_readAsGeneric = false;
    std::unique_ptr<uint8_t[]> m_option;
    std::unique_ptr<uint8_t[]> m_data;
};

// The block returned where a position names no block: every operation does nothing.
class MBDFNullBlock final : public MBDFAbstractBlock {
public:
    static MBDFNullBlock& getInstance();

    MBDFResult initialize(const MBDFAbstractBlock&, bool) override { return MBDF_OK; }
    MBDFResult initialize(const void*, uint32_t, uint32_t& consumed) override;
    MBDFResult setOption(const void*, uint32_t) override { return MBDF_OK; }
    MBDFResult setData(const void*, uint32_t) override { return MBDF_OK; }
    MBDFResult clear() override { return MBDF_OK; }
    bool isNull() const override { return true; }
    bool isValid() const override { return false; }
    MBDFResult uncache() override { return MBDF_OK; }
    MBDFResult readFromFile(FileAccessor&, bool) override { return MBDF_OK; }
    MBDFResult writeToFile(FileAccessor&) override { return MBDF_OK; }

private:
    MBDFNullBlock() = default;
};

class IMBDFBlockFactory {
public:
    // A new block of the factory's kind, or null when memory is short.
    virtual std::unique_ptr<MBDFAbstractBlock> create() = 0;
    virtual ~IMBDFBlockFactory() = default;
};

template <typename Kind>
class MBDFBlockFactory final : public IMBDFBlockFactory {
public:
    std::unique_ptr<MBDFAbstractBlock> create() override
    {
        return std::unique_ptr<MBDFAbstractBlock>(new (std::nothrow) Kind);
    }
};

}  // namespace FILECACHE
