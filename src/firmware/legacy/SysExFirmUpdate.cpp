/*
 * Translates between the library's commands and the mixer's system-exclusive frames. Going out, a
 * convertToSysEx() method has buildCommandFrame() make the frame, logs it and passes it to the
 * sink. Coming in, SysExTranslator_FirmUpdate::read() picks the short or the bulk parser from the
 * header, and that parser notifies the sink with a command number and the untouched frame;
 * readAnswer() then takes the fields out of such a frame. Bytes between F0 and F7 must stay below
 * 0x80, which is why numbers are split into 7-bit groups and binary data is packed. The only state
 * is the sink pointer in each parser.
 */
#include "firmware/legacy/SysExFirmUpdate.h"

#include "firmware/legacy/LegacyLog.h"

#include "mixer/protocol/TK46Protocol.h"

#include <cstring>

namespace FirmUpdate {

namespace {

constexpr uint8_t kMaker = TK46::Protocol::kMakerId;
constexpr uint8_t kModel = 0x14;

QByteArray shortFrame(uint8_t status, const QByteArray& body)
{
    // Seven header bytes come before the body and F7 after it, so the body's first byte, the
    // command code, is at index 7, where convertFromSysEx() looks for it. Status 0x30 marks a
    // request and 0x10 a parameter change.
    QByteArray f;
    f.reserve(body.size() + 8);
    for (uint8_t b : {uint8_t(0xF0), kMaker, status, uint8_t(0x3E), kModel, uint8_t(0x00), uint8_t(0x70)})
        f.append(static_cast<char>(b));
    f.append(body);
    f.append(static_cast<char>(0xF7));
    return f;
}

QByteArray bulkFrameOf(const QByteArray& payload)
{
    // The count is sent as two 7-bit groups, high first: a payload of 300 bytes gives 302, sent as
    // 02 2E. Two groups hold at most 16383, so a payload must not exceed 16381 bytes.
    const int count = static_cast<int>(payload.size()) + 2;
    QByteArray f;
    f.reserve(payload.size() + 12);
    for (uint8_t b : {uint8_t(0xF0), kMaker, uint8_t(0x00), uint8_t(0x3E), uint8_t((count >> 7) & 0x7F),
                      uint8_t(count & 0x7F), kModel, uint8_t(0x00), uint8_t(0x70)})
        f.append(static_cast<char>(b));
    f.append(payload);
    const auto* bytes = reinterpret_cast<const uint8_t*>(f.constData());
    // The sum starts after the model byte and ends with the payload. For a payload of just 01 it
    // covers 00 70 01, which is 0x71, and the checksum is 0x0F.
    f.append(static_cast<char>(calcCheckSum(bytes, static_cast<int>(f.size()), 7, static_cast<int>(f.size()) - 1)));
    f.append(static_cast<char>(0xF7));
    return f;
}

QByteArray bytesOf(std::initializer_list<uint8_t> list)
{
    QByteArray b;
    for (uint8_t v : list) b.append(static_cast<char>(v));
    return b;
}

bool packInto(QByteArray& out, const QByteArray& in)
{
    // Packed into a separate array because convertTo7bit() clears its output, which would wipe the
    // code already in the body. On failure the body is left as it was.
    QByteArray packed;
    if (!convertTo7bit(reinterpret_cast<const uint8_t*>(in.constData()), static_cast<int>(in.size()), packed))
        return false;
    out.append(packed);
    return true;
}

} // namespace

QByteArray makeBulkDump(const QByteArray& payload)
{
    return bulkFrameOf(payload);
}

bool convertTo7bit(const uint8_t* in, int length, QByteArray& out)
{
    out.clear();
    if (!in || length <= 0) return false;
    // Rounds up to whole groups: 10 bytes make two groups, so 16 bytes.
    out.reserve((length + 6) / 7 * 8);
    for (int at = 0; at < length; at += 7) {
        uint8_t top = 0;
        for (int i = 0; i < 7; ++i) {
            const uint8_t b = at + i < length ? in[at + i] : 0;
            out.append(static_cast<char>(b & 0x7F));
            // The bytes 80 01 FF become 00 01 7F, four zeros of padding and a last byte of 0x50,
            // made of 0x40 for the first byte and 0x10 for the third. The padding looks like real
            // zeros, so the length has to be known by other means.
            if (b & 0x80) top = static_cast<uint8_t>(top | (0x40 >> i));
        }
        out.append(static_cast<char>(top));
    }
    return true;
}

uint8_t calcCheckSum(const uint8_t* frame, int length, int first, int last)
{
    if (!frame || first < 0 || last < first || last >= length) return 0;
    uint8_t sum = 0;
    for (int i = first; i <= last; ++i) sum = static_cast<uint8_t>(sum + frame[i]);
    // Adding the result to the sum gives a multiple of 128. The 8-bit wrap of the sum does no
    // harm, since 256 is itself a multiple of 128.
    return static_cast<uint8_t>(-sum) & 0x7F;
}

void translateUint8(QByteArray& out, uint8_t value)
{
    // Two groups, high first: 200 becomes 01 48. getUint8() reverses this.
    out.append(static_cast<char>(value >> 7));
    out.append(static_cast<char>(value & 0x7F));
}

void translateUint16_FirmUpdate(QByteArray& out, uint16_t value)
{
    // Sixteen bits split as 2 + 7 + 7: 40000 becomes 02 38 40.
    out.append(static_cast<char>((value >> 14) & 0x03));
    out.append(static_cast<char>((value >> 7) & 0x7F));
    out.append(static_cast<char>(value & 0x7F));
}

void translateUint32_FirmUpdate(QByteArray& out, uint32_t value)
{
    // Thirty-two bits split as 4 + 7 + 7 + 7 + 7: 65536 becomes 00 00 04 00 00.
    out.append(static_cast<char>((value >> 28) & 0x0F));
    out.append(static_cast<char>((value >> 21) & 0x7F));
    out.append(static_cast<char>((value >> 14) & 0x7F));
    out.append(static_cast<char>((value >> 7) & 0x7F));
    out.append(static_cast<char>(value & 0x7F));
}

namespace {
bool getGroups(const uint8_t*& p, int& remaining, int groups, uint32_t& value)
{
    // Checked before anything is written, so on failure the pointer, the remaining count and the
    // value all stay as they were.
    if (!p || remaining < groups) return false;
    uint32_t v = 0;
    // Highest group first: 02 38 40 gives 40000. Five groups hold 35 bits, so the top three of
    // them are shifted out of the 32-bit result.
    for (int i = 0; i < groups; ++i) v = v << 7 | (p[i] & 0x7F);
    value = v;
    p += groups;
    remaining -= groups;
    return true;
}
} // namespace

bool getUint8(const uint8_t*& p, int& remaining, uint8_t& value)
{
    uint32_t v = 0;
    if (!getGroups(p, remaining, 2, v)) return false;
    value = static_cast<uint8_t>(v);
    return true;
}

bool getUint16_FirmUpdate(const uint8_t*& p, int& remaining, uint16_t& value)
{
    uint32_t v = 0;
    if (!getGroups(p, remaining, 3, v)) return false;
    value = static_cast<uint16_t>(v);
    return true;
}

bool getUint32_FirmUpdate(const uint8_t*& p, int& remaining, uint32_t& value)
{
    return getGroups(p, remaining, 5, value);
}

int strLength(const char* text, int max)
{
    if (!text || max <= 0) return 0;
    // Text that fills its whole field has no terminating zero, so the search must stop at max.
    return static_cast<int>(strnlen(text, static_cast<size_t>(max)));
}

int32_t toInt32(const uint8_t* p)
{
    int32_t v = 0;
    // Copied rather than cast because p may be unaligned. The caller must make sure that four
    // bytes are there.
    std::memcpy(&v, p, sizeof(v));
    return v;
}

int16_t toInt16(const uint8_t* p)
{
    int16_t v = 0;
    std::memcpy(&v, p, sizeof(v));
    return v;
}

int8_t toInt8(const uint8_t* p)
{
    return static_cast<int8_t>(*p);
}

namespace {
void debugFrame(const char* direction, const uint8_t* frame, int length)
{
    // The level is tested first so that no hex text is built while debug logging is off. An empty
    // frame from a failed build is skipped here too.
    if (!frame || length <= 0 || !lcFirmUpdate().isDebugEnabled()) return;
    qCDebug(lcFirmUpdate).noquote()
        << direction << QByteArray(reinterpret_cast<const char*>(frame), length).toHex(' ');
}
} // namespace

void debugSysExOutput(const uint8_t* frame, int length)
{
    debugFrame("out", frame, length);
}

void debugSysExInput(const uint8_t* frame, int length)
{
    debugFrame("in", frame, length);
}

QByteArray buildCommandFrame(int command, const CommandData& d)
{
    QByteArray body;
    switch (command) {
    // The first body byte is the command code. Enter update mode and reboot share 0x0A and differ
    // only in the byte after it.
    case CmdFirmwareVersion: return shortFrame(0x30, bytesOf({0x02}));
    case CmdEnterUpdateMode: return shortFrame(0x30, bytesOf({0x0A, 0x01}));
    case CmdModelName: return shortFrame(0x30, bytesOf({0x01}));
    case CmdReboot: return shortFrame(0x30, bytesOf({0x0A, 0x02}));
    // The body is the code, three bytes of sector, five of size and two of checksum, so the frame
    // is 19 bytes long.
    case CmdSetTargetSector:
        body = bytesOf({0x03});
        translateUint16_FirmUpdate(body, d.sector);
        translateUint32_FirmUpdate(body, d.size);
        translateUint8(body, d.checksum);
        return shortFrame(0x30, body);
    case CmdEraseAndProgram:
    case CmdErase:
    case CmdProgram:
        // The same three codes come back in the answers, where convertFromSysEx() maps them to
        // these commands again.
        body = bytesOf({uint8_t(command == CmdEraseAndProgram ? 0x07 : command == CmdErase ? 0x05 : 0x06)});
        translateUint16_FirmUpdate(body, d.sector);
        return shortFrame(0x30, body);
    case CmdChecksum:
        // Sent with code 0x08, while the answer comes back under code 9.
        body = bytesOf({0x08, 0x00});
        translateUint8(body, d.checksum);
        return shortFrame(0x10, body);
    case CmdMetadata:
        body = bytesOf({0x01});
        if (!packInto(body, d.bytes)) return {};
        return makeBulkDump(body);
    case CmdUpdateData:
        body = bytesOf({0x05});
        // The packet number is already in 7-bit groups, so it goes in front of the packed bytes
        // and is not packed with them.
        translateUint16_FirmUpdate(body, d.packet);
        if (!packInto(body, d.bytes)) return {};
        return makeBulkDump(body);
    case CmdAllMetadata:
        body = bytesOf({0x03});
        if (d.headers.isEmpty()) return {};
        // Each header is packed on its own, so each starts on a new group of eight; a 10-byte
        // header takes 16 bytes. One empty header makes the whole frame empty.
        for (const QByteArray& h : d.headers)
            if (!packInto(body, h)) return {};
        return makeBulkDump(body);
    default: return {};
    }
}

bool ParameterChange_FirmUpdate::convertToSysEx(int command, const CommandData& data)
{
    // This method and the one in BulkDump_FirmUpdate share out the commands without overlap.
    // CmdSearchPort and CmdSectorStatus are taken by neither, as they have no frame to send.
    switch (command) {
    case CmdFirmwareVersion:
    case CmdEnterUpdateMode:
    case CmdModelName:
    case CmdSetTargetSector:
    case CmdEraseAndProgram:
    case CmdChecksum:
    case CmdReboot:
    case CmdErase:
    case CmdProgram: {
        const QByteArray f = buildCommandFrame(command, data);
        debugSysExOutput(reinterpret_cast<const uint8_t*>(f.constData()), static_cast<int>(f.size()));
        return !f.isEmpty() && m_sink && m_sink->output(f);
    }
    default: return false;
    }
}

bool ParameterChange_FirmUpdate::checkHeader(const uint8_t* frame, int length, bool* isRequest)
{
    // Eight bytes are the least that lets convertFromSysEx() read the code at index 7.
    if (!frame || length < 8) return false;
    // Only the high half of the status byte counts: 1 is a parameter change, 3 a request. The
    // maker byte is not tested here; read() does that first.
    const int status = frame[2] >> 4;
    if ((status != 1 && status != 3) || frame[3] != 0x3E || frame[4] != kModel) return false;
    if (isRequest) *isRequest = status == 3;
    return true;
}

bool ParameterChange_FirmUpdate::convertFromSysEx(const uint8_t* frame, int length)
{
    if (!checkHeader(frame, length, nullptr)) return false;
    int command = 0;
    switch (frame[7]) {
    case 1: command = CmdModelName; break;
    case 2: command = CmdFirmwareVersion; break;
    case 3: command = CmdSetTargetSector; break;
    case 4: command = CmdSectorStatus; break;
    case 5: command = CmdErase; break;
    case 6: command = CmdProgram; break;
    case 7: command = CmdEraseAndProgram; break;
    case 9: command = CmdChecksum; break;
    // Reboot uses this code as well, so any answer with it is reported as CmdEnterUpdateMode.
    case 10: command = CmdEnterUpdateMode; break;
    default: return false;
    }
    // The sink gets a pointer into the caller's buffer. The receive thread frees that buffer after
    // read() returns, so a sink that needs the frame later must copy it.
    if (m_sink) m_sink->notify(command, frame, length);
    return true;
}

bool BulkDump_FirmUpdate::convertToSysEx(int command, const CommandData& data)
{
    if (command != CmdMetadata && command != CmdUpdateData && command != CmdAllMetadata) return false;
    const QByteArray f = buildCommandFrame(command, data);
    debugSysExOutput(reinterpret_cast<const uint8_t*>(f.constData()), static_cast<int>(f.size()));
    return !f.isEmpty() && m_sink && m_sink->output(f);
}

bool BulkDump_FirmUpdate::convertFromSysEx(const uint8_t* frame, int length)
{
    // Ten bytes cover index 9, the furthest position of the code in the two layouts below.
    if (!frame || length < 10 || frame[3] != 0x3E) return false;
    int codeAt = 0;
    // Status 00 to 0F has two count bytes before the model byte, which puts the code at 9; status
    // 20 to 2F has none, which puts it at 7.
    if (frame[2] <= 0x0F) {
        if (frame[6] != kModel || frame[7] != 0x00 || frame[8] != 0x70) return false;
        codeAt = 9;
    } else if (frame[2] >= 0x20 && frame[2] <= 0x2F) {
        if (frame[4] != kModel || frame[5] != 0x00 || frame[6] != 0x70) return false;
        codeAt = 7;
    } else {
        return false;
    }
    int command = 0;
    // Each answer code is one above the code of its request: 01 is answered by 02, 03 by 04 and 05
    // by 06.
    switch (frame[codeAt]) {
    case 0x02: command = CmdMetadata; break;
    case 0x04: command = CmdAllMetadata; break;
    case 0x06: command = CmdUpdateData; break;
    default: return false;
    }
    if (m_sink) m_sink->notify(command, frame, length);
    return true;
}

bool SysExTranslator_FirmUpdate::read(const uint8_t* frame, int length)
{
    if (!frame || length < 2 || frame[0] != 0xF0 || frame[1] != kMaker) return false;
    debugSysExInput(frame, length);
    // The short form has status 1x or 3x and the bulk form 0x or 2x, so no frame fits both. A
    // short frame with an unknown code is refused and not tried as bulk.
    if (ParameterChange_FirmUpdate::checkHeader(frame, length, nullptr)) return m_param.convertFromSysEx(frame, length);
    return m_bulk.convertFromSysEx(frame, length);
}

Answer readAnswer(int command, const uint8_t* f, int length)
{
    Answer a;
    // The length each command's answer has (0: any), and the bytes its fields need.
    int expected = 0, needed = 0, resultAt = 8;
    switch (command) {
    case CmdFirmwareVersion: needed = 10; break;
    // Lengths include the closing F7. Here 9 bytes or fewer are dropped, 10 or 12 count as failed,
    // and only 11 are read.
    case CmdEnterUpdateMode: expected = 11; needed = 10; resultAt = 9; break;
    case CmdModelName: expected = 26; needed = 9; break;
    case CmdMetadata: needed = 12; resultAt = 10; break;
    case CmdSetTargetSector: expected = 13; needed = 12; break;
    case CmdUpdateData: needed = 14; resultAt = 10; break;
    case CmdSectorStatus: expected = 20; needed = 19; break;
    case CmdEraseAndProgram:
    case CmdErase:
    case CmdProgram: expected = 13; needed = 12; break;
    case CmdChecksum: expected = 10; needed = 9; break;
    case CmdAllMetadata: needed = 11; resultAt = 10; break;
    // Commands without a readable answer, such as CmdReboot, end up here.
    default: a.dropped = true; return a;
    }
    if (!f || length < needed) {
        a.dropped = true;
        return a;
    }
    if (expected != 0 && length != expected) {
        a.result = kResultFailed;
        return a;
    }
    a.result = f[resultAt];
    const uint8_t* p = nullptr;
    int remaining = 0;
    switch (command) {
    case CmdFirmwareVersion:
        // Each entry is two texts of 8 characters, and the last byte is left out as the closing
        // F7. A frame of 42 bytes gives entries at 9 and 25.
        for (int at = 9; at + 16 <= length - 1; at += 16) {
            const char* c = reinterpret_cast<const char*>(f + at);
            a.versions.append({QString::fromLatin1(c, strLength(c, 8)), QString::fromLatin1(c + 8, strLength(c + 8, 8))});
        }
        break;
    case CmdModelName: {
        // The exact length of 26 was checked above, which leaves 16 characters between index 9 and
        // the F7.
        const char* c = reinterpret_cast<const char*>(f + 9);
        a.modelName = QString::fromLatin1(c, strLength(c, 16));
        break;
    }
    case CmdMetadata: a.extra = f[11]; break;
    case CmdUpdateData:
        p = f + 11, remaining = length - 11;
        // The result can be ignored: needed is 14, which covers the three bytes from index 11.
        getUint16_FirmUpdate(p, remaining, a.packet);
        break;
    case CmdSectorStatus:
        // Sector, 32-bit value and 8-bit value take 3 + 5 + 2 bytes from index 9, which is the 19
        // in needed. They must be read in this order, as each call moves p on.
        p = f + 9, remaining = length - 9;
        getUint16_FirmUpdate(p, remaining, a.sector);
        getUint32_FirmUpdate(p, remaining, a.value32);
        getUint8(p, remaining, a.value8);
        break;
    case CmdSetTargetSector:
    case CmdEraseAndProgram:
    case CmdErase:
    case CmdProgram:
        p = f + 9, remaining = length - 9;
        getUint16_FirmUpdate(p, remaining, a.sector);
        break;
    default: break;
    }
    return a;
}

} // namespace FirmUpdate
