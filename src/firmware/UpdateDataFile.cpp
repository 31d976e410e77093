/*
 * Reads a firmware update file into memory and splits it into areas, each a header followed by its
 * image. Loading from a path only fills a buffer and passes it to the buffer overload, which
 * checks the CRC before it parses anything. The lookups find nothing until a load has succeeded,
 * and a loaded object must be cleared before it can load again.
 */
#include "firmware/UpdateDataFile.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <new>

namespace UDFFile {

namespace {

constexpr unsigned kHeadSize = 20;
constexpr unsigned kTrailerSize = 4;

uint32_t le32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

std::string text(const uint8_t* p, size_t width)
{
    // A field that fills its whole width has no terminating zero, so the search stops at the
    // width.
    const char* c = reinterpret_cast<const char*>(p);
    return std::string(c, strnlen(c, width));
}

std::string upper(std::string s)
{
    // toupper is undefined for negative values, which a plain char above 0x7F can be.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

bool UpdateDataFile::load(const std::string& path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const std::streamoff size = in.tellg();
    // A failed tellg gives -1 and is rejected here too; the upper limit is the largest multiple of
    // 4 that fits in 32 bits.
    if (size <= 0 || size % 4 != 0 || size > std::streamoff(0xFFFFFFFCu)) return false;
    std::unique_ptr<unsigned[]> buffer(new (std::nothrow) unsigned[size / 4]);
    if (!buffer) return false;
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(buffer.get()), size)) return false;
    return load(buffer, static_cast<unsigned>(size));
}

// Takes the buffer only on success; after a failure the caller still owns it.
bool UpdateDataFile::load(std::unique_ptr<unsigned[]>& buffer, unsigned size)
{
    if (!m_areas.empty() || m_buffer) return false;
    if (size == 0 || size % 4 != 0 || !buffer || size < kHeadSize + kTrailerSize) return false;
    const auto* bytes = reinterpret_cast<const uint8_t*>(buffer.get());
    const unsigned trailer = size - kTrailerSize;

    const uLong crc = crc32(crc32(0L, Z_NULL, 0), bytes, trailer);
    if (static_cast<uint32_t>(crc) != le32(bytes + trailer)) return false;

    m_identifier = text(bytes, 8);
    m_format = text(bytes + 8, 8);
    const uint32_t count = le32(bytes + 16);

    // 64-bit offsets: header and image sizes near 4 GB must not wrap back into the file.
    uint64_t at = kHeadSize;
    for (uint32_t n = 0; n < count; ++n) {
        if (at + 8 > trailer) {
            clear();
            return false;
        }
        // The header size counts from the area's start, these two size words included. With at 20,
        // header 64 and image 256, the next area starts at 340.
        const uint32_t headerSize = le32(bytes + at);
        const uint32_t imageSize = le32(bytes + at + 4);
        if (at + headerSize + imageSize > trailer) {
            clear();
            return false;
        }
        auto area = std::make_unique<AreaInformation>();
        if (!area->setHeaderData(reinterpret_cast<const unsigned*>(bytes + at), headerSize) ||
            !area->setImage(reinterpret_cast<const unsigned*>(bytes + at + headerSize), imageSize)) {
            clear();
            return false;
        }
        m_areas.push_back(std::move(area));
        at += uint64_t(headerSize) + imageSize;
    }
    // The areas must end exactly at the CRC; a file with no areas passes at 24 bytes.
    if (at != trailer) {
        clear();
        return false;
    }
    m_areaCount = count;
    m_crc = static_cast<uint32_t>(crc);
    m_buffer = std::move(buffer);
    m_size = size;
    m_valid = true;
    return true;
}

void UpdateDataFile::clear()
{
    m_valid = false;
    m_identifier.clear();
    m_format.clear();
    m_areaCount = 0;
    m_areas.clear();
    m_crc = 0;
    m_buffer.reset();
    m_size = 0;
}

AreaInformation* UpdateDataFile::areaInformation(unsigned n) const
{
    return m_valid && n < m_areas.size() ? m_areas[n].get() : nullptr;
}

void UpdateDataFile::getVersionInfo(std::map<std::string, std::string>& out) const
{
    if (!m_valid) return;
    std::string name, version;
    for (const auto& a : m_areas) {
        a->areaName(name);
        a->version(version);
        // emplace keeps an existing entry, so the first area of a name wins.
        out.emplace(name, version);
    }
}

void UpdateDataFile::getAreaInformation(const std::string& name, std::vector<AreaInformation*>& out) const
{
    if (!m_valid) return;
    const std::string wanted = upper(name);
    std::string areaName;
    for (const auto& a : m_areas) {
        a->areaName(areaName);
        // Appends without clearing out; the pointers stay owned by this object and end with
        // clear().
        if (upper(areaName) == wanted) out.push_back(a.get());
    }
}

} // namespace UDFFile
