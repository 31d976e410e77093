#pragma once
// Tagged records in a caller's memory area. Each record is 40 bytes: a NUL-terminated name
// of at most 23 characters in 24 bytes, then four big-endian 32-bit values (two caller
// values, the element count and the element size), followed by count * size data bytes and
// padding up to the next multiple of 4. The area ends with a record named "END TAG".
#include <cstdint>

struct rlib_fileTag_t {
    char name[24];
    uint32_t value1;
    uint32_t value2;
    uint32_t count;
    uint32_t elementSize;
};
static_assert(sizeof(rlib_fileTag_t) == 40, "a tag record is 40 bytes");

extern const char gl_strNameOfEndTag[];

// Fills a record (values in host order).
unsigned int rlib_fileTagMake(rlib_fileTag_t* record, const char* name, uint32_t value1, uint32_t value2,
                              uint32_t count, uint32_t elementSize);
// Writes a record (null: the end tag) at the next 4-byte boundary of destination, big-endian;
// next gets the address after it, where the caller writes the data.
unsigned int rlib_fileTagWrite(void** next, void* destination, const rlib_fileTag_t* record);
// Finds the record of that name between start and end. 0: found; 0x80000003: the end tag
// came first; 0x80000002: the area ends (or is cut short) before either.
unsigned int rlib_fileTagFind(void** data, const void* start, const void* end, const char* name,
                              rlib_fileTag_t* record);
// Copy into / out of a record's data: one element when index < count, else the whole data,
// at most length bytes. The result is that of the search.
unsigned int rlib_fileTagWriteData(void* start, const void* end, const char* name, uint32_t index,
                                   const void* source, uint32_t length);
unsigned int rlib_fileTagFindData(const void* start, const void* end, const char* name, uint32_t index,
                                  void* destination, uint32_t length);
