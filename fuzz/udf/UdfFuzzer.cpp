// Loads arbitrary bytes as an update data file. The CRC would turn almost every input away
// at the door, so the fuzzer's bytes are also loaded with a matching trailer, which lets it
// reach the area walk and the geometry checks.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <new>

#include "firmware/UpdateDataFile.h"

namespace {

void loadWords(const uint8_t* data, size_t size, bool sealed)
{
    size &= ~size_t(3);
    if (sealed) size += 4;
    std::unique_ptr<unsigned[]> buffer(new (std::nothrow) unsigned[size / 4 + 1]);
    if (!buffer) return;
    auto* bytes = reinterpret_cast<uint8_t*>(buffer.get());
    if (sealed) {
        std::memcpy(bytes, data, size - 4);
        const uint32_t crc = static_cast<uint32_t>(crc32(crc32(0L, Z_NULL, 0), bytes, static_cast<uInt>(size - 4)));
        for (int i = 0; i < 4; ++i) bytes[size - 4 + i] = static_cast<uint8_t>(crc >> (8 * i));
    } else {
        std::memcpy(bytes, data, size);
    }
    UDFFile::UpdateDataFile file;
    if (!file.load(buffer, static_cast<unsigned>(size))) return;
    // Touch what a loaded file offers, as the updater would.
    std::map<std::string, std::string> versions;
    file.getVersionInfo(versions);
    for (unsigned n = 0; n < file.numberOfAreas(); ++n) {
        const UDFFile::AreaInformation* a = file.areaInformation(n);
        volatile uint8_t checksum = a->calculateChecksum();
        (void)checksum;
        for (unsigned k = 0; k < a->numOfSectors(); ++k) {
            const auto* e = a->sectorInfo(k);
            const uint64_t end = uint64_t(k + 1) * UDFFile::AreaInformation::sectorSize(*e);
            if (end > a->imageSize()) __builtin_trap();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20)) return 0;
    loadWords(data, size, false);
    loadWords(data, size, true);
    return 0;
}
