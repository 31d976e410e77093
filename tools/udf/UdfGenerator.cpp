/*
 * Builds binary files of sectored areas in memory, both well-formed ones and ones with a chosen
 * defect. A Geometry goes through areaBytes() for each area and then assemble(), which adds the
 * file head and the CRC trailer. The layout is a 20-byte head, then per area a header, its sector
 * entries and its image, then four CRC bytes, with numbers stored low byte first. variant() starts
 * from a small two-area geometry and changes either the geometry before building or the bytes
 * afterwards; patched bytes need sealCrc() again unless the CRC itself is meant to be wrong.
 * Images come from seeds, so the same geometry gives the same bytes.
 */
#include "UdfGenerator.h"

#include <zlib.h>

#include <cstdio>

namespace UdfGen {

namespace {

// Sum of the fields areaBytes() writes before the entries: 4+4+16+8+4+32+4+8+2+2. The offsets
// patched in variant() rely on it, so a changed field means changing this too.
constexpr size_t kFixedHeader = 84;
// Sector number 4, two times of 2 each, sector size 4, three zero bytes and the checksum: size
// sits at offset 8, checksum at 15.
constexpr size_t kEntry = 16;

// Keeps the low 16 bits only, so a sector count above 65535 would be stored wrapped.
void putU16(Bytes& out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void putU32(Bytes& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Overwrites four existing bytes without growing the buffer; at + 4 must not exceed its size.
void setU32(Bytes& out, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Up to `width` bytes of the text, NUL-padded; a text as long as the field has no NUL.
void putText(Bytes& out, const std::string& text, size_t width)
{
    for (size_t i = 0; i < width; ++i) out.push_back(i < text.size() ? static_cast<uint8_t>(text[i]) : 0);
}

Bytes areaBytes(const Area& a)
{
    const Bytes img = image(a);
    const uint32_t n = static_cast<uint32_t>(a.sectors.size());
    Bytes out;
    putU32(out, static_cast<uint32_t>(kFixedHeader + kEntry * n));
    putU32(out, static_cast<uint32_t>(img.size()));
    putText(out, a.model, 16);
    putText(out, a.name, 8);
    putU32(out, a.portId);
    putText(out, a.portName, 32);
    putU32(out, a.packetSize);
    putText(out, a.version, 8);
    putU16(out, n);
    putU16(out, a.spare);
    for (uint32_t k = 0; k < n; ++k) {
        putU32(out, a.sectors[k]);
        putU16(out, a.eraseTime);
        putU16(out, a.programTime);
        putU32(out, a.sectorSize);
        out.insert(out.end(), {0, 0, 0});
        // Reads one sector's slice of the image. image() makes exactly sectorSize bytes per
        // sector, so the last slice ends at the image's end.
        out.push_back(checksum(img.data() + size_t(k) * a.sectorSize, a.sectorSize));
    }
    out.insert(out.end(), img.begin(), img.end());
    return out;
}

Bytes fileHead(const Geometry& g, uint32_t areaCount)
{
    Bytes out;
    putText(out, g.identifier, 8);
    putText(out, g.format, 8);
    putU32(out, areaCount);
    return out;
}

// Takes finished area blocks, so a caller can damage one and still get a matching area count and a
// valid CRC. Spare bytes land between the last area and the trailer and are covered by the CRC.
Bytes assemble(const Geometry& g, const std::vector<Bytes>& areas, const Bytes& spare = {})
{
    Bytes out = fileHead(g, static_cast<uint32_t>(areas.size()));
    for (const Bytes& a : areas) out.insert(out.end(), a.begin(), a.end());
    out.insert(out.end(), spare.begin(), spare.end());
    // Reserves the trailer; sealCrc() overwrites the last four bytes and would otherwise destroy
    // area data.
    putU32(out, 0);
    sealCrc(out);
    return out;
}

Area smallArea(const char* name, uint32_t firstSector, uint32_t sectors, uint32_t seed)
{
    Area a;
    a.name = name;
    a.sectorSize = 64;
    a.packetSize = 16;
    for (uint32_t k = 0; k < sectors; ++k) a.sectors.push_back(firstSector + k);
    a.seed = seed;
    return a;
}

// The first area takes 116 header and 128 image bytes, the second 100 and 64. With head and
// trailer the file has 432 bytes, and the second area starts at 264.
Geometry smallGeometry()
{
    Geometry g;
    g.areas = {smallArea("MAIN", 10, 2, 7), smallArea("MAIN", 20, 1, 8)};
    return g;
}

// Offset of area `index`'s header in a built file.
size_t areaOffset(const Bytes& file, size_t index)
{
    // Starts behind the file head and adds the stored header and image sizes of each area passed.
    // It trusts those fields, so call it before patching them.
    size_t at = 20;
    for (size_t i = 0; i < index; ++i) {
        const uint32_t h = uint32_t(file[at]) | uint32_t(file[at + 1]) << 8 | uint32_t(file[at + 2]) << 16 |
                           uint32_t(file[at + 3]) << 24;
        const uint32_t s = uint32_t(file[at + 4]) | uint32_t(file[at + 5]) << 8 | uint32_t(file[at + 6]) << 16 |
                           uint32_t(file[at + 7]) << 24;
        at += size_t(h) + s;
    }
    return at;
}

} // namespace

Geometry builtInGeometry()
{
    Geometry g;
    struct Spec {
        uint32_t first, count;
        uint16_t time;
        int sum;
    };
    const Spec specs[] = {{80, 9, 100, 234}, {110, 1, 100, 77}, {112, 180, 100, 93}, {382, 1, 900, 154}};
    uint32_t seed = 1;
    // Sector numbers run on from first, so {80, 9} gives 80 to 88. Each area gets its own seed,
    // and sum fixes the checksum of its whole image.
    for (const Spec& s : specs) {
        Area a;
        for (uint32_t k = 0; k < s.count; ++k) a.sectors.push_back(s.first + k);
        a.eraseTime = a.programTime = s.time;
        a.seed = seed++;
        a.checksum = s.sum;
        g.areas.push_back(a);
    }
    return g;
}

uint8_t checksum(const uint8_t* bytes, size_t size)
{
    uint8_t sum = 0;
    for (size_t i = 0; i < size; ++i) sum = static_cast<uint8_t>(sum + bytes[i]);
    // The negated sum makes bytes plus checksum come to 0 modulo 256: bytes 1 and 2 give 253. No
    // bytes give 0.
    return static_cast<uint8_t>(-sum);
}

Bytes image(const Area& a)
{
    Bytes img(size_t(a.sectorSize) * a.sectors.size());
    // A zero state would stay zero through the shifts and xors below and fill the image with
    // zeros, so seed 0 is replaced.
    uint32_t s = a.seed ? a.seed : 0x9E3779B9u;
    for (auto& b : img) {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        b = static_cast<uint8_t>(s >> 24);
    }
    if (a.checksum >= 0 && !img.empty()) {
        // Pick the last byte so that the whole image sums to -checksum.
        img.back() = 0;
        // Negating the checksum gives back the plain sum of the other bytes. For a target of 234
        // the image must sum to 22; if the others sum to 200, the last byte becomes 78, as 278 is
        // 22 modulo 256.
        const uint8_t rest = static_cast<uint8_t>(-checksum(img.data(), img.size()));
        img.back() = static_cast<uint8_t>(static_cast<uint8_t>(-a.checksum) - rest);
    }
    return img;
}

void sealCrc(Bytes& file)
{
    if (file.size() < 4) return;
    const size_t n = file.size() - 4;
    // The CRC covers everything before the trailer, so this must be the last change to a file that
    // should pass the CRC check.
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), file.data(), static_cast<uInt>(n));
    setU32(file, n, static_cast<uint32_t>(crc));
}

Bytes build(const Geometry& g)
{
    std::vector<Bytes> areas;
    for (const Area& a : g.areas) areas.push_back(areaBytes(a));
    return assemble(g, areas);
}

// Pairs each variant with its name and a flag. A new variant needs a row here and a case in
// variant(), which otherwise returns no bytes.
const std::vector<NamedVariant>& variants()
{
    static const std::vector<NamedVariant> all = {
        {Variant::Small, "small", true},
        {Variant::BadCrc, "bad_crc", false},
        {Variant::Truncated, "truncated", false},
        {Variant::NotWordSized, "not_word_sized", false},
        {Variant::Empty, "empty", true},
        {Variant::HeaderWithPartialEntry, "header_partial_entry", false},
        {Variant::SpareBytes, "spare_bytes", false},
        {Variant::AreaIntoTrailer, "area_into_trailer", false},
        {Variant::FullWidthTexts, "full_width_texts", true},
        {Variant::LowerCaseNames, "lower_case_names", true},
        {Variant::SameNameTwoVersions, "same_name_two_versions", true},
        {Variant::ThreeNames, "three_names", true},
        {Variant::ZeroPacketSize, "zero_packet_size", false},
        {Variant::PacketNotDividingSector, "packet_not_dividing_sector", false},
        {Variant::UnequalSectorSizes, "unequal_sector_sizes", false},
        {Variant::SpareImageBytes, "spare_image_bytes", true},
        {Variant::ImageShortOfSectors, "image_short_of_sectors", false},
        {Variant::BadSectorChecksum, "bad_sector_checksum", false},
        {Variant::ShortHeader, "short_header", false},
        {Variant::WrappingHeaderSize, "wrapping_header_size", false},
        {Variant::NamesOutOfOrder, "names_out_of_order", true},
        {Variant::SectorCountFieldDiffers, "sector_count_field_differs", true},
    };
    return all;
}

Bytes variant(Variant v)
{
    Geometry g = smallGeometry();
    switch (v) {
    case Variant::Small:
        return build(g);
    case Variant::BadCrc: {
        Bytes f = build(g);
        f.back() ^= 0x01;
        return f;
    }
    case Variant::Truncated: {
        Bytes f = build(g);
        // Cuts off the trailer, so the last four image bytes now stand where the CRC is expected.
        f.resize(f.size() - 4);
        return f;
    }
    case Variant::NotWordSized: {
        Bytes f = build(g);
        // Two bytes behind the trailer make 434, no longer a multiple of four.
        f.insert(f.end(), {0, 0});
        return f;
    }
    case Variant::Empty:
        g.areas.clear();
        return build(g);
    case Variant::HeaderWithPartialEntry: {
        // Eight bytes more header than whole entries: header size and walk stay consistent.
        Bytes a = areaBytes(g.areas[0]);
        const uint32_t header = static_cast<uint32_t>(kFixedHeader + kEntry * g.areas[0].sectors.size());
        a.insert(a.begin() + header, 8, 0);
        // The header grows from 116 to 124 bytes, leaving 40 for entries: two whole ones and half
        // of a third.
        setU32(a, 0, header + 8);
        return assemble(g, {a, areaBytes(g.areas[1])});
    }
    case Variant::SpareBytes:
        return assemble(g, {areaBytes(g.areas[0]), areaBytes(g.areas[1])}, Bytes(4, 0));
    case Variant::AreaIntoTrailer: {
        Bytes f = build(g);
        const size_t at = areaOffset(f, 1);
        // The image size goes from 64 to 168. Behind a header that ends at 364, the image would
        // run to 532 in a file of 432 bytes.
        setU32(f, at + 4, static_cast<uint32_t>(f.size() - at)); // image reaches over the trailer
        sealCrc(f);
        return f;
    }
    case Variant::FullWidthTexts:
        g.identifier = "IDENTIFY";
        g.format = "FORMAT12";
        for (Area& a : g.areas) {
            a.model = "TK46-MODEL-NAME!";
            a.name = "MAINAREA";
            a.version = "V2.00.01";
            a.portName = std::string(32, 'P');
        }
        return build(g);
    case Variant::LowerCaseNames:
        for (Area& a : g.areas) a.name = "main";
        return build(g);
    case Variant::SameNameTwoVersions:
        g.areas[1].version = "V3.00";
        return build(g);
    case Variant::ThreeNames:
        g.areas[0].name = "BOOT";
        g.areas.push_back(smallArea("SOUNDPAD", 30, 1, 9));
        return build(g);
    case Variant::ZeroPacketSize:
        g.areas[1].packetSize = 0;
        return build(g);
    case Variant::PacketNotDividingSector:
        // A 64-byte sector holds two packets of 24 and leaves 16 bytes over.
        g.areas[1].packetSize = 24;
        return build(g);
    case Variant::UnequalSectorSizes: {
        // Sector sizes 32 and 96 still add up to the image size.
        Bytes f = build(g);
        const size_t entries = areaOffset(f, 0) + kFixedHeader;
        setU32(f, entries + 8, 32);
        setU32(f, entries + kEntry + 8, 96);
        sealCrc(f);
        return f;
    }
    case Variant::SpareImageBytes: {
        // One sector's worth more in the image than in the table; the walk stays consistent.
        Area a = g.areas[1];
        Bytes bytes = areaBytes(a);
        Bytes extra(a.sectorSize, 0x11);
        bytes.insert(bytes.end(), extra.begin(), extra.end());
        // The image size now says 128 while the table still lists one sector of 64.
        setU32(bytes, 4, static_cast<uint32_t>(a.sectorSize * 2));
        return assemble(g, {areaBytes(g.areas[0]), bytes});
    }
    case Variant::ImageShortOfSectors: {
        // The first area's image lacks its last word; the walk stays consistent, and the last
        // sector's checksum is the one of the bytes a reader would take past the image (the
        // next area's header size), so only the sizes tell.
        const Area& a = g.areas[0];
        Bytes first = areaBytes(a);
        const Bytes next = areaBytes(g.areas[1]);
        const size_t header = kFixedHeader + kEntry * a.sectors.size();
        first.resize(first.size() - 4);
        setU32(first, 4, static_cast<uint32_t>(a.sectorSize * a.sectors.size() - 4));
        // Rebuilds the last sector as seen across the area's end: its 60 remaining bytes plus the
        // next area's first four. The image must already be shortened, since the slice is counted
        // back from its end.
        Bytes last(first.end() - (a.sectorSize - 4), first.end());
        last.insert(last.end(), next.begin(), next.begin() + 4);
        first[header - 1] = checksum(last.data(), last.size());
        return assemble(g, {first, next});
    }
    case Variant::BadSectorChecksum: {
        Bytes f = build(g);
        const size_t entries = areaOffset(f, 0) + kFixedHeader;
        // Flips one bit in the second entry's checksum. The CRC is renewed after it, so only the
        // sector check can notice.
        f[entries + kEntry + 15] ^= 0x01;
        sealCrc(f);
        return f;
    }
    case Variant::ShortHeader: {
        // One area of a header one entry shorter than the fixed part and no image.
        Bytes a = areaBytes(g.areas[0]);
        a.resize(kFixedHeader - kEntry);
        setU32(a, 0, static_cast<uint32_t>(a.size()));
        setU32(a, 4, 0);
        return assemble(g, {a});
    }
    case Variant::WrappingHeaderSize: {
        // Only the fixed part is there; header size + image size is 2^32 + 84, which a
        // 32-bit walk would take for 84 and land exactly on the trailer.
        Bytes a = areaBytes(g.areas[0]);
        a.resize(kFixedHeader);
        const uint32_t header = 0u - 12u; // 84 + 16n for a huge n
        setU32(a, 0, header);
        // Unsigned wraparound makes this 96, which together with the header size overflows 32 bits
        // and leaves 84.
        setU32(a, 4, static_cast<uint32_t>(kFixedHeader) - header);
        return assemble(g, {a});
    }
    case Variant::NamesOutOfOrder:
        g.areas[1].name = "BOOT";
        g.areas.push_back(smallArea("SOUNDPAD", 30, 1, 9));
        return build(g);
    case Variant::SectorCountFieldDiffers: {
        Bytes f = build(g);
        const size_t at = areaOffset(f, 0) + 80;
        // The count field says 5 while the header size still leaves room for two entries. Writing
        // the low byte is enough for so small a number.
        f[at] = static_cast<uint8_t>(g.areas[0].sectors.size() + 3);
        sealCrc(f);
        return f;
    }
    }
    return {};
}

bool writeFile(const std::string& path, const Bytes& bytes)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Closed even after a short write, so the handle is not leaked. The result counts because
    // buffered bytes may fail to reach the disk only at this point.
    const bool closed = std::fclose(f) == 0;
    return written && closed;
}

} // namespace UdfGen
