// Walks tag areas made of arbitrary bytes. The area is copied into a block of exactly its
// size, so any read or write beyond the end shows as a sanitizer report.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/codec/rlib_filetag.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2) {
        return 0;
    }
    static const char* const names[] = {"first", "second", "END TAG", "", "a-name-of-23-characters"};
    const char* name = names[data[0] % 5];
    const uint32_t index = data[1];
    data += 2;
    size -= 2;
    // Keep the block 4-byte aligned, as a caller's area is; the walk aligns from there.
    auto* area = static_cast<unsigned char*>(std::malloc(size == 0 ? 1 : size));
    if (area == nullptr) {
        return 0;
    }
    if (size != 0) {
        std::memcpy(area, data, size);
    }
    void* found = nullptr;
    rlib_fileTag_t tag;
    if (rlib_fileTagFind(&found, area, area + size, name, &tag) == 0) {
        // The data the walk hands out must lie inside the area.
        const uint64_t bytes = static_cast<uint64_t>(tag.count) * tag.elementSize;
        const auto* p = static_cast<unsigned char*>(found);
        if (p < area || p > area + size || bytes > static_cast<uint64_t>(area + size - p)) {
            std::abort();
        }
    }
    unsigned char buffer[64];
    rlib_fileTagFindData(area, area + size, name, index, buffer, sizeof buffer);
    rlib_fileTagWriteData(area, area + size, name, index, buffer, sizeof buffer);
    std::free(area);
    return 0;
}
