/*
 * Builds the frames the simulated mixer sends and parses those it gets from the host. Between F0
 * and F7 each byte must stay below 0x80, so numbers travel as 7-bit groups and binary data goes
 * through pack and unpack. A builder starts with head, appends its fields and ends with finish. On
 * the way in, parse checks the envelope first and then hands the frame to one parser per
 * sub-status, which returns either a filled SimHostFrame or an invalid one with the reason. The
 * functions keep no state, so they can be called in any order and from any thread.
 */
#include "sim/tk46/SimSysEx.h"

#include "mixer/protocol/TK46Protocol.h"

namespace TK46Sim {

namespace {

// The maker and group bytes are part of each frame's head. The model byte comes at index 4 in
// plain frames, at 6 in a bulk dump and at 9 in an extended dump, after the count.
constexpr uint8_t kMaker = TK46::Protocol::kMakerId;
constexpr uint8_t kGroup = 0x3E;
constexpr uint8_t kModel = 0x14;

// Appends `count` 7-bit groups of `value`, most significant first. The top group keeps
// whatever bits are left above the others (4 for a 32-bit value, 2 for a 16-bit one).
void putGroups(Bytes& out, uint32_t value, int count)
{
    // 1000 in two groups is 07 68, since 7 * 128 + 104 = 1000. With five groups the top shift is
    // 28, which leaves the upper four bits of a 32-bit value.
    for (int i = count - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>((value >> (7 * i)) & 0x7F));
}

// Reads `count` 7-bit groups; false if a byte has its top bit set.
bool getGroups(const uint8_t* in, int count, uint32_t& value)
{
    // Five groups hold 35 bits, so they are collected in 64 bits and cut to 32 at the end. On
    // false, `value` keeps what it had.
    uint64_t v = 0;
    for (int i = 0; i < count; ++i) {
        if (in[i] & 0x80) return false;
        v = (v << 7) | in[i];
    }
    value = static_cast<uint32_t>(v);
    return true;
}

// The low four bits of the sub-status are the device number; the builders here pass it as 0.
Bytes head(uint8_t subStatus)
{
    return Bytes{0xF0, kMaker, subStatus, kGroup};
}

// Returns the buffer it was given, so a builder can end with one return statement; the caller's
// by-value result is a copy.
Bytes& finish(Bytes& f)
{
    f.push_back(0xF7);
    return f;
}

// Two's complement in 14 bits, for values from -8192 to 8191: -1270 becomes 0x3B0A and goes out as
// 76 0A.
void putSigned14(Bytes& out, int16_t v)
{
    const uint16_t u = static_cast<uint16_t>(v) & 0x3FFF;
    out.push_back(static_cast<uint8_t>(u >> 7));
    out.push_back(static_cast<uint8_t>(u & 0x7F));
}

// A fixed-width field: longer text is cut, shorter text filled with zeros. Text that fills the
// field has no closing zero. The mask keeps a character from looking like a status byte.
void putText(Bytes& out, const std::string& text, size_t width)
{
    for (size_t i = 0; i < width; ++i) out.push_back(i < text.size() ? static_cast<uint8_t>(text[i] & 0x7F) : 0);
}

// The kind stays at its default, Invalid, so only the reason has to be set.
SimHostFrame invalid(const char* why)
{
    SimHostFrame f;
    f.error = why;
    return f;
}

SimHostFrame parseParamChange(const uint8_t* b, size_t n)
{
    // b points at the model byte; n counts up to, not including, the end byte.
    SimHostFrame f;
    if (n >= 3 && b[1] == 0x01 && b[2] == 0x01) {
        uint32_t item = 0, channel = 0, element = 0, value = 0;
        // The long form has item, channel and element in 3 bytes each and the value in 5, together
        // 14. The short form leaves out the element, which then stays 0. Only the length tells the
        // two apart.
        if (n == 3 + 14) {
            if (!getGroups(b + 3, 3, item) || !getGroups(b + 6, 3, channel) || !getGroups(b + 9, 3, element) ||
                !getGroups(b + 12, 5, value))
                return invalid("bad number");
        } else if (n == 3 + 11) {
            f.shortForm = true;
            if (!getGroups(b + 3, 3, item) || !getGroups(b + 6, 3, channel) || !getGroups(b + 9, 5, value))
                return invalid("bad number");
        } else {
            return invalid("parameter change of a wrong length");
        }
        f.kind = SimHostFrame::Kind::ParamChange;
        f.item = static_cast<uint16_t>(item);
        f.channel = static_cast<uint16_t>(channel);
        f.element = static_cast<uint16_t>(element);
        f.value = value;
        return f;
    }
    if (n == 4 && b[1] == 0x00 && b[2] == 0x04) {
        f.kind = SimHostFrame::Kind::KeepAlive;
        f.value = b[3];
        return f;
    }
    // Comes after the exact forms; here 00 70 in a parameter change counts as update traffic
    // whatever follows the function byte.
    if (n >= 4 && b[1] == 0x00 && b[2] == 0x70) {
        f.kind = SimHostFrame::Kind::UpdateRequest;
        f.function = b[3];
        return f;
    }
    return invalid("unknown parameter change");
}

// As in parseParamChange, b[0] is the model byte, already checked by parseFrame.
SimHostFrame parseRequest(const uint8_t* b, size_t n)
{
    SimHostFrame f;
    if (n == 5 && b[1] == 0x02 && b[2] == 0x03) {
        f.kind = SimHostFrame::Kind::MeterControl;
        f.meterRate = b[3];
        f.meterOn = b[4] == 0x7F;
        return f;
    }
    if (n == 4 && b[1] == 0x03 && b[2] == 0x01) {
        f.kind = SimHostFrame::Kind::SampleRequest;
        f.pad = b[3];
        return f;
    }
    if (n >= 4 && b[1] == 0x00 && b[2] == 0x70) {
        // The version and model name requests share the 00 70 prefix with update traffic. Only the
        // exact four-byte forms are taken as those; a longer frame or another function goes to the
        // update engine.
        if (n == 4 && b[3] == 0x02) {
            f.kind = SimHostFrame::Kind::VersionRequest;
        } else if (n == 4 && b[3] == 0x01) {
            f.kind = SimHostFrame::Kind::ModelNameRequest;
        } else {
            f.kind = SimHostFrame::Kind::UpdateRequest;
            f.function = b[3];
        }
        return f;
    }
    return invalid("unknown parameter request");
}

// The count and the checksum both cover the bytes after the model byte, unlike the extended dump.
SimHostFrame parseBulk(const uint8_t* frame, size_t length)
{
    // F0 M 00 3E c14 14 <counted bytes> cs F7
    if (length < 10) return invalid("short bulk dump");
    uint32_t count = 0;
    if (!getGroups(frame + 4, 2, count) || frame[6] != kModel) return invalid("bad bulk header");
    // Seven bytes stand before the counted ones, and the checksum and end byte after them: 9 in
    // all.
    if (count + 9 != length) return invalid("bulk count does not match");
    const uint8_t* counted = frame + 7;
    if (SimSysEx::checksum(counted, count) != frame[length - 2]) return invalid("bulk checksum");
    SimHostFrame f;
    if (count >= 6 && counted[0] == 0x01 && counted[1] == 0x01) {
        if (!getGroups(counted + 2, 5, f.chunkId)) return invalid("bad chunk id");
        if (!SimSysEx::unpack(counted + 7, count - 7, f.data)) return invalid("packed data not whole groups");
        f.kind = SimHostFrame::Kind::ChunkWrite;
        return f;
    }
    if (count >= 3 && counted[0] == 0x00 && counted[1] == 0x70) {
        f.kind = SimHostFrame::Kind::UpdateRequest;
        f.function = counted[2];
        return f;
    }
    return invalid("unknown bulk dump");
}

// The count starts after the model byte, but the checksum includes it. sampleData builds its frame
// by the same rule.
SimHostFrame parseExtended(const uint8_t* frame, size_t length)
{
    // F0 M 40 3E g32(count) 14 01 01 g32(3) pad piece c14(P) g28(total) pk cs F7
    if (length < 27) return invalid("short extended dump");
    uint32_t count = 0, id = 0, packedLength = 0, total = 0;
    if (!getGroups(frame + 4, 5, count) || frame[9] != kModel) return invalid("bad extended header");
    // Added in 64 bits, since a count near the 32-bit limit would otherwise wrap round and could
    // match a short frame.
    if (static_cast<uint64_t>(count) + 12 != length) return invalid("extended count does not match");
    if (frame[10] != 0x01 || frame[11] != 0x01) return invalid("unknown extended dump");
    if (!getGroups(frame + 12, 5, id) || id != 3) return invalid("not sample data");
    if (!getGroups(frame + 19, 2, packedLength) || !getGroups(frame + 21, 4, total))
        return invalid("bad sample header");
    // 25 header bytes, the checksum and the end byte make up the 27; everything else must be
    // packed data, so the unpack below stays inside the frame.
    if (packedLength != length - 27) return invalid("packed length does not match");
    if (SimSysEx::checksum(frame + 9, length - 11) != frame[length - 2]) return invalid("sample checksum");
    SimHostFrame f;
    if (!SimSysEx::unpack(frame + 25, packedLength, f.data)) return invalid("packed data not whole groups");
    f.kind = SimHostFrame::Kind::SampleData;
    f.pad = frame[17];
    f.piece = frame[18];
    f.totalSize = total;
    return f;
}

} // namespace

// A long frame has 22 bytes and a short one 19. The short form drops the element altogether, so it
// suits only changes of element 0.
Bytes SimSysEx::paramChange(uint16_t item, uint16_t channel, uint16_t element, uint32_t value, bool shortForm)
{
    Bytes f = head(0x10);
    f.insert(f.end(), {kModel, 0x01, 0x01});
    putGroups(f, item, 3);
    putGroups(f, channel, 3);
    if (!shortForm) putGroups(f, element, 3);
    putGroups(f, value, 5);
    return finish(f);
}

// Four bytes per meter, level first and then peak marker, in the order of the vector; the frame
// carries no meter count.
Bytes SimSysEx::meterIndication(const std::vector<std::pair<int16_t, int16_t>>& meters)
{
    Bytes f = head(0x10);
    f.insert(f.end(), {kModel, 0x02, 0x03});
    for (const auto& m : meters) {
        putSigned14(f, m.first);
        putSigned14(f, m.second);
    }
    return finish(f);
}

// Each pair takes 16 bytes, 8 for either text, with no count in front.
Bytes SimSysEx::versionResponse(const std::vector<std::pair<std::string, std::string>>& versions)
{
    Bytes f = head(0x10);
    f.insert(f.end(), {kModel, 0x00, 0x70, 0x02, 0x00});
    for (const auto& v : versions) {
        putText(f, v.first, 8);
        putText(f, v.second, 8);
    }
    return finish(f);
}

Bytes SimSysEx::modelNameResponse(const std::string& name)
{
    Bytes f = head(0x10);
    f.insert(f.end(), {kModel, 0x00, 0x70, 0x01, 0x00});
    putText(f, name, 16);
    return finish(f);
}

Bytes SimSysEx::parameterDump(const Bytes& chunkFile)
{
    const Bytes packed = pack(chunkFile.data(), chunkFile.size());
    const size_t count = 7 + packed.size();
    // The count field has two 7-bit groups, so 16383 is the limit. Seven bytes go to the prefix
    // and the id, which leaves 2047 packed groups, or 14329 bytes of chunk file.
    if (count > 0x3FFF) return {};
    Bytes f = head(0x00);
    putGroups(f, static_cast<uint32_t>(count), 2);
    f.push_back(kModel);
    // Marks where the checksum starts: after the model byte.
    const size_t from = f.size();
    f.insert(f.end(), {0x01, 0x01});
    putGroups(f, 1, 5);
    f.insert(f.end(), packed.begin(), packed.end());
    f.push_back(checksum(f.data() + from, f.size() - from));
    return finish(f);
}

Bytes SimSysEx::emptyStatus()
{
    Bytes f = head(0x10);
    f.insert(f.end(), {kModel, 0x00, 0x71});
    return finish(f);
}

// Returns an empty frame when the packed data exceeds its 14-bit length field. 7168 data bytes
// pack into 8192 and give a frame of 8219 bytes. The piece number has 7 bits, so piece 128 goes
// out as 0 again.
Bytes SimSysEx::sampleData(uint8_t pad, uint8_t piece, uint32_t totalSize, const Bytes& data)
{
    const Bytes packed = pack(data.data(), data.size());
    if (packed.size() > 0x3FFF) return {};
    Bytes f = head(0x40);
    // The 15 are the fixed bytes from 01 01 to the total size; the model byte is not counted.
    putGroups(f, static_cast<uint32_t>(packed.size() + 15), 5);
    const size_t from = f.size();
    f.insert(f.end(), {kModel, 0x01, 0x01});
    putGroups(f, 3, 5);
    f.push_back(pad & 0x7F);
    f.push_back(piece & 0x7F);
    putGroups(f, static_cast<uint32_t>(packed.size()), 2);
    putGroups(f, totalSize & 0x0FFFFFFF, 4);
    f.insert(f.end(), packed.begin(), packed.end());
    f.push_back(checksum(f.data() + from, f.size() - from));
    return finish(f);
}

namespace {
// Declared here because parse uses it before its definition; both unnamed blocks are the same
// namespace within this source file.
SimHostFrame parseFrame(const uint8_t* frame, size_t length);
}

// Only update traffic keeps a copy of the whole frame; other kinds leave `raw` empty.
SimHostFrame SimSysEx::parse(const uint8_t* frame, size_t length)
{
    SimHostFrame f = parseFrame(frame, length);
    if (f.kind == SimHostFrame::Kind::UpdateRequest) f.raw.assign(frame, frame + length);
    return f;
}

namespace {
SimHostFrame parseFrame(const uint8_t* frame, size_t length)
{
    // Eight bytes at least, so that the fixed indexes below and the `length - 5` handed to the
    // parsers stay in range.
    if (length < 8 || frame[0] != 0xF0 || frame[length - 1] != 0xF7) return invalid("not a frame");
    // Looks at everything between the first and last byte. The parsers can then take single bytes
    // such as pad, piece or function as 7-bit values.
    for (size_t i = 1; i + 1 < length; ++i)
        if (frame[i] & 0x80) return invalid("status byte inside the frame");
    if (frame[1] != kMaker || frame[3] != kGroup) return invalid("not for this mixer");
    const uint8_t sub = frame[2];
    if ((sub & 0x0F) != 0) return invalid("other device number");
    switch (sub) {
    case 0x00:
        return parseBulk(frame, length);
    case 0x10:
        if (frame[4] != kModel) return invalid("other model");
        // The five bytes left out are F0, maker, sub-status, group and F7.
        return parseParamChange(frame + 4, length - 5);
    case 0x20: {
        uint32_t id = 0;
        if (length != 13 || frame[4] != kModel || frame[5] != 0x01 || frame[6] != 0x01 ||
            !getGroups(frame + 7, 5, id) || id != 1)
            return invalid("unknown dump request");
        SimHostFrame f;
        f.kind = SimHostFrame::Kind::DumpRequest;
        return f;
    }
    case 0x30:
        if (frame[4] != kModel) return invalid("other model");
        return parseRequest(frame + 4, length - 5);
    case 0x40:
        return parseExtended(frame, length);
    default:
        return invalid("unknown frame kind");
    }
}
} // namespace

// Seven data bytes become eight: their low seven bits, then a byte collecting the top bits. The
// last group is filled with zeros and the true length is not recorded, so unpacking can give up to
// six extra zeros at the end.
Bytes SimSysEx::pack(const uint8_t* data, size_t size)
{
    Bytes out;
    out.reserve((size + 6) / 7 * 8);
    for (size_t at = 0; at < size; at += 7) {
        uint8_t collector = 0;
        for (size_t k = 0; k < 7; ++k) {
            const uint8_t d = at + k < size ? data[at + k] : 0;
            out.push_back(d & 0x7F);
            // The first byte's top bit goes to 0x40 and the seventh's to 0x01. Data 80 01 packs to
            // 00 01 00 00 00 00 00 40.
            if (d & 0x80) collector |= static_cast<uint8_t>(0x40 >> k);
        }
        out.push_back(collector);
    }
    return out;
}

// Puts each top bit back from the group's eighth byte. No bytes at all count as whole groups and
// give an empty result and true.
bool SimSysEx::unpack(const uint8_t* packed, size_t length, Bytes& out)
{
    out.clear();
    if (length % 8 != 0) return false;
    out.reserve(length / 8 * 7);
    for (size_t at = 0; at < length; at += 8) {
        const uint8_t collector = packed[at + 7];
        for (size_t k = 0; k < 7; ++k)
            out.push_back(static_cast<uint8_t>(packed[at + k] | ((collector & (0x40 >> k)) ? 0x80 : 0)));
    }
    return true;
}

// Chosen so that the low seven bits of the sum of bytes and checksum are zero: 01 01 sums to 2 and
// gives 7E. A sum that is already a multiple of 128 gives 0, thanks to the last mask.
uint8_t SimSysEx::checksum(const uint8_t* bytes, size_t length)
{
    uint8_t s = 0;
    for (size_t i = 0; i < length; ++i) s = static_cast<uint8_t>(s + bytes[i]);
    return static_cast<uint8_t>((0x80 - (s & 0x7F)) & 0x7F);
}

void SimSysEx::appendGroups(Bytes& out, uint32_t value, int count)
{
    putGroups(out, value, count);
}

bool SimSysEx::readGroups(const uint8_t* in, int count, uint32_t& value)
{
    return getGroups(in, count, value);
}

} // namespace TK46Sim
