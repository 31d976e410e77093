/*
 * Keeps a small parameter image as one vector of values per item, and turns it into a chunk file
 * or takes one back. The constructor builds the values from an item table; write and read then
 * reach a value through find, and write clips it to the item's range first. chunkFile walks the
 * item list once and fills two buffers in step, a list of what follows and the data itself, each
 * put behind a 32-byte header. recall finds both chunks again and lets the list alone say how many
 * data bytes each entry uses. It stores through write, so a recalled value meets the same checks
 * as a single change. Nothing here locks, so callers must keep access to one at a time.
 */
#include "sim/tk46/SimPlainImage.h"

#include <cstring>

namespace TK46Sim {

namespace {

// Written into each header made here; recall takes any list version from 10100 up.
constexpr uint32_t kChunkVersion = 10203;
constexpr size_t kHeaderSize = 32;

// Least significant byte first: 10203 is 0x27DB and goes out as DB 27 00 00.
void putLe32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// List words are big-endian whatever byte order the header announces for the data.
void putBe16(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

// Header layout, which findChunk reads by offset: tag at 0 to 15, byte-order flag at 16, version
// at 24, body size at 28. A short tag is filled with zeros and a longer one cut at 16.
void putHeader(std::vector<uint8_t>& out, const std::string& tag, uint32_t bodySize)
{
    for (size_t i = 0; i < 16; ++i) out.push_back(i < tag.size() ? static_cast<uint8_t>(tag[i]) : 0);
    // The first of these zeros is the byte-order flag; zero means the numbers that follow are
    // little-endian, as putLe32 writes them.
    out.insert(out.end(), {0, 0, 0, 0});
    putLe32(out, 0);
    putLe32(out, kChunkVersion);
    putLe32(out, bodySize);
}

uint32_t readWord32(const uint8_t* p, bool bigEndian)
{
    return bigEndian ? (uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3])
                     : (uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]);
}

// A chunk found in a chunk file: its body and its header fields.
struct Chunk {
    const uint8_t* body = nullptr;
    size_t size = 0;
    bool bigEndian = false;
    uint32_t version = 0;
};

// Walks from header to header until the tag matches. Returns false at the end mark, at a body that
// runs past the file, or when fewer than 32 bytes are left. The body pointer points into `file`,
// so the chunk is valid only while that vector lives unchanged.
bool findChunk(const std::vector<uint8_t>& file, const std::string& tag, Chunk& chunk)
{
    size_t at = 0;
    // `at` never passes the file size, because a body is checked against the remaining bytes
    // before it is stepped over; the unsigned subtraction therefore cannot wrap.
    while (file.size() - at >= kHeaderSize) {
        const uint8_t* h = file.data() + at;
        const bool big = h[16] != 0;
        const uint32_t size = readWord32(h + 28, big);
        // One byte more than the tag field, so that a tag filling all 16 bytes still ends in a
        // zero for strcmp.
        char name[17] = {};
        std::memcpy(name, h, 16);
        if (size == 0 && std::strcmp(name, "END_CHUNK") == 0) return false;
        if (size > file.size() - at - kHeaderSize) return false;
        if (std::strncmp(name, tag.c_str(), 16) == 0) {
            chunk.body = h + kHeaderSize;
            chunk.size = size;
            chunk.bigEndian = big;
            chunk.version = readWord32(h + 24, big);
            return true;
        }
        at += kHeaderSize + size;
    }
    return false;
}

// The two-letter prefix and at most 14 letters of the name fill the 16-byte tag field exactly.
// Names that differ only after the 14th letter get the same tag.
std::string tagOf(const char* prefix, const std::string& name)
{
    return std::string(prefix) + name.substr(0, 14);
}

} // namespace

SimPlainImage::SimPlainImage() : SimPlainImage(defaultItems(), defaultComm()) {}

// Each item gets channels times elements values, all at its initial value; the sound-pad name,
// with 6 channels of 64 elements, gets 384. If a number occurs twice in the table, emplace keeps
// the first one.
SimPlainImage::SimPlainImage(std::vector<SimItem> items, std::vector<SimChunkEntry> comm) : m_comm(std::move(comm))
{
    for (const SimItem& item : items) {
        Slot slot{item, std::vector<int64_t>(size_t(item.channels) * item.elements, item.initial)};
        m_items.emplace(item.number, std::move(slot));
    }
}

std::vector<SimItem> SimPlainImage::defaultItems()
{
    // Columns in the order of SimItem: number, bytes per element, signed, elements, channels, min,
    // max, initial. Item 3 is thus a signed byte on two channels, from -63 to 63, starting at 0.
    return {
        {0, 1, false, 1, 2, 0, 1, 0},      // MicP48V
        {1, 1, false, 1, 2, 0, 1, 0},      // MicMute
        {2, 1, false, 1, 2, 0, 127, 0},    // MicLevel
        {3, 1, true, 1, 2, -63, 63, 0},    // MicPan
        {4, 1, false, 1, 2, 0, 1, 0},      // MicInputSelect
        {5, 1, false, 1, 3, 0, 1, 0},      // StereoMute
        {6, 1, false, 1, 3, 0, 127, 0},    // StereoLevel
        {7, 1, false, 1, 3, 0, 1, 0},      // StereoToBcOnf
        {8, 1, false, 1, 3, 0, 1, 0},      // StereoInputSelect
        {14, 1, false, 1, 4, 0, 5, 0},     // PresetColor
        {149, 1, false, 64, 6, 0, 255, 0}, // SoundpadName
        {150, 1, false, 1, 6, 0, 5, 0},    // SoundpadColor
        {151, 1, false, 1, 6, 0, 8, 0},    // SoundpadStatus
        {152, 4, true, 1, 6, 0, 2147483647, 0}, // SoundpadHash
        {153, 1, false, 1, 6, 0, 1, 0},    // SoundpadHold
        {154, 1, false, 1, 6, 0, 1, 0},    // SoundpadPlayMode
        {155, 2, false, 1, 6, 0, 5461, 0}, // SoundpadStartAdrs
        {156, 2, false, 1, 6, 0, 5461, 5461}, // SoundpadEndAdrs
        {157, 1, false, 1, 6, 0, 1, 1},    // SoundpadRevsndOnf
        {158, 1, false, 1, 6, 0, 127, 0},  // SoundpadRevsndLevel
        {159, 2, false, 1, 1, 0, 65535, 0}, // SystemSoundpadState
        {160, 1, false, 1, 1, 0, 127, 0},  // SystemSoundpadLevel
        {247, 1, false, 1, 6, 0, 127, 79}, // SoundpadLevel
        {248, 1, false, 1, 2, 0, 1, 0},    // MicPair
    };
}

// The order matters: it is the order of the values in the data chunk. A group entry sets the
// channels for the items after it until the next group, so item 248 is written for channels 0 and
// 1, and item 4 for channel 0 only.
std::vector<SimChunkEntry> SimPlainImage::defaultComm()
{
    auto group = [](uint16_t first, uint16_t count) { return SimChunkEntry{true, first, count}; };
    auto item = [](uint16_t number) { return SimChunkEntry{false, number, 0}; };
    return {group(0, 2), item(1), item(2), item(3), item(248), group(0, 1), item(4),
            group(0, 3), item(6), item(7), item(8), group(0, 1), item(159),
            group(0, 6), item(149), item(150), item(151), item(152), item(153), item(154), item(155),
            item(156), item(157), item(158), item(247), group(0, 4), item(14)};
}

// The one range check for write and read: null for an unknown item, or a channel or element past
// the item's counts. A non-null slot therefore means the index channel * elements + element lies
// inside its values.
const SimPlainImage::Slot* SimPlainImage::find(uint16_t item, uint16_t channel, uint16_t element) const
{
    const auto it = m_items.find(item);
    if (it == m_items.end()) return nullptr;
    const SimItem& d = it->second.item;
    if (channel >= d.channels || element >= d.elements) return nullptr;
    return &it->second;
}

// The raw 32 bits are widened according to the item's sign before the comparison. For item 3, raw
// 0xFFFFFFC0 is -64 and clips to -63; on an unsigned item with a maximum of 127 the same bits are
// a large positive number and clip to 127.
int64_t SimPlainImage::clip(const SimItem& item, uint32_t raw) const
{
    const int64_t v = item.isSigned ? int64_t(int32_t(raw)) : int64_t(raw);
    return v < item.min ? item.min : v > item.max ? item.max : v;
}

// Hands the clipped value back through `value`, so that the caller can report what was stored and
// not what was asked for. On false, `value` and the image are unchanged.
bool SimPlainImage::write(uint16_t item, uint16_t channel, uint16_t element, uint32_t& value)
{
    // The cast only undoes the const that find adds; this method is not const, so the slot itself
    // may be changed.
    Slot* slot = const_cast<Slot*>(find(item, channel, element));
    if (slot == nullptr) return false;
    const int64_t v = clip(slot->item, value);
    slot->values[size_t(channel) * slot->item.elements + element] = v;
    value = static_cast<uint32_t>(v);
    return true;
}

// A negative value comes back as its 32-bit two's complement: -63 reads as 0xFFFFFFC1.
bool SimPlainImage::read(uint16_t item, uint16_t channel, uint16_t element, uint32_t& value) const
{
    const Slot* slot = find(item, channel, element);
    if (slot == nullptr) return false;
    value = static_cast<uint32_t>(slot->values[size_t(channel) * slot->item.elements + element]);
    return true;
}

uint16_t SimPlainImage::elementCount(uint16_t item) const
{
    const auto it = m_items.find(item);
    return it == m_items.end() ? 0 : it->second.item.elements;
}

// Only "Comm" is known; other names give an empty vector. Items listed but absent from the image
// are left out of both list and data, which keeps the two in step.
std::vector<uint8_t> SimPlainImage::chunkFile(const std::string& name) const
{
    if (name != "Comm") return {};
    std::vector<uint8_t> list;
    std::vector<uint8_t> data;
    uint16_t first = 0;
    uint16_t count = 1;
    for (const SimChunkEntry& e : m_comm) {
        if (e.group) {
            first = e.first;
            count = e.count;
            // A word with its top bit set is a control word and not an item number: 0x8002 carries
            // the first channel, 0x8001 the channel count. A group of channels 0 and 1 becomes 80
            // 02 00 00 80 01 00 02.
            list.insert(list.end(), {0x80, 0x02});
            putBe16(list, first & 0x7FFF);
            list.insert(list.end(), {0x80, 0x01});
            putBe16(list, count);
            continue;
        }
        const auto it = m_items.find(e.first);
        if (it == m_items.end()) continue;
        const Slot& slot = it->second;
        const SimItem& d = slot.item;
        putBe16(list, d.number);
        // Bit 0 marks an unsigned item and 0x40 an item with an element count behind it. Item 149
        // gives 00 95 41 01 00 40: number, type, one byte per element, 64 elements.
        const uint8_t type = static_cast<uint8_t>((d.isSigned ? 0 : 1) | (d.elements > 1 ? 0x40 : 0));
        list.push_back(type);
        list.push_back(d.size);
        if (d.elements > 1) putBe16(list, d.elements);
        for (uint32_t ch = first; ch < uint32_t(first) + count; ++ch)
            for (uint16_t el = 0; el < d.elements; ++el) {
                // A group may reach past an item's own channels. Zeros go out for those, because
                // the reader expects bytes for every channel of the group.
                const int64_t v = ch < d.channels ? slot.values[ch * d.elements + el] : 0;
                // Low byte first, to match the zero flag in the header. A negative value is cut to
                // its low bytes: -63 in one byte is C1.
                for (int b = 0; b < d.size; ++b) data.push_back(static_cast<uint8_t>(uint64_t(v) >> (8 * b)));
            }
    }
    std::vector<uint8_t> file;
    putHeader(file, tagOf("F_", name), static_cast<uint32_t>(list.size()));
    file.insert(file.end(), list.begin(), list.end());
    putHeader(file, tagOf("D_", name), static_cast<uint32_t>(data.size()));
    file.insert(file.end(), data.begin(), data.end());
    return file;
}

// The list drives the reading. An entry that is unknown here, or whose sign differs from the
// item's, still uses up its data bytes, or each value after it would be read from the wrong place.
// Data left over after the last entry is ignored.
bool SimPlainImage::recall(const std::string& name, const std::vector<uint8_t>& file)
{
    Chunk list, data;
    if (!findChunk(file, tagOf("F_", name), list) || !findChunk(file, tagOf("D_", name), data)) return false;
    // Only the current list form is understood here; older files come from older hosts.
    if (list.version < 10100 || list.size % 2 != 0) return false;

    size_t li = 0;
    size_t di = 0;
    // Reads the next big-endian list word and moves on; false when the list ends first, as with a
    // control word that lacks its argument.
    auto word = [&](uint16_t& w) {
        if (li + 2 > list.size) return false;
        w = static_cast<uint16_t>(list.body[li] << 8 | list.body[li + 1]);
        li += 2;
        return true;
    };
    uint32_t first = 0;
    uint32_t count = 1;
    while (li < list.size) {
        uint16_t w = 0;
        // The result needs no check: the list size is even and words are read whole, so two bytes
        // are there whenever the loop is entered.
        word(w);
        if (w & 0x8000) {
            uint16_t arg = 0;
            if (!word(arg)) return false;
            if (w == 0x8002)
                first = arg;
            else if (w == 0x8001)
                count = arg;
            else
                return false;
            continue;
        }
        uint16_t typeWord = 0;
        if (!word(typeWord)) return false;
        uint16_t elements = 1;
        if (typeWord & 0x4000) {
            if (!word(elements)) return false;
            if (elements == 0) elements = 1;
        }
        // The size comes from the list and not from the image's item, so a value stored in another
        // width is still read correctly and clipped by write.
        const uint8_t size = static_cast<uint8_t>(typeWord & 0xFF);
        const bool isSigned = ((typeWord >> 8) & 0x3F) == 0;
        if (size != 1 && size != 2 && size != 4) return false;
        const auto it = m_items.find(w);
        const bool known = it != m_items.end() && it->second.item.isSigned == isSigned;
        // Counted in 32 bits, because first plus count can exceed 65535; the test before the write
        // keeps such channels from wrapping round to low ones.
        for (uint32_t ch = first; ch < first + count; ++ch)
            for (uint16_t el = 0; el < elements; ++el) {
                if (di + size > data.size) return false;
                uint32_t v = 0;
                for (int b = 0; b < size; ++b) {
                    const uint8_t byte = data.body[di + (data.bigEndian ? size - 1 - b : b)];
                    v |= uint32_t(byte) << (8 * b);
                }
                di += size;
                // Spreads the sign bit of a narrow value over all 32 bits, as clip expects: the
                // byte C1 becomes 0xFFFFFFC1, which is -63. Four-byte values are complete already,
                // and shifting by 32 would be undefined.
                if (isSigned && size < 4 && (v & (1u << (8 * size - 1)))) v |= ~0u << (8 * size);
                if (known && ch <= 0xFFFF) {
                    uint32_t stored = v;
                    // write refuses channels and elements the item does not have. Its result is
                    // not needed, as such values are simply passed over.
                    write(w, static_cast<uint16_t>(ch), el, stored);
                }
            }
    }
    return true;
}

} // namespace TK46Sim
