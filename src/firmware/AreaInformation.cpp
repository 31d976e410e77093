#include "firmware/AreaInformation.h"

#include <cstring>

namespace UDFFile {

namespace {

uint32_t le32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint8_t negatedSum(const uint8_t* bytes, size_t size)
{
    uint8_t sum = 0;
    for (size_t i = 0; i < size; ++i) sum = static_cast<uint8_t>(sum + bytes[i]);
    return static_cast<uint8_t>(-sum);
}

} // namespace

bool AreaInformation::setHeaderData(const unsigned* header, unsigned headerSize)
{
    m_header = nullptr;
    m_sectors.clear();
    m_sectorBytes = 0;
    if (header == nullptr || headerSize < kFixedHeaderSize || (headerSize - kFixedHeaderSize) % kSectorEntrySize)
        return false;
    const auto* bytes = reinterpret_cast<const uint8_t*>(header);
    const unsigned count = (headerSize - kFixedHeaderSize) / kSectorEntrySize;
    std::vector<SectorEntry> sectors(count);
    for (unsigned k = 0; k < count; ++k)
        std::memcpy(sectors[k].data(), bytes + kFixedHeaderSize + k * kSectorEntrySize, kSectorEntrySize);

    // Every packet of every sector must lie inside the image: one sector size for the
    // area and a whole number of packets per sector. Bytes after the last sector are
    // allowed and never read; an image short of its sectors is not.
    const uint32_t packet = le32(bytes + 68);
    const uint32_t image = le32(bytes + 4);
    const uint32_t size = count ? sectorSize(sectors[0]) : 0;
    if (packet == 0 || (count != 0 && size == 0)) return false;
    for (const SectorEntry& e : sectors) {
        if (sectorSize(e) != size) return false;
    }
    if (size % packet != 0 || uint64_t(size) * count > image) return false;

    m_header = bytes;
    m_sectors = std::move(sectors);
    m_sectorBytes = size * count;
    return true;
}

bool AreaInformation::setImage(const unsigned* image, unsigned size)
{
    if (m_header == nullptr || size != imageSize() || (image == nullptr && size != 0)) return false;
    const auto* bytes = reinterpret_cast<const uint8_t*>(image);
    for (size_t k = 0; k < m_sectors.size(); ++k) {
        const uint32_t s = sectorSize(m_sectors[k]);
        if (negatedSum(bytes + k * s, s) != sectorChecksum(m_sectors[k])) return false;
    }
    // Not copied: the file keeps the whole buffer anyway, and a fresh copy of the largest
    // area costs more than the rest of the load together.
    m_image = bytes;
    m_imageSize = size;
    return true;
}

uint32_t AreaInformation::field(unsigned offset) const
{
    return m_header ? le32(m_header + offset) : 0;
}

void AreaInformation::text(unsigned offset, unsigned width, std::string& out) const
{
    out.clear();
    if (!m_header) return;
    const char* p = reinterpret_cast<const char*>(m_header + offset);
    out.assign(p, strnlen(p, width));
}

void AreaInformation::modelName(std::string& out) const { text(8, 16, out); }
void AreaInformation::areaName(std::string& out) const { text(24, 8, out); }
void AreaInformation::portName(std::string& out) const { text(36, 32, out); }
void AreaInformation::version(std::string& out) const { text(72, 8, out); }
uint32_t AreaInformation::headerSize() const { return field(0); }
uint32_t AreaInformation::imageSize() const { return field(4); }
uint32_t AreaInformation::portID() const { return field(32); }
uint32_t AreaInformation::packetSize() const { return field(68); }

const AreaInformation::SectorEntry* AreaInformation::sectorInfo(unsigned n) const
{
    return n < m_sectors.size() ? &m_sectors[n] : nullptr;
}

uint32_t AreaInformation::sectorNumber(const SectorEntry& e) { return le32(e.data()); }
uint32_t AreaInformation::sectorSize(const SectorEntry& e) { return le32(e.data() + 8); }

uint8_t AreaInformation::calculateChecksum() const
{
    // Over what the mixer is sent: spare bytes after the last sector never reach it.
    if (!m_header || m_imageSize == 0) return 0;
    return negatedSum(m_image, m_sectorBytes);
}

} // namespace UDFFile
