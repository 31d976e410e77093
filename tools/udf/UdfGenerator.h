#pragma once
// Writes update data files from a geometry description: our own built-in update file (dummy
// images whose bytes follow from a seed) and the damaged variants the reader's tests need.
// Every field is written byte by byte in little-endian order; nothing here shares code with
// the reader, so a misreading there cannot be mirrored here.
#include <cstdint>
#include <string>
#include <vector>

namespace UdfGen {

using Bytes = std::vector<uint8_t>;

struct Area {
    std::string model = "TK46";
    std::string name = "MAIN";
    std::string version = "V2.00";
    uint32_t portId = 0;
    std::string portName;
    uint32_t packetSize = 256;
    uint32_t sectorSize = 4096;
    std::vector<uint32_t> sectors; // sector numbers on the mixer, in image order
    uint16_t eraseTime = 100;      // 100 ms units
    uint16_t programTime = 100;
    uint16_t spare = 900;          // the u16 after the sector count
    uint32_t seed = 1;             // dummy image bytes
    int checksum = -1;             // 0..255: the last image byte is chosen to give this area checksum
};

struct Geometry {
    std::string identifier = "MMPFUPDD";
    std::string format = "V1.00";
    std::vector<Area> areas;
};

// The built-in file: four MAIN areas of 9, 1, 180 and 1 sectors.
Geometry builtInGeometry();

// The image bytes of one area (sectors x sector size).
Bytes image(const Area& area);
// The negated 8-bit sum of the bytes.
uint8_t checksum(const uint8_t* bytes, size_t size);

// The whole file, CRC trailer included.
Bytes build(const Geometry& geometry);
// Replaces the last word with the CRC-32 of everything before it.
void sealCrc(Bytes& file);

// Small files for the reader's tests and the fuzzer's seeds, each showing one case.
enum class Variant {
    Small,               // two small areas, valid
    BadCrc,
    Truncated,           // the last word cut off
    NotWordSized,        // 2 extra bytes
    Empty,               // 24 bytes, zero areas, valid
    HeaderWithPartialEntry, // header of 84 + 16n + 8 bytes
    SpareBytes,          // 4 bytes between the last area and the trailer
    AreaIntoTrailer,     // the image size reaches past the trailer
    FullWidthTexts,      // texts fill their fields with no NUL, valid
    LowerCaseNames,      // "main", valid
    SameNameTwoVersions, // two MAIN areas with different versions, valid
    ThreeNames,          // BOOT, MAIN and SOUNDPAD, valid
    ZeroPacketSize,
    PacketNotDividingSector,
    UnequalSectorSizes,
    SpareImageBytes,     // a sector's worth of bytes after the last sector, valid
    ImageShortOfSectors, // the sector table reaches past the image
    BadSectorChecksum,
    ShortHeader,         // header of 84 - 16 bytes, walk consistent
    WrappingHeaderSize,  // header + image sizes wrap round 32 bits onto the trailer
    NamesOutOfOrder,     // MAIN, BOOT, SOUNDPAD in file order, valid
    SectorCountFieldDiffers, // the u16 at header offset 80 is not the entry count, valid
};
struct NamedVariant {
    Variant variant;
    const char* name;
    bool valid;
};
const std::vector<NamedVariant>& variants();
Bytes variant(Variant v);

// Writes bytes to a file; false on any failure.
bool writeFile(const std::string& path, const Bytes& bytes);

} // namespace UdfGen
