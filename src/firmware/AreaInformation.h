#pragma once
// One area of an update data file: its header and image (read in place, inside the file's
// buffer, which outlives the area) and a copy of its sector table.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace UDFFile {

class AreaInformation {
public:
    static constexpr unsigned kFixedHeaderSize = 84;
    static constexpr unsigned kSectorEntrySize = 16;
    using SectorEntry = std::array<uint8_t, kSectorEntrySize>;

    // Keeps the header pointer and builds the sector table. Refuses a null header, one
    // shorter than its fixed part or with a partial entry, and a geometry whose packets do
    // not tile its sectors or whose sectors reach past the image. The header must stay
    // valid while the area lives.
    bool setHeaderData(const unsigned* header, unsigned headerSize);
    // Keeps the image when its size is the header's and every sector checksum matches.
    bool setImage(const unsigned* image, unsigned size);

    void modelName(std::string& out) const;
    void areaName(std::string& out) const;
    void portName(std::string& out) const;
    void version(std::string& out) const;
    uint32_t portID() const;
    uint32_t packetSize() const;
    uint32_t headerSize() const;
    uint32_t imageSize() const;

    unsigned numOfSectors() const { return static_cast<unsigned>(m_sectors.size()); }
    // Entry n of the sector table, or null.
    const SectorEntry* sectorInfo(unsigned n) const;
    static uint32_t sectorNumber(const SectorEntry& e);
    static uint32_t sectorSize(const SectorEntry& e);
    static uint8_t sectorChecksum(const SectorEntry& e) { return e[15]; }

    const uint8_t* headerImage() const { return m_header; }
    // The image's bytes, imageSize() of them.
    const uint8_t* image() const { return m_image; }
    std::vector<uint8_t> imageBytes() const { return std::vector<uint8_t>(m_image, m_image + m_imageSize); }
    // What the sectors cover: the image up to the end of its last sector.
    uint32_t sectorBytes() const { return m_sectorBytes; }
    // The negated 8-bit sum of the sectors' bytes; 0 without a header or an image.
    uint8_t calculateChecksum() const;

private:
    uint32_t field(unsigned offset) const;
    void text(unsigned offset, unsigned width, std::string& out) const;

    const uint8_t* m_header = nullptr;
    std::vector<SectorEntry> m_sectors;
    const uint8_t* m_image = nullptr;
    uint32_t m_imageSize = 0;
    uint32_t m_sectorBytes = 0;
};

} // namespace UDFFile
