/*
 * Builds tagged records in a byte buffer and checks how they are written, found by name and
 * updated. Each record is a 40-byte big-endian header followed by raw data, and headers start on
 * 4-byte boundaries. Area appends records through its end pointer, and finish must come last
 * because it writes the closing tag. The lookups walk from the start to a given end and must
 * refuse a record that does not fit.
 */
#include "platform/codec/rlib_filetag.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Writes records named by a list, each with count elements of size bytes, then the end tag.
struct Area {
    alignas(4) unsigned char bytes[512];
    unsigned char* end = bytes;

    void add(const char* name, uint32_t count, uint32_t size, uint32_t value1 = 0)
    {
        rlib_fileTag_t tag;
        ASSERT_EQ(rlib_fileTagMake(&tag, name, value1, 0, count, size), 0u);
        void* next = nullptr;
        ASSERT_EQ(rlib_fileTagWrite(&next, end, &tag), 0u);
        // The end may be left unaligned here; the next write does the padding and returns the
        // address after its header.
        end = static_cast<unsigned char*>(next) + count * size;
        std::memset(next, 0xAB, count * size);
    }
    void finish()
    {
        void* next = nullptr;
        ASSERT_EQ(rlib_fileTagWrite(&next, end, nullptr), 0u);
        end = static_cast<unsigned char*>(next);
    }
};

}  // namespace

TEST(FileTagTest, WritesBigEndianRecordsAndFindsThemByName)
{
    Area a;
    a.add("first", 3, 1, 0x01020304);  // 3 data bytes: the next record is padded to 4
    a.add("second", 2, 4);
    a.finish();
    EXPECT_EQ(a.bytes[24], 0x01);
    EXPECT_EQ(a.bytes[27], 0x04);
    EXPECT_EQ(a.bytes[35], 3);

    void* data = nullptr;
    rlib_fileTag_t tag;
    ASSERT_EQ(rlib_fileTagFind(&data, a.bytes, a.end, "second", &tag), 0u);
    // The first record takes 40 + 3 bytes, padded to 44; the second header takes 40 more.
    EXPECT_EQ(static_cast<unsigned char*>(data), a.bytes + 44 + 40);
    EXPECT_EQ(tag.count, 2u);
    EXPECT_EQ(tag.elementSize, 4u);
    EXPECT_EQ(rlib_fileTagFind(&data, a.bytes, a.end, "third", &tag), 0x80000003u);
    // The second header spans bytes 44 to 83, so an area of 60 bytes gives the cut-short code, not
    // the not-found one.
    EXPECT_EQ(rlib_fileTagFind(&data, a.bytes, a.bytes + 60, "second", &tag), 0x80000002u);

    const uint32_t v = 0xCAFEF00D;
    EXPECT_EQ(rlib_fileTagWriteData(a.bytes, a.end, "second", 1, &v, 4), 0u);
    uint32_t back = 0;
    // The limit of 100 exceeds the variable, so the copy must stop at the element's 4 bytes.
    EXPECT_EQ(rlib_fileTagFindData(a.bytes, a.end, "second", 1, &back, 100), 0u);
    EXPECT_EQ(back, v);
    std::vector<unsigned char> whole(8, 0);
    EXPECT_EQ(rlib_fileTagFindData(a.bytes, a.end, "second", 7, whole.data(), 100), 0u);  // index past count
    // An index past the count returns all 8 data bytes. The second element shows the value in
    // little-endian host order, as data is not converted like the header.
    EXPECT_EQ(whole, (std::vector<unsigned char>{0xAB, 0xAB, 0xAB, 0xAB, 0x0D, 0xF0, 0xFE, 0xCA}));
    EXPECT_EQ(rlib_fileTagWriteData(a.bytes, a.end, "nope", 0, &v, 4), 0x80000003u);
}

TEST(FileTagTest, EndTagGoesToTheNextAlignedAddress)
{
    alignas(4) unsigned char buf[64] = {};
    void* next = nullptr;
    // buf + 1 rounds up to buf + 4, and the 40-byte header ends at 44.
    ASSERT_EQ(rlib_fileTagWrite(&next, buf + 1, nullptr), 0u);
    EXPECT_EQ(static_cast<unsigned char*>(next), buf + 44);
    EXPECT_STREQ(reinterpret_cast<char*>(buf + 4), "END TAG");

    rlib_fileTag_t tag;
    std::memset(tag.name, 'x', sizeof tag.name);  // no terminator
    EXPECT_EQ(rlib_fileTagWrite(&next, buf, &tag), 0x80000001u);
    rlib_fileTagMake(&tag, "a-name-longer-than-twenty-three", 0, 0, 0, 0);
    EXPECT_EQ(std::strlen(tag.name), 23u);
    EXPECT_EQ(rlib_fileTagMake(nullptr, "x", 0, 0, 0, 0), 0x80000001u);
}

TEST(FileTagTest, RefusesRecordsThatRunPastTheArea)
{
    struct Case {
        const char* what;
        uint32_t count;
        uint32_t size;
        size_t areaSize;  // bytes of the area the walk may see
    };
    // 0x40000001 * 4 wraps to 4 in 32 bits, which would seem to fit in the 40 bytes after the
    // header.
    const Case cases[] = {
        {"header cut short", 0, 0, 39},
        {"data one byte short", 10, 1, 49},
        {"huge count", 0xFFFFFFFF, 1, 80},
        {"count * size wraps in 32 bits", 0x40000001, 4, 80},
        {"count * size wraps to 0", 0x80000000, 2, 80},
    };
    for (const Case& c : cases) {
        Area a;
        rlib_fileTag_t tag;
        rlib_fileTagMake(&tag, "victim", 0, 0, c.count, c.size);
        void* next = nullptr;
        ASSERT_EQ(rlib_fileTagWrite(&next, a.bytes, &tag), 0u);
        void* data = nullptr;
        const unsigned char* end = a.bytes + c.areaSize;
        EXPECT_EQ(rlib_fileTagFind(&data, a.bytes, end, "victim", &tag), 0x80000002u) << c.what;
        // A record with another name must be checked too, since its size decides where the walk
        // goes next.
        EXPECT_EQ(rlib_fileTagFind(&data, a.bytes, end, "other", &tag), 0x80000002u) << c.what;
        uint32_t v = 0;
        EXPECT_EQ(rlib_fileTagWriteData(a.bytes, end, "victim", 0, &v, 4), 0x80000002u) << c.what;
        EXPECT_EQ(rlib_fileTagFindData(a.bytes, end, "victim", 5, &v, 4), 0x80000002u) << c.what;
    }
    Area empty;
    void* data = nullptr;
    rlib_fileTag_t tag;
    EXPECT_EQ(rlib_fileTagFind(&data, empty.bytes + 1, empty.bytes + 4, "x", &tag), 0x80000002u);
}
