// Loads arbitrary bytes as an update file into the older library's model, once as they are
// and once with a matching CRC word appended, so that the area and sector walk is reached.
#include <zlib.h>

#include <cstddef>
#include <cstdint>

#include "firmware/legacy/UpdateFile.h"

namespace {

void load(const QByteArray& bytes)
{
    FirmUpdate::UpdateFile file;
    if (!file.createData(bytes, nullptr)) return;
    // Everything a loaded file offers lies inside it.
    uint64_t total = 0;
    for (const auto& a : file.data()->areas) {
        if (a->header.size() != qsizetype(a->headerSize)) __builtin_trap();
        for (const auto& s : a->sectors) {
            if (s->data.size() != qsizetype(s->size) || s->packetCount * a->packetSize != s->size) __builtin_trap();
            total += s->size;
        }
    }
    if (total > uint64_t(bytes.size())) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20)) return 0;
    QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    load(bytes);
    bytes.truncate(bytes.size() & ~qsizetype(3));
    const auto crc = static_cast<uint32_t>(
        crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.constData()), static_cast<uInt>(bytes.size())));
    for (int i = 0; i < 4; ++i) bytes.append(static_cast<char>(crc >> (8 * i)));
    load(bytes);
    return 0;
}
