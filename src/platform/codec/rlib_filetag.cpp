/*
 * Keeps a chain of named records in memory the caller supplies. A writer fills a record with
 * rlib_fileTagMake, stores it with rlib_fileTagWrite, puts the data at the address that call
 * returns, and passes the end of that data as the next destination; a null record closes the
 * chain. A search starts at the first record and hops from header to header, using each record's
 * count and element size to find the next one. The functions that copy data in or out run this
 * search first and then clip the copy to the record's data. No state is held between calls.
 */
#include "platform/codec/rlib_filetag.h"

#include <cstring>

const char gl_strNameOfEndTag[] = "END TAG";

namespace {

constexpr unsigned int kInvalid = 0x80000001u;
constexpr unsigned int kOutOfArea = 0x80000002u;
constexpr unsigned int kNotFound = 0x80000003u;
constexpr uint64_t kHeaderSize = 40;

// Rounds the address itself, not an offset from the start of the area: 0x1001 becomes 0x1004,
// while 0x1004 stays. Writer and search must both use it, or they would disagree on where a header
// begins.
uint64_t alignUp(uint64_t address) { return (address + 3) & ~static_cast<uint64_t>(3); }

uint32_t readBig(const unsigned char* p)
{
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
           static_cast<uint32_t>(p[2]) << 8 | p[3];
}

void writeBig(unsigned char* p, uint32_t v)
{
    p[0] = static_cast<unsigned char>(v >> 24);
    p[1] = static_cast<unsigned char>(v >> 16);
    p[2] = static_cast<unsigned char>(v >> 8);
    p[3] = static_cast<unsigned char>(v);
}

// The byte range of one element (index < count) or of the whole data.
void dataRange(const rlib_fileTag_t& tag, uint32_t index, uint64_t* offset, uint64_t* size)
{
    // With count 3 and elementSize 8, index 2 gives offset 16 and size 8, while index 3 selects
    // all 24 bytes from offset 0.
    if (index < tag.count) {
        *offset = static_cast<uint64_t>(index) * tag.elementSize;
        *size = tag.elementSize;
    } else {
        *offset = 0;
        *size = static_cast<uint64_t>(tag.count) * tag.elementSize;
    }
}

}  // namespace

unsigned int rlib_fileTagMake(rlib_fileTag_t* record, const char* name, uint32_t value1, uint32_t value2,
                              uint32_t count, uint32_t elementSize)
{
    if (record == nullptr || name == nullptr) {
        return kInvalid;
    }
    std::memset(record, 0, sizeof *record);
    // Stops after 23 characters, so the zeroed last byte stays as the terminator. A longer name is
    // cut, and a search with the uncut name does not match it.
    for (size_t i = 0; i < sizeof record->name - 1 && name[i] != '\0'; ++i) {
        record->name[i] = name[i];
    }
    record->value1 = value1;
    record->value2 = value2;
    record->count = count;
    record->elementSize = elementSize;
    return 0;
}

unsigned int rlib_fileTagWrite(void** next, void* destination, const rlib_fileTag_t* record)
{
    if (next == nullptr || destination == nullptr) {
        return kInvalid;
    }
    rlib_fileTag_t endTag;
    if (record == nullptr) {
        rlib_fileTagMake(&endTag, gl_strNameOfEndTag, 0, 0, 0, 0);
        record = &endTag;
    }
    // A record filled by hand may lack the terminator; it is refused before anything is written.
    if (std::memchr(record->name, '\0', sizeof record->name) == nullptr) {
        return kInvalid;
    }
    // Up to 3 bytes are skipped and left as they were, so the caller must provide as many as 43
    // bytes for a header.
    auto* out = reinterpret_cast<unsigned char*>(alignUp(reinterpret_cast<uintptr_t>(destination)));
    std::memcpy(out, record->name, sizeof record->name);
    writeBig(out + 24, record->value1);
    writeBig(out + 28, record->value2);
    writeBig(out + 32, record->count);
    writeBig(out + 36, record->elementSize);
    *next = out + kHeaderSize;
    return 0;
}

unsigned int rlib_fileTagFind(void** data, const void* start, const void* end, const char* name,
                              rlib_fileTag_t* record)
{
    if (data == nullptr || start == nullptr || end == nullptr || name == nullptr || record == nullptr) {
        return kInvalid;
    }
    const uint64_t limit = reinterpret_cast<uintptr_t>(end);
    uint64_t pos = alignUp(reinterpret_cast<uintptr_t>(start));
    // Every step is checked in 64 bits: the header and the data must both lie inside the
    // area, and count * size cannot wrap.
    while (pos < limit) {
        // Must come before the reads below, and it also keeps the subtraction in the data size
        // check from wrapping.
        if (limit - pos < kHeaderSize) {
            return kOutOfArea;
        }
        const auto* p = reinterpret_cast<const unsigned char*>(static_cast<uintptr_t>(pos));
        rlib_fileTag_t tag;
        std::memcpy(tag.name, p, sizeof tag.name);
        tag.value1 = readBig(p + 24);
        tag.value2 = readBig(p + 28);
        tag.count = readBig(p + 32);
        tag.elementSize = readBig(p + 36);
        // Both conditions count: a record of this name with a nonzero element size is treated as
        // an ordinary one.
        if (std::strncmp(tag.name, gl_strNameOfEndTag, sizeof tag.name) == 0 && tag.elementSize == 0) {
            *record = tag;
            return kNotFound;
        }
        const uint64_t dataSize = static_cast<uint64_t>(tag.count) * tag.elementSize;
        if (dataSize > limit - pos - kHeaderSize) {
            return kOutOfArea;
        }
        // The first match wins when names repeat.
        if (std::strncmp(tag.name, name, sizeof tag.name) == 0) {
            *record = tag;
            *data = const_cast<unsigned char*>(p + kHeaderSize);
            return 0;
        }
        // Rounding can carry pos up to 3 bytes past limit, which simply ends the loop.
        pos = alignUp(pos + kHeaderSize + dataSize);
    }
    return kOutOfArea;
}

namespace {
// Finds the tag and hands copy(data, n) the part of its data that element `index` (or the
// whole data) and `length` bytes both cover, when that part is not empty.
template <typename Copy>
unsigned int withTagData(const void* start, const void* end, const char* name, uint32_t index, uint32_t length,
                         Copy copy)
{
    void* data = nullptr;
    rlib_fileTag_t tag;
    const unsigned int r = rlib_fileTagFind(&data, start, end, name, &tag);
    if (r != 0) {
        return r;
    }
    uint64_t offset = 0;
    uint64_t size = 0;
    dataRange(tag, index, &offset, &size);
    // A length beyond the selected part is cut to it, and a shorter one copies only the beginning;
    // neither changes the result code.
    const uint64_t n = size < length ? size : length;
    if (n != 0) {
        copy(static_cast<unsigned char*>(data) + offset, static_cast<size_t>(n));
    }
    return r;
}
}  // namespace

// Overwrites data of an existing record only; its header, and so its count and element size, stay
// unchanged.
unsigned int rlib_fileTagWriteData(void* start, const void* end, const char* name, uint32_t index,
                                   const void* source, uint32_t length)
{
    if (source == nullptr) {
        return kInvalid;
    }
    return withTagData(start, end, name, index, length,
                       [&](unsigned char* data, size_t n) { std::memcpy(data, source, n); });
}

unsigned int rlib_fileTagFindData(const void* start, const void* end, const char* name, uint32_t index,
                                  void* destination, uint32_t length)
{
    if (destination == nullptr) {
        return kInvalid;
    }
    return withTagData(start, end, name, index, length,
                       [&](const unsigned char* data, size_t n) { std::memcpy(destination, data, n); });
}
