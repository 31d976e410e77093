/*
 * Converts between typed mixer messages and MIDI System Exclusive frames. Going out, encode calls
 * message2SysEx, which picks a builder by message type; the builder works out the frame length,
 * fills a FrameWriter and hands its buffer over. Coming in, cutFrames takes complete frames out of
 * the receive buffer, and sysEx2Message checks the header and calls the parser for the sub-status.
 * Numbers and data blocks are spread over 7-bit bytes, because bytes with the top bit set are
 * reserved for marking frames. Unfinished frames stay in the caller's buffer for the next call.
 */
#include "mixer/protocol/TK46MessageTranslator.h"

#include <cstring>
#include <memory>
#include <new>

#include "platform/RAssert.h"

namespace TK46 {

using namespace Protocol;
using Pexa::Communication::AbstractMessage;

namespace {

using T = TK46MessageTranslator;

// A frame being written into a buffer allocated without throwing.
class FrameWriter {
public:
    // Frees the buffer when a builder leaves before finish; after finish m_buf is null and nothing
    // is deleted.
    ~FrameWriter() { delete[] m_buf; }

    // Call once, before anything is written. When it fails the builder has to return at once.
    bool allocate(uint32_t length)
    {
        m_buf = new (std::nothrow) uint8_t[length];
        m_len = length;
        return m_buf != nullptr;
    }
    uint8_t* at() { return m_buf + m_pos; }
    uint32_t pos() const { return m_pos; }
    // Has no bounds check: the length given to allocate must cover every byte, including checksum
    // and end byte.
    void put(uint8_t b) { m_buf[m_pos++] = b; }
    // Writes the four bytes that open a frame. The model byte is left to the builders because
    // dumps put their count in front of it.
    void start(uint8_t subStatus)
    {
        put(kSysExStart);
        put(kMakerId);
        put(subStatus);
        put(kGroupId);
    }
    void g8(uint8_t v)
    {
        T::encodeNibbleData8(at(), v);
        m_pos += 2;
    }
    // High 7 bits first, so 300 becomes 02 2C. Bits above the fourteenth are lost, which is why
    // the dump builders check the range beforehand.
    void c14(uint32_t v)
    {
        put(static_cast<uint8_t>((v >> 7) & 0x7F));
        put(static_cast<uint8_t>(v & 0x7F));
    }
    void g16(uint16_t v)
    {
        T::encodeNibbleData16(at(), v);
        m_pos += 3;
    }
    void g28(uint32_t v)
    {
        // Shifts of 21, 14, 7 and 0 give four bytes, highest bits first; the top 4 bits of v do
        // not travel.
        for (int shift = 21; shift >= 0; shift -= 7) put(static_cast<uint8_t>((v >> shift) & 0x7F));
    }
    void g32(uint32_t v)
    {
        T::encodeNibbleData32(at(), v);
        m_pos += 5;
    }
    void packed(const uint8_t* data, uint32_t size)
    {
        uint32_t length = 0;
        uint32_t sum = 0;
        // Empty data may come with a null pointer, which encodeNibbleDataBlock refuses; skipping
        // the call leaves length at 0. The sum goes unused, as checksum() adds up the bytes
        // already written.
        if (size != 0) T::encodeNibbleDataBlock(data, size, at(), length, sum);
        m_pos += length;
    }
    // Checksum over the frame bytes from `from` up to the current position.
    void checksum(uint32_t from) { put(T::calcCheckSum(m_buf + from, m_pos - from)); }

    // Hands the buffer to the caller, who must delete[] it. frame and length are set nowhere else,
    // so after a failure they keep the caller's values.
    int32_t finish(uint8_t*& frame, uint32_t& length)
    {
        put(kSysExEnd);
        // Catches a builder whose writes and computed length disagree. A new field means raising
        // the number given to allocate and, in a dump, the count as well.
        R_ASSERT(m_pos == m_len, "frame length does not match its layout");
        frame = m_buf;
        length = m_len;
        m_buf = nullptr;
        return kOk;
    }

private:
    uint8_t* m_buf = nullptr;
    uint32_t m_len = 0;
    uint32_t m_pos = 0;
};

// Short frames: sub-status, model byte, then fixed bytes.
int32_t createFixed(uint8_t subStatus, std::initializer_list<uint8_t> body, uint8_t*& frame, uint32_t& length)
{
    FrameWriter w;
    // Four opening bytes, the model byte and the end byte make 6, so a body of three bytes gives a
    // frame of 9.
    if (!w.allocate(static_cast<uint32_t>(6 + body.size()))) return kOutOfMemory;
    w.start(subStatus);
    w.put(kModelId);
    for (uint8_t b : body) w.put(b);
    return w.finish(frame, length);
}

int32_t createSyncRequest(uint8_t*& frame, uint32_t& length)
{
    FrameWriter w;
    if (!w.allocate(13)) return kOutOfMemory;
    w.start(kDumpRequest);
    w.put(kModelId);
    w.put(0x01);
    w.put(0x01);
    w.g32(kParameterSetDataId);
    return w.finish(frame, length);
}

// Writes the 22-byte form with an element index even when that index is 0. The receiving side also
// takes a 19-byte form without it.
int32_t createUpdateParameterRequest(const TK46WriteParamMessage& m, uint8_t*& frame, uint32_t& length)
{
    FrameWriter w;
    if (!w.allocate(22)) return kOutOfMemory;
    w.start(kParameterChange);
    w.put(kModelId);
    w.put(0x01);
    w.put(0x01);
    w.g16(static_cast<uint16_t>(m.itemNumber));
    w.g16(static_cast<uint16_t>(m.channel));
    w.g16(static_cast<uint16_t>(m.elementIndex));
    w.g32(m.value);
    return w.finish(frame, length);
}

int32_t createTxMeterDataControlRequest(const TK46TxMeterDataControlMessage& m, uint8_t*& frame,
                                        uint32_t& length)
{
    // Meter readings arrive under the same address, 02 03. The switch is sent as 0x7F for on and
    // 0x00 for off.
    return createFixed(kParameterRequest, {0x02, 0x03, m.rate, static_cast<uint8_t>(m.on ? 0x7F : 0x00)},
                       frame, length);
}

int32_t createActiveSenseIncation(const TK46ActiveSenseNotificationMessage& m, uint8_t*& frame,
                                  uint32_t& length)
{
    return createFixed(kParameterChange, {0x00, 0x04, m.value}, frame, length);
}

// A bulk dump carries its count in 14 bits; a longer body would put bytes of 0x80 and
// above (possibly the end byte) inside the frame, so it is refused.
bool fitsCount14(uint64_t count) { return count <= kMaxCount14; }

int32_t createUpdateParametersRequest(const TK46WriteParamsMessage& m, uint8_t*& frame, uint32_t& length)
{
    // A null pointer with a size is what a failed allocation leaves behind. Size 0 is valid and
    // gives a dump without data.
    if (m.size != 0 && !m.data) return kFailure;
    const uint64_t p = T::packedLength(m.size);
    if (!fitsCount14(p + 7)) return kUnsupported;
    FrameWriter w;
    if (!w.allocate(static_cast<uint32_t>(16 + p))) return kOutOfMemory;
    w.start(kBulkDump);
    // Counts the 2 address bytes, the 5 id bytes and the packed data, but not the checksum, so it
    // equals the frame length less 9, which parseBulkdump tests on receipt. For 7 data bytes p is
    // 8, the count 15 and the frame 24 bytes.
    w.c14(static_cast<uint32_t>(p + 7));
    w.put(kModelId);
    // The checksum span begins after the model byte; receiveSyncResponse sums the same span from f
    // + 7.
    const uint32_t covered = w.pos();
    w.put(0x01);
    w.put(0x01);
    w.g32(m.chunkId);
    w.packed(m.data.get(), m.size);
    w.checksum(covered);
    return w.finish(frame, length);
}

int32_t createStartDownloadSample(const TK46DownloadSampleDataRequestMessage& m, uint8_t*& frame,
                                  uint32_t& length)
{
    return createFixed(kParameterRequest, {0x03, 0x01, m.pad}, frame, length);
}

int32_t createSendSampleData(const TK46SampleDataMessage& m, uint8_t*& frame, uint32_t& length)
{
    if (m.size != 0 && !m.data) return kFailure;
    const uint64_t p = T::packedLength(m.size);
    if (!fitsCount14(p)) return kUnsupported;
    FrameWriter w;
    if (!w.allocate(static_cast<uint32_t>(27 + p))) return kOutOfMemory;
    w.start(kExtendedBulkDump);
    // The 15 fixed bytes are those after the model byte: 2 address, 5 id, pad, piece index, 2 for
    // the packed length and 4 for the total size. For 7 data bytes p is 8, the count 23 and the
    // frame 35 bytes.
    w.g32(static_cast<uint32_t>(p + 15));
    // Taken before the model byte is written, because the checksum of this frame kind covers that
    // byte too. receiveAudioSample sums from f + 9 to match.
    const uint32_t covered = w.pos();
    w.put(kModelId);
    w.put(0x01);
    w.put(0x01);
    w.g32(kSampleDataId);
    w.put(m.pad);
    w.put(m.pieceIndex);
    w.c14(static_cast<uint32_t>(p));
    w.g28(m.totalSize);
    w.packed(m.data.get(), m.size);
    w.checksum(covered);
    return w.finish(frame, length);
}

int32_t createSetTargetSectorRequest(const TK46SetTargetSectorRequestMessage& m, uint8_t*& frame,
                                     uint32_t& length)
{
    FrameWriter w;
    if (!w.allocate(19)) return kOutOfMemory;
    w.start(kParameterRequest);
    w.put(kModelId);
    w.put(0x00);
    w.put(0x70);
    w.put(0x03);
    w.g16(m.sectorNumber);
    w.g32(m.sectorSize);
    w.g8(m.sectorChecksum);
    return w.finish(frame, length);
}

// Common frame of the get, erase, program and erase-and-program requests, which differ only in the
// function number.
int32_t createSectorRequest(uint8_t function, uint16_t sector, uint8_t*& frame, uint32_t& length)
{
    FrameWriter w;
    if (!w.allocate(12)) return kOutOfMemory;
    w.start(kParameterRequest);
    w.put(kModelId);
    w.put(0x00);
    w.put(0x70);
    w.put(function);
    w.g16(sector);
    return w.finish(frame, length);
}

int32_t createUpdateDataRequest(const TK46UpdateDataRequestMessage& m, uint8_t*& frame, uint32_t& length)
{
    if (m.size != 0 && !m.data) return kFailure;
    const uint64_t p = T::packedLength(m.size);
    if (!fitsCount14(p + 6)) return kUnsupported;
    FrameWriter w;
    if (!w.allocate(static_cast<uint32_t>(15 + p))) return kOutOfMemory;
    w.start(kBulkDump);
    // The 6 fixed bytes are the address, the function number and the three bytes of the packet
    // index.
    w.c14(static_cast<uint32_t>(p + 6));
    w.put(kModelId);
    const uint32_t covered = w.pos();
    w.put(0x00);
    w.put(0x70);
    w.put(0x05);
    w.g16(m.packetIndex);
    w.packed(m.data.get(), m.size);
    w.checksum(covered);
    return w.finish(frame, length);
}

int32_t createMetadata(uint8_t function, const std::vector<uint8_t>& data, uint8_t*& frame, uint32_t& length)
{
    const uint64_t p = T::packedLength(data.size());
    // 14329 data bytes fill 2047 groups and give a count of 16379. One byte more starts another
    // group and gives 16387, which is refused.
    if (!fitsCount14(p + 3)) return kUnsupported;
    FrameWriter w;
    if (!w.allocate(static_cast<uint32_t>(12 + p))) return kOutOfMemory;
    w.start(kBulkDump);
    w.c14(static_cast<uint32_t>(p + 3));
    w.put(kModelId);
    const uint32_t covered = w.pos();
    w.put(0x00);
    w.put(0x70);
    w.put(function);
    // The cast cannot truncate: the check above has bounded the packed length, which is never
    // shorter than the data.
    w.packed(data.data(), static_cast<uint32_t>(data.size()));
    w.checksum(covered);
    return w.finish(frame, length);
}

int32_t createMetadataRequest(const TK46MetadataRequestMessage& m, uint8_t*& frame, uint32_t& length)
{
    return createMetadata(0x01, m.data, frame, length);
}

int32_t createComplexMetadataRequest(const TK46ComplexMetadataRequestMessage& m, uint8_t*& frame,
                                     uint32_t& length)
{
    // Tighter than the check in createMetadata, since it limits the whole frame. 14322 data bytes
    // pack to 16368 and give a frame of 16380; one more group would give 16388.
    if (12 + T::packedLength(m.data.size()) >= 16384) return kUnsupported;
    return createMetadata(0x03, m.data, frame, length);
}

int32_t createNotifyChecksumRequest(const TK46NotifyChecksumRequestMessage& m, uint8_t*& frame,
                                    uint32_t& length)
{
    FrameWriter w;
    if (!w.allocate(12)) return kOutOfMemory;
    w.start(kParameterChange);
    w.put(kModelId);
    w.put(0x00);
    w.put(0x70);
    w.put(0x08);
    w.put(m.firstByte);
    w.g8(m.checksum);
    return w.finish(frame, length);
}

// Calls the builder with the message as its class, or fails when the class is not the one
// its type names.
template <class M, class Builder>
int32_t build(const TK46Message& message, Builder builder, uint8_t*& frame, uint32_t& length)
{
    const M* m = dynamic_cast<const M*>(&message);
    if (m == nullptr) return kFailure;
    return builder(*m, frame, length);
}

// For messages whose frame carries none of their fields: the cast only confirms the class.
template <class M>
int32_t buildFixed(const TK46Message& message, uint8_t subStatus, std::initializer_list<uint8_t> body,
                   uint8_t*& frame, uint32_t& length)
{
    if (dynamic_cast<const M*>(&message) == nullptr) return kFailure;
    return createFixed(subStatus, body, frame, length);
}

template <class M>
int32_t buildSector(const TK46Message& message, uint8_t function, uint8_t*& frame, uint32_t& length)
{
    const M* m = dynamic_cast<const M*>(&message);
    if (m == nullptr) return kFailure;
    return createSectorRequest(function, m->sectorNumber, frame, length);
}

// ---- Receiving ----

// Reads byte i of a payload of n bytes; bytes beyond it read as zero.
inline uint8_t byteAt(const uint8_t* p, uint32_t n, uint32_t i) { return i < n ? p[i] : 0; }

// Text of at most `max` characters ending at its first zero byte, read within the payload.
std::string textAt(const uint8_t* p, uint32_t n, uint32_t from, uint32_t max)
{
    std::string s;
    // A text that fills its field has no zero byte and ends at max. Past the payload byteAt gives
    // zero, which ends the text as well.
    for (uint32_t i = 0; i < max; ++i) {
        const uint8_t c = byteAt(p, n, from + i);
        if (c == 0) break;
        s.push_back(static_cast<char>(c));
    }
    return s;
}

int16_t signed14(const uint8_t* in)
{
    int v = ((in[0] & 0x7F) << 7) | (in[1] & 0x7F);
    // Bit 13 is the sign of a 14-bit two's-complement number. 7F 7F reads as 16383 and becomes -1;
    // 40 00 becomes -8192, the lowest value.
    if (v & 0x2000) v -= 0x4000;
    return static_cast<int16_t>(v);
}

uint16_t g16At(const uint8_t* in)
{
    uint16_t v = 0;
    T::decodeNibbleData16(in, v);
    return v;
}

uint32_t g32At(const uint8_t* in)
{
    uint32_t v = 0;
    T::decodeNibbleData32(in, v);
    return v;
}

uint8_t g8At(const uint8_t* in)
{
    uint8_t v = 0;
    T::decodeNibbleData8(in, v);
    return v;
}

// Forwards its arguments so that owned bytes and vectors are moved into the message, not copied.
// When the object cannot be allocated, message is null and the code tells why.
template <class M, class... Args>
int32_t make(TK46Message*& message, Args&&... args)
{
    message = new (std::nothrow) M(std::forward<Args>(args)...);
    return message != nullptr ? kOk : kOutOfMemory;
}

// Unpacks the data of a dump and checks its checksum. `sum` holds the covered bytes before
// the packed data.
int32_t unpackChecked(const uint8_t* packed, uint32_t length, uint8_t sum, uint8_t checksum, OwnedBytes& data,
                      uint32_t& size)
{
    uint8_t* raw = nullptr;
    if (T::decodeNibbleDataBlock(packed, length, raw, size, sum) != kOk) return kShortOrForeign;
    data.reset(raw);
    // Covered bytes plus checksum must add up to a multiple of 128: a sum of 200 leaves 72, so the
    // checksum has to be 56. The running sum fits its byte because the two parts added are at most
    // 127 each.
    if (static_cast<uint8_t>(-sum & 0x7F) != checksum) {
        data.reset();
        return kChecksumMismatch;
    }
    return kOk;
}

// Sums the covered bytes that precede the packed data, cut to 7 bits so that unpackChecked can add
// the block's own sum without overflow.
uint8_t sum7(const uint8_t* bytes, uint32_t n)
{
    uint32_t s = 0;
    for (uint32_t i = 0; i < n; ++i) s += bytes[i];
    return static_cast<uint8_t>(s & 0x7F);
}

int32_t receiveSyncResponse(const uint8_t* f, uint32_t len, TK46Message*& message)
{
    OwnedBytes data;
    uint32_t size = 0;
    // Address and id occupy f[7] to f[13], the packed data starts at 14, and checksum and end byte
    // close the frame: hence 7 summed bytes and len - 16.
    const int32_t r = unpackChecked(f + 14, len - 16, sum7(f + 7, 7), f[len - 2], data, size);
    if (r != kOk) return r;
    return make<TK46SyncResponseMessage>(message, kParameterSetDataId, std::move(data), size);
}

// kOk with message still null means that the frame is passed over without being an error. Callers
// therefore test the message as well as the code.
int32_t parseBulkdump(const uint8_t* f, uint32_t len, TK46Message*& message)
{
    // Guarantees f[4] to f[9], which are read before the exact length for the function is checked.
    if (len < 11) return kShortOrForeign;
    const uint32_t count = static_cast<uint32_t>(((f[4] & 0x7F) << 7) | (f[5] & 0x7F));
    if (count == 0) return kShortOrForeign;
    const uint8_t a0 = f[7];
    if (a0 > 0x03) return kOk;
    if (a0 == 0x02 || a0 == 0x03) return kUnsupported;
    if (a0 == 0x00) {
        if (f[8] != 0x70) return kUnsupported;
        switch (f[9]) {
        case 0x06:
            if (len != 16) return kShortOrForeign;
            return make<TK46UpdateDataResponseMessage>(message, f[10], g16At(f + 11));
        case 0x02:
            if (len != 13) return kShortOrForeign;
            return make<TK46MetadataResponseMessage>(message, f[10]);
        case 0x04:
            if (len != 13) return kShortOrForeign;
            return make<TK46ComplexMetadataResponseMessage>(message, f[10]);
        default:
            return kUnsupported;
        }
    }
    if (f[8] != 0x01) return kOk;
    // 16 bytes are the fixed part alone, so at least one group of data is required. The test also
    // keeps the id inside the frame and len - 16 from wrapping.
    if (len <= 16) return kShortOrForeign;
    if (g32At(f + 9) != kParameterSetDataId) return kWrongDataId;
    if (count + 9 != len) return kShortOrForeign;
    if ((len - 16) % 8 != 0) return kShortOrForeign;
    return receiveSyncResponse(f, len, message);
}

int32_t receiveMeterDataIndication(const uint8_t* p, uint32_t n, TK46Message*& message)
{
    // Each meter takes 4 bytes, two for the level and two for the peak marker. A remainder is
    // dropped, so 10 bytes give 2 meters.
    const uint32_t meters = n / 4;
    std::vector<int16_t> values(meters * 2);
    for (uint32_t k = 0; k < meters; ++k) {
        values[2 * k] = signed14(p + 4 * k);
        values[2 * k + 1] = signed14(p + 4 * k + 2);
    }
    return make<TK46MeterDataIndicationMessage>(message, meters, std::move(values));
}

int32_t receiveFirmwareVersionResponse(const uint8_t* p, uint32_t n, TK46Message*& message)
{
    TK46FirmwareVersionResponseMessage::Versions versions;
    const uint32_t entries = n / 16;
    versions.reserve(entries);
    for (uint32_t e = 0; e < entries; ++e) {
        // Payload byte 0 belongs to no entry, so entry 0 starts at 1 and entry 1 at 17.
        const uint32_t at = 1 + 16 * e;
        // A payload of 16 bytes counts as one entry reaching to index 16, one past its end. That
        // byte reads as zero, so the version then has at most 7 characters.
        versions.emplace_back(textAt(p, n, at, 8), textAt(p, n, at + 8, 8));
    }
    return make<TK46FirmwareVersionResponseMessage>(message, std::move(versions));
}

// Functions under 00 70; p is the function payload of n bytes.
int32_t parseUpdateFunction(uint8_t function, const uint8_t* p, uint32_t n, TK46Message*& message)
{
    // 0x01 and 0x03 demand an exact payload length, the other functions a minimum. The reads stay
    // inside that minimum or go through byteAt.
    switch (function) {
    case 0x01:
        if (n != 17) return kShortOrForeign;
        return make<TK46ModelNameResponseMessage>(message, p[0], textAt(p, n, 1, 16));
    case 0x02:
        if (n < 16) return kShortOrForeign;
        return receiveFirmwareVersionResponse(p, n, message);
    case 0x03:
        if (n != 4) return kShortOrForeign;
        return make<TK46SetTargetSectorResponseMessage>(message, p[0], g16At(p + 1));
    case 0x04: {
        if (n < 10) return kShortOrForeign;
        // The second checksum byte sits at index 10. When the payload has just 10 bytes it is
        // taken as zero, so the frame's end byte is not decoded as data.
        const uint8_t sumBytes[2] = {p[9], byteAt(p, n, 10)};
        return make<TK46GetTargetSectorResponseMessage>(message, p[0], g16At(p + 1), g32At(p + 4),
                                                        g8At(sumBytes));
    }
    case 0x05:
        if (n < 10) return kShortOrForeign;
        return make<TK46EraseSectorResponseMessage>(message, p[0], g16At(p + 1));
    case 0x06:
        if (n < 10) return kShortOrForeign;
        return make<TK46ProgramSectorResponseMessage>(message, p[0], g16At(p + 1));
    case 0x07:
        if (n < 4) return kShortOrForeign;
        return make<TK46EraseAndProgramSectorResponseMessage>(message, p[0], g16At(p + 1));
    case 0x09:
        if (n < 1) return kShortOrForeign;
        return make<TK46VerifyChecksumResponseMessage>(message, p[0]);
    case 0x0A:
        // The first byte tells which request of function 0x0A is answered: 0x01 is update mode.
        // Only then does the result follow in p[1].
        if (n < 2 || p[0] != 0x01) return kShortOrForeign;
        return make<TK46UpdateModeResponseMessage>(message, p[1]);
    default:
        return kUnsupported;
    }
}

// The fields of a parameter-change frame (sub-status, addresses and group already checked),
// long form with an element index or short form without; false for any other length.
bool readParameterChange(const uint8_t* f, uint32_t len, TK46WriteParamMessage& change)
{
    const uint8_t* payload = f + 7;
    // Seven leading bytes, three fields of 3 bytes, a value of 5 and the end byte make 22. Without
    // the element index it is 19, and the value moves up from payload + 9 to payload + 6.
    if (len == 22) {
        change.itemNumber = g16At(payload);
        change.channel = g16At(payload + 3);
        change.elementIndex = g16At(payload + 6);
        change.value = g32At(payload + 9);
        return true;
    }
    if (len == 19) {
        change.itemNumber = g16At(payload);
        change.channel = g16At(payload + 3);
        // Must be written although it is zero: decodeEach reuses one object, which may still hold
        // the index from an earlier frame.
        change.elementIndex = 0;
        change.value = g32At(payload + 6);
        return true;
    }
    return false;
}

// A frame that sysEx2Message turns into a parameter change: the one kind a mixer streams in
// numbers, decoded without a message on the heap.
bool isParameterChange(const uint8_t* f, size_t len)
{
    // Has to stay in step with the checks in sysEx2Message and parseParameterChange, or decode and
    // decodeEach would treat a frame differently. Testing the length first keeps the other reads
    // inside the frame.
    return (len == 22 || len == 19) && f[1] == kMakerId && f[2] == kParameterChange && f[3] == kGroupId &&
           f[4] == kModelId && f[5] == 0x01 && f[6] == 0x01;
}

// Cannot be an index into the buffer, so it stands for no start byte found.
constexpr size_t kNone = static_cast<size_t>(-1);

// Cuts every complete frame out of the received bytes, in order, in one pass over them, and
// hands each to onFrame(frame, length). Bytes before a frame's start byte stay in the
// buffer: they are gathered at the front, b[0, kept), while the scan moves on, and hold no
// end byte; an end byte with no start before it closes the frame begun among them. The rest,
// b[pos, n), is not cut yet. Everything is moved once at the end, so the work is linear in
// the bytes received.
template <class OnFrame>
void cutFrames(std::vector<uint8_t>& received, OnFrame&& onFrame)
{
    // b and n hold for the whole scan because the vector is not resized before the end. onFrame
    // must therefore leave received alone.
    uint8_t* b = received.data();
    const size_t n = received.size();
    size_t kept = 0;
    size_t keptStart = kNone; // the latest start byte among the kept bytes
    size_t pos = 0;
    size_t latest = kNone;    // the latest start byte in b[pos, i)
    size_t before = kNone;    // the one before it
    std::vector<uint8_t> joined;
    auto lastStart = [b](size_t from, size_t to) {
        for (size_t i = to; i > from; --i)
            if (b[i - 1] == kSysExStart) return i - 1;
        return kNone;
    };

    size_t i = 0;
    while (i < n) {
        // Data bytes have the top bit clear: step over eight of them at a time.
        if (n - i >= 8) {
            uint64_t word;
            std::memcpy(&word, b + i, 8);
            const uint64_t high = word & 0x8080808080808080ull;
            if (high == 0) {
                i += 8;
                continue;
            }
            // With the first such byte at index 3, the lowest set bit is 31, and 31 / 8 steps over
            // three bytes.
            i += static_cast<size_t>(__builtin_ctzll(high)) / 8; // bytes in memory order (little endian)
        }
        const uint8_t c = b[i];
        if (c == kSysExStart) {
            // The previous start is remembered because a second one before any end byte leaves the
            // first frame open, and that one may still be closed later.
            before = latest;
            latest = i;
        } else if (c == kSysExEnd) {
            const size_t end = i;
            // The innermost frame is cut first. For F0 01 F0 02 F7 03 F7 the first end byte yields
            // F0 02 F7 and keeps F0 01; the second finds no newer start and yields F0 01 03 F7.
            if (latest != kNone) {
                const size_t start = latest;
                if (start > pos) {
                    // kept never exceeds pos, so the bytes move towards the front and end at or
                    // before start. The frame handed on next is intact.
                    std::memmove(b + kept, b + pos, start - pos);
                    // before lies in the range just moved, so its new index counts from kept. It
                    // is later than any start kept earlier and replaces it.
                    if (before != kNone) keptStart = kept + (before - pos);
                    kept += start - pos;
                }
                onFrame(b + start, end - start + 1);
            } else if (keptStart != kNone) {
                // The frame began among the kept bytes.
                joined.assign(b + keptStart, b + kept);
                // The two parts need not be adjacent in the buffer, so the frame is joined in a
                // copy. Either way the pointer given to onFrame is valid only during the call.
                joined.insert(joined.end(), b + pos, b + end + 1);
                onFrame(joined.data(), joined.size());
                kept = keptStart;
                // The start just used is gone, but an older one further forward may still wait for
                // its end byte.
                keptStart = lastStart(0, kept);
            } else {
                // An end byte without any start closes nothing; the kept bytes and those up to
                // here are dropped.
                kept = 0;
            }
            pos = end + 1;
            latest = kNone;
            before = kNone;
        }
        ++i;
    }

    // pos equals kept only while no end byte has been seen, when both are 0. The buffer is then
    // one unfinished rest and stays in place.
    if (pos != kept) {
        std::memmove(b + kept, b + pos, n - pos);
        received.resize(kept + (n - pos));
    }

    // Stray bytes must not pile up for good: past the cap only a frame still being received
    // is worth keeping.
    if (received.size() > TK46MessageTranslator::kReceiveCap) {
        size_t start = kNone;
        for (size_t k = received.size(); k > 0; --k)
            if (received[k - 1] == kSysExStart) {
                start = k - 1;
                break;
            }
        // An unfinished frame longer than the cap is given up too, so the buffer is never left
        // above kReceiveCap.
        if (start == kNone || received.size() - start > TK46MessageTranslator::kReceiveCap)
            received.clear();
        else
            received.erase(received.begin(), received.begin() + static_cast<std::ptrdiff_t>(start));
    }
}

int32_t parseParameterChange(const uint8_t* f, uint32_t len, TK46Message*& message)
{
    const uint8_t* payload = f + 7;
    // Leaves out the 7 bytes before the payload and the end byte. sysEx2Message has refused frames
    // shorter than 8, so this cannot wrap.
    const uint32_t n = len - 8;
    const uint8_t a0 = f[5];
    const uint8_t a1 = f[6];
    if (a0 == 0x02) {
        if (n == 0) return kOk;
        if (a1 != 0x03) return kUnsupported;
        if (n < 4) return kShortOrForeign;
        return receiveMeterDataIndication(payload, n, message);
    }
    if (a0 == 0x01) {
        if (a1 != 0x01) return n == 0 ? kShortOrForeign : kUnsupported;
        TK46WriteParamMessage change(0, 0, 0, 0);
        if (!readParameterChange(f, len, change)) return kShortOrForeign;
        return make<TK46WriteParamMessage>(message, change);
    }
    if (a0 == 0x00 && a1 == 0x71) return n == 0 ? kOk : kUnsupported;
    if (a0 == 0x00 && a1 == 0x70) {
        if (n == 0) return kShortOrForeign;
        const uint8_t function = f[7];
        if (function == 0x00 || function == 0x08 || function > 0x0A) return kUnsupported;
        // The function number has been taken off the front, so the payload is one byte shorter
        // than n.
        return parseUpdateFunction(function, f + 8, len - 9, message);
    }
    return kUnsupported;
}

// Dump requests come only from the computer; one from the mixer never makes a message.
int32_t parseBulkdumpReq(const uint8_t* f, uint32_t len)
{
    (void)len;
    // f[5] to f[7] exist because shorter frames have been refused. Both codes leave the message
    // null.
    if (f[5] != 0x00) return kUnsupported;
    if (f[6] != 0x01) return kShortOrForeign;
    if (f[7] == 0x02 || f[7] == 0x04 || f[7] == 0x06) return kUnsupported;
    return kShortOrForeign;
}

int32_t parseParameterValueRequest(const uint8_t* f, uint32_t len, TK46Message*& message)
{
    (void)len;
    if (f[5] == 0x00 && f[6] == 0x70 && f[7] == 0x08) return make<TK46ChecksumRequestMessage>(message);
    return kUnsupported;
}

int32_t receiveAudioSample(const uint8_t* f, uint32_t len, TK46Message*& message)
{
    OwnedBytes data;
    uint32_t size = 0;
    // 25 bytes precede the packed data, and the checksum covers the last 16 of them, from the
    // model byte on. Checksum and end byte account for the other 2 in len - 27.
    const int32_t r = unpackChecked(f + 25, len - 27, sum7(f + 9, 16), f[len - 2], data, size);
    if (r != kOk) return r;
    // Four 7-bit bytes, high first: 00 00 02 2C is 300, and the largest value is 268435455.
    const uint32_t total = static_cast<uint32_t>(((f[21] & 0x7F) << 21) | ((f[22] & 0x7F) << 14) |
                                                 ((f[23] & 0x7F) << 7) | (f[24] & 0x7F));
    return make<TK46SampleDataMessage>(message, f[17], f[18], total, std::move(data), size);
}

int32_t parseBulkdumpEx(const uint8_t* f, uint32_t len, TK46Message*& message)
{
    if (len < 14) return kShortOrForeign;
    const uint32_t count = g32At(f + 4);
    if (count == 0) return kShortOrForeign;
    const uint8_t a0 = f[10];
    if (a0 > 0x03) return kOk;
    if (a0 != 0x01) return kUnsupported;
    if (f[11] != 0x01) return kOk;
    if (len < 20) return kShortOrForeign;
    if (g32At(f + 12) != kSampleDataId) return kWrongDataId;
    // Added in 64 bits, because a count near the top of 32 bits would wrap: 4294967295 + 12 would
    // become 11.
    if (static_cast<uint64_t>(count) + 12 != len) return kShortOrForeign;
    // Anything shorter cannot hold the fixed fields before the packed data.
    if (len < 27 || (len - 27) % 8 != 0) return kShortOrForeign;
    // A length of exactly 27 leaves no groups, so a piece can arrive with size 0, unlike a
    // parameter-set dump.
    return receiveAudioSample(f, len, message);
}

} // namespace

// Writing into a fixed buffer is not supported; it asserts and fails. The overload taking a vector
// does the work.
int32_t TK46MessageTranslator::encode(const AbstractMessage&, uint8_t*, uint32_t, uint32_t&)
{
    R_ASSERT(false, "false");
    return kFailure;
}

// Appends one frame and leaves what bytes already holds, so several messages can be encoded in a
// row. When building the frame fails, nothing is appended.
int32_t TK46MessageTranslator::encode(AbstractMessage& message, std::vector<uint8_t>& bytes)
{
    const TK46Message* pTK46Message = dynamic_cast<const TK46Message*>(&message);
    R_ASSERT(pTK46Message != nullptr,
             "pTK46Message != nullptr && \"Any messages for TK46 must be inherited from TK46Message class.\"");
    uint8_t* frame = nullptr;
    uint32_t length = 0;
    const int32_t r = message2SysEx(*pTK46Message, frame, length);
    // Owned from here, so a throwing append does not leak it.
    const std::unique_ptr<uint8_t[]> owned(frame);
    if (r < 0) return r;
    bytes.insert(bytes.end(), frame, frame + length);
    return r;
}

// Covers the types the computer sends. Those that only the mixer sends reach the default case and
// fail.
int32_t TK46MessageTranslator::message2SysEx(const TK46Message& m, uint8_t*& frame, uint32_t& length)
{
    switch (m.messageType()) {
    case kSyncRequest:
        if (dynamic_cast<const TK46SyncRequestMessage*>(&m) == nullptr) return kFailure;
        return createSyncRequest(frame, length);
    case kWriteParam:
        return build<TK46WriteParamMessage>(m, createUpdateParameterRequest, frame, length);
    case kTxMeterDataControl:
        return build<TK46TxMeterDataControlMessage>(m, createTxMeterDataControlRequest, frame, length);
    case kActiveSenseNotification:
        return build<TK46ActiveSenseNotificationMessage>(m, createActiveSenseIncation, frame, length);
    case kWriteParams:
        return build<TK46WriteParamsMessage>(m, createUpdateParametersRequest, frame, length);
    case kDownloadSampleDataRequest:
        return build<TK46DownloadSampleDataRequestMessage>(m, createStartDownloadSample, frame, length);
    case kSampleData:
        return build<TK46SampleDataMessage>(m, createSendSampleData, frame, length);
    case kFirmwareVersionRequest:
        return buildFixed<TK46FirmwareVersionRequestMessage>(m, kParameterRequest, {0x00, 0x70, 0x02}, frame,
                                                             length);
    case kModelNameRequest:
        return buildFixed<TK46ModelNameRequestMessage>(m, kParameterRequest, {0x00, 0x70, 0x01}, frame, length);
    case kSetTargetSectorRequest:
        return build<TK46SetTargetSectorRequestMessage>(m, createSetTargetSectorRequest, frame, length);
    case kGetTargetSectorRequest:
        return buildSector<TK46GetTargetSectorRequestMessage>(m, 0x04, frame, length);
    case kUpdateDataRequest:
        return build<TK46UpdateDataRequestMessage>(m, createUpdateDataRequest, frame, length);
    case kMetadataRequest:
        return build<TK46MetadataRequestMessage>(m, createMetadataRequest, frame, length);
    case kComplexMetadataRequest:
        return build<TK46ComplexMetadataRequestMessage>(m, createComplexMetadataRequest, frame, length);
    case kEraseSectorRequest:
        return buildSector<TK46EraseSectorRequestMessage>(m, 0x05, frame, length);
    case kProgramSectorRequest:
        return buildSector<TK46ProgramSectorRequestMessage>(m, 0x06, frame, length);
    case kEraseAndProgramSectorRequest:
        return buildSector<TK46EraseAndProgramSectorRequestMessage>(m, 0x07, frame, length);
    case kNotifyChecksumRequest:
        return build<TK46NotifyChecksumRequestMessage>(m, createNotifyChecksumRequest, frame, length);
    case kVerifyChecksumRequest:
        return buildFixed<TK46VerifyChecksumRequestMessage>(m, kParameterRequest, {0x00, 0x70, 0x09}, frame,
                                                            length);
    case kUpdateModeRequest:
        return buildFixed<TK46UpdateModeRequestMessage>(m, kParameterRequest, {0x00, 0x70, 0x0A, 0x01}, frame,
                                                        length);
    case kRebootRequest:
        return buildFixed<TK46RebootRequestMessage>(m, kParameterRequest, {0x00, 0x70, 0x0A, 0x02}, frame,
                                                    length);
    default:
        return kFailure;
    }
}

// Expects a frame complete with start and end byte, as cutFrames delivers it. A null or too short
// frame returns before message is set, so callers initialise it to null.
int32_t TK46MessageTranslator::sysEx2Message(const uint8_t* frame, uint32_t length, TK46Message*& message)
{
    if (frame == nullptr || length < 8) return kShortOrForeign;
    message = nullptr;
    if (frame[1] != kMakerId || frame[3] != kGroupId) return kShortOrForeign;
    const uint8_t subStatus = frame[2];
    // Lets through 0x00, 0x10, 0x20, 0x30 and 0x40.
    if (subStatus > 0x4F || (subStatus & 0x0F) != 0) return kUnsupported;
    // In a dump the model byte follows the count: 4 opening bytes plus 2 for a bulk dump or 5 for
    // an extended one. The offset is compared with length next, since an 8-byte frame has no byte
    // 9.
    const uint32_t modelOffset = subStatus == kBulkDump ? 6 : subStatus == kExtendedBulkDump ? 9 : 4;
    if (modelOffset >= length || frame[modelOffset] != kModelId) return kShortOrForeign;
    switch (subStatus) {
    case kBulkDump:
        return parseBulkdump(frame, length, message);
    case kParameterChange:
        return parseParameterChange(frame, length, message);
    case kDumpRequest:
        return parseBulkdumpReq(frame, length);
    case kParameterRequest:
        return parseParameterValueRequest(frame, length, message);
    default:
        return parseBulkdumpEx(frame, length, message);
    }
}

// Appends the messages in the order in which their frames end; the caller then owns the pointers.
// Refused and ignored frames are dropped and the return value is kOk all the same.
int32_t TK46MessageTranslator::decode(std::vector<uint8_t>& received, std::list<AbstractMessage*>& messages)
{
    if (received.empty()) return kOk;
    cutFrames(received, [&messages](const uint8_t* frame, size_t length) {
        TK46Message* message = nullptr;
        const int32_t r = sysEx2Message(frame, static_cast<uint32_t>(length), message);
        std::unique_ptr<TK46Message> owned(message);
        if (r >= 0 && owned) {
            // Released only once the list holds it: a failing append must not leak it.
            messages.push_back(owned.get());
            owned.release();
        }
    });
    return kOk;
}

// Finds the same messages as decode but lends them out one at a time. The object for parameter
// changes is overwritten by the next one and the others are deleted after the call, so visit must
// copy what it wants to keep.
int32_t TK46MessageTranslator::decodeEach(std::vector<uint8_t>& received, MessageVisitor const& visit)
{
    if (received.empty()) return kOk;
    TK46WriteParamMessage change(0, 0, 0, 0);
    cutFrames(received, [&](const uint8_t* frame, size_t length) {
        if (isParameterChange(frame, length)) {
            // Its result needs no test: isParameterChange has accepted just the two lengths it
            // reads.
            readParameterChange(frame, static_cast<uint32_t>(length), change);
            visit(change);
            return;
        }
        TK46Message* message = nullptr;
        const int32_t r = sysEx2Message(frame, static_cast<uint32_t>(length), message);
        std::unique_ptr<TK46Message> owned(message);
        if (r >= 0 && owned) visit(*owned);
    });
    return kOk;
}

void TK46MessageTranslator::encodeNibbleData8(uint8_t* out, uint8_t value)
{
    out[0] = static_cast<uint8_t>(value >> 7);
    out[1] = static_cast<uint8_t>(value & 0x7F);
}

int32_t TK46MessageTranslator::encodeNibbleData16(uint8_t* out, uint16_t value)
{
    if (out == nullptr) return kFailure;
    // 16 bits split into 2, 7 and 7, so 0xFFFF becomes 03 7F 7F.
    out[0] = static_cast<uint8_t>(value >> 14);
    out[1] = static_cast<uint8_t>((value >> 7) & 0x7F);
    out[2] = static_cast<uint8_t>(value & 0x7F);
    return kOk;
}

int32_t TK46MessageTranslator::encodeNibbleData32(uint8_t* out, uint32_t value)
{
    if (out == nullptr) return kFailure;
    // 32 bits split into 4 and four times 7, so the first byte is at most 0x0F.
    out[0] = static_cast<uint8_t>(value >> 28);
    out[1] = static_cast<uint8_t>((value >> 21) & 0x7F);
    out[2] = static_cast<uint8_t>((value >> 14) & 0x7F);
    out[3] = static_cast<uint8_t>((value >> 7) & 0x7F);
    out[4] = static_cast<uint8_t>(value & 0x7F);
    return kOk;
}

void TK46MessageTranslator::decodeNibbleData8(const uint8_t* in, uint8_t& value)
{
    value = static_cast<uint8_t>(((in[0] & 0x01) << 7) | (in[1] & 0x7F));
}

void TK46MessageTranslator::decodeNibbleData16(const uint8_t* in, uint16_t& value)
{
    // The first byte needs no mask: after the shift the cast to 16 bits drops all but its two
    // lowest bits.
    value = static_cast<uint16_t>((static_cast<uint32_t>(in[0]) << 14) | ((in[1] & 0x7Fu) << 7) | (in[2] & 0x7Fu));
}

int32_t TK46MessageTranslator::decodeNibbleData32(const uint8_t* in, uint32_t& value)
{
    if (in == nullptr) return kFailure;
    value = (static_cast<uint32_t>(in[0]) << 28) | ((in[1] & 0x7Fu) << 21) | ((in[2] & 0x7Fu) << 14) |
            ((in[3] & 0x7Fu) << 7) | (in[4] & 0x7Fu);
    return kOk;
}

// Packs each group of 7 bytes into 8: seven with the top bit cleared, then one that gathers those
// bits. A single 0x81 becomes 01, six zeros and 40, with length 8. out needs 8 bytes for each
// group begun, and the block's sum is added to sum, not stored over it.
int32_t TK46MessageTranslator::encodeNibbleDataBlock(const uint8_t* data, uint32_t size, uint8_t* out,
                                                     uint32_t& length, uint32_t& sum)
{
    if (data == nullptr || out == nullptr) return kFailure;
    uint32_t s = 0;
    uint8_t* o = out;
    for (uint32_t i = 0; i < size; i += 7) {
        const uint32_t group = size - i < 7 ? size - i : 7;
        uint8_t top = 0;
        for (uint32_t k = 0; k < 7; ++k) {
            // The last group is completed with zeros here rather than read past the input.
            const uint8_t d = k < group ? data[i + k] : 0;
            o[k] = d & 0x7F;
            s += o[k];
            // Byte 0 goes to bit 6 and byte 6 to bit 0, so the gathered byte stays below 0x80.
            top = static_cast<uint8_t>(top | ((d >> 7) << (6 - k)));
        }
        o[7] = top;
        s += top;
        o += 8;
    }
    length = static_cast<uint32_t>(o - out);
    sum += s;
    return kOk;
}

// Reverses encodeNibbleDataBlock. On success the caller owns data and must delete[] it. Padding
// cannot be told from content, so 10 bytes packed into 16 come back as 14.
int32_t TK46MessageTranslator::decodeNibbleDataBlock(const uint8_t* packed, uint32_t length, uint8_t*& data,
                                                     uint32_t& size, uint8_t& sum)
{
    if (packed == nullptr) return kFailure;
    size = 0;
    if (length % 8 != 0) return kShortOrForeign;
    const uint32_t groups = length / 8;
    // The extra byte keeps the array from being empty when length is 0; size does not count it.
    uint8_t* out = new (std::nothrow) uint8_t[groups * 7 + 1];
    if (out == nullptr) return kOutOfMemory;
    uint32_t s = 0;
    for (uint32_t g = 0; g < groups; ++g) {
        const uint8_t* in = packed + 8 * g;
        const uint8_t top = in[7];
        for (uint32_t k = 0; k < 7; ++k) {
            // Bit 6 - k of the eighth byte is the top bit of byte k, so 01 with 40 in the eighth
            // byte gives 0x81 again.
            out[7 * g + k] = static_cast<uint8_t>((in[k] & 0x7F) | (((top >> (6 - k)) & 1) << 7));
            s += in[k];
        }
        s += top;
    }
    data = out;
    size = groups * 7;
    // Continues from the caller's value, which lets unpackChecked include the covered bytes before
    // the block.
    sum = static_cast<uint8_t>(sum + (s & 0x7F));
    return kOk;
}

uint8_t TK46MessageTranslator::calcCheckSum(const uint8_t* bytes, uint32_t length)
{
    if (bytes == nullptr) return 0;
    uint32_t s = 0;
    for (uint32_t i = 0; i < length; ++i) s += bytes[i];
    // The low 7 bits of the negated sum are what is missing to the next multiple of 128: 200 gives
    // 56, and 0 gives 0.
    return static_cast<uint8_t>(-s & 0x7F);
}

} // namespace TK46
