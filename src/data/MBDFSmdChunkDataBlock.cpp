/*
 * Wraps one chunk as block data: a 24-byte prefix with the id and size, then the chunk's bytes.
 * initialize builds prefix and bytes in one buffer before setData, and the readers check the held
 * length for the part they need.
 */
#include "data/MBDFSmdChunkDataBlock.h"

#include <cstring>
#include <vector>

#include "data/MBDF.h"
#include "data/MBDFFields.h"

namespace FILECACHE {

MBDFResult MBDFSmdChunkDataBlock::useThisBlock()
{
    static MBDFBlockFactory<MBDFSmdChunkDataBlock> factory;
    static const MBDFResult registered = MBDF::addFactory(kTag, &factory);
    (void)registered;
    return MBDF_OK;
}

MBDFResult MBDFSmdChunkDataBlock::initialize(const char* chunkId, const uint8_t* bytes, uint32_t size)
{
    clear();
    if (failed(setBlockTag(kTag) | setBlockSubTag(nullptr))) {
        return MBDF_E_GENERAL;
    }
    // strnlen stops after 20 bytes, so an unterminated id is not overrun; 19 characters pass and
    // 20 fail. The size limit keeps size plus the 24-byte prefix within 32 bits.
    if (chunkId == nullptr || bytes == nullptr || strnlen(chunkId, kIdSize) >= kIdSize || size == 0 ||
        size > 0xFFFFFFFFu - kPrefixSize) {
        return MBDF_E_GENERAL;
    }
    std::vector<uint8_t> data;
    // A 100-byte chunk takes 124 bytes: the id at 0, the value 100 at 20, and the chunk from 24.
    data.resize(size_t(size) + kPrefixSize);
    MBDFResult r = BinaryAccessor::setString(data.data(), kIdSize, chunkId);
    r |= BinaryAccessor::setUInt(data.data() + kIdSize, 4, size, true);
    std::memcpy(data.data() + kPrefixSize, bytes, size);
    if (!failed(r)) {
        r = setData(data.data(), uint32_t(data.size()));
    }
    return r;
}

bool MBDFSmdChunkDataBlock::isValid() const
{
    return blockTag() == kTag && dataSize() != 0;
}

std::string MBDFSmdChunkDataBlock::chunkID() const
{
    if (data() == nullptr || dataSize() < kIdSize) {
        return std::string();
    }
    return fields::text(data(), kIdSize);
}

uint32_t MBDFSmdChunkDataBlock::chunkDataSize() const
{
    if (data() == nullptr || dataSize() < kPrefixSize) {
        return 0;
    }
    return BinaryAccessor::getUInt(data() + kIdSize, 4, true);
}

MBDFResult MBDFSmdChunkDataBlock::chunkData(uint8_t* buffer, uint32_t n) const
{
    if (n == 0 || buffer == nullptr) {
        return MBDF_E_GENERAL;
    }
    // The sum is made in 64 bits: in 32 bits, n = 0xFFFFFFF0 plus 24 would wrap to 8 and pass the
    // test.
    if (data() == nullptr || dataSize() < uint64_t(n) + kPrefixSize) {
        return MBDF_E_FORMAT;
    }
    std::memcpy(buffer, data() + kPrefixSize, n);
    return MBDF_OK;
}

}  // namespace FILECACHE
