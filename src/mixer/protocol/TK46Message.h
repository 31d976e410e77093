/*
 * Defines the values exchanged with the mixer, one class per message, so that the rest of the
 * program handles fields instead of frame bytes. A concrete class passes its number to TK46Message
 * and repeats it as kType; the sending side switches on messageType() and then confirms the class,
 * and message_cast does the same for received messages. Messages with the same few fields share
 * templates keyed by that number. Bulk bytes are moved in and owned by the message. The
 * constructors check nothing, so size limits are applied when a frame is built.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "mixer/protocol/TK46Protocol.h"
#include "platform/transport/AbstractMessage.h"

namespace TK46 {

// Base of every mixer message. The type is fixed by the concrete class and tells a
// receiver which class to treat the message as.
class TK46Message : public Pexa::Communication::AbstractMessage {
public:
    ~TK46Message() override = default;
    uint32_t messageType() const { return m_type; }

protected:
    // Protected, so the number can only come from a derived class. Nothing here checks that number
    // and class agree, which is why message_cast tests both.
    explicit TK46Message(uint32_t type) : m_type(type) {}

private:
    // Being const, it makes messages copy-constructible but not assignable. The fields of a
    // concrete message can still be rewritten one by one, as decodeEach does.
    const uint32_t m_type;
};

// Bytes owned by a message. Allocated without throwing: a null pointer with a non-zero
// size means the allocation failed.
using OwnedBytes = std::unique_ptr<uint8_t[]>;

// Messages without fields.
template <uint32_t Type>
class TK46EmptyMessage : public TK46Message {
public:
    // An object of this template itself is not the final class derived from it, so a cast to that
    // class gives null although the number matches. Create the derived class.
    static constexpr uint32_t kType = Type;
    TK46EmptyMessage() : TK46Message(Type) {}
};

// Messages that only name a sector.
template <uint32_t Type>
class TK46SectorRequestMessage : public TK46Message {
public:
    static constexpr uint32_t kType = Type;
    explicit TK46SectorRequestMessage(uint16_t sector) : TK46Message(Type), sectorNumber(sector) {}
    // All 16 bits travel, spread over three bytes: sector 300 goes out as 00 02 2C.
    uint16_t sectorNumber;
};

// Responses that carry only the mixer's result byte.
template <uint32_t Type>
class TK46ResultMessage : public TK46Message {
public:
    static constexpr uint32_t kType = Type;
    explicit TK46ResultMessage(uint8_t res) : TK46Message(Type), result(res) {}
    uint8_t result;
};

// Responses that carry a result and a sector number.
template <uint32_t Type>
class TK46SectorResultMessage : public TK46Message {
public:
    static constexpr uint32_t kType = Type;
    TK46SectorResultMessage(uint8_t res, uint16_t sector)
        : TK46Message(Type), result(res), sectorNumber(sector) {}
    uint8_t result;
    uint16_t sectorNumber;
};

// ---- Requests (computer to mixer; types 1 and 6 travel both ways) ----

class TK46SyncRequestMessage final : public TK46EmptyMessage<kSyncRequest> {
public:
    using TK46EmptyMessage::TK46EmptyMessage;
};

class TK46WriteParamMessage : public TK46Message {
public:
    static constexpr uint32_t kType = kWriteParam;
    // The first three arguments are wider than what is sent. An item number of 0x10005 would
    // arrive as 5 with no error, so callers keep these values below 65536.
    TK46WriteParamMessage(uint32_t item, uint32_t ch, uint32_t element, uint32_t val)
        : TK46Message(kType), itemNumber(item), channel(ch), elementIndex(element), value(val) {}
    uint32_t itemNumber;   // 16 bits travel
    uint32_t channel;      // 16 bits travel
    uint32_t elementIndex; // 16 bits travel
    uint32_t value;
};

class TK46TxMeterDataControlMessage : public TK46Message {
public:
    static constexpr uint32_t kType = kTxMeterDataControl;
    TK46TxMeterDataControlMessage(bool enable, uint8_t meterRate)
        : TK46Message(kType), on(enable), rate(meterRate) {}
    bool on;
    uint8_t rate;
};

class TK46ActiveSenseNotificationMessage : public TK46Message {
public:
    static constexpr uint32_t kType = kActiveSenseNotification;
    explicit TK46ActiveSenseNotificationMessage(uint8_t v) : TK46Message(kType), value(v) {}
    uint8_t value;
};

class TK46WriteParamsMessage : public TK46Message {
public:
    static constexpr uint32_t kType = kWriteParams;
    // count must be the number of bytes behind the pointer. A null pointer is accepted only with
    // count 0; otherwise building the frame fails.
    TK46WriteParamsMessage(uint32_t id, OwnedBytes bytes, uint16_t count)
        : TK46Message(kType), chunkId(id), data(std::move(bytes)), size(count) {}
    uint32_t chunkId;
    OwnedBytes data; // chunk-file image of the chunk
    // Up to 65535 fits here, but a frame takes at most 14329 bytes: 2047 groups of 7 pack to 16376
    // bytes, and with 7 fixed bytes reach 16383, the largest 14-bit count.
    uint16_t size;
};

class TK46DownloadSampleDataRequestMessage : public TK46Message {
public:
    static constexpr uint32_t kType = kDownloadSampleDataRequest;
    explicit TK46DownloadSampleDataRequestMessage(uint8_t p) : TK46Message(kType), pad(p) {}
    uint8_t pad;
};

class TK46SampleDataMessage : public TK46Message {
public:
    static constexpr uint32_t kType = kSampleData;
    TK46SampleDataMessage(uint8_t p, uint8_t piece, uint32_t total, OwnedBytes bytes, uint32_t count)
        : TK46Message(kType), pad(p), pieceIndex(piece), totalSize(total), data(std::move(bytes)),
          size(count) {}
    uint8_t pad;
    uint8_t pieceIndex;  // wraps after 255
    uint32_t totalSize;  // 28 bits travel
    // Null only with size 0, as for chunk data. A piece to be sent may hold at most 14329 bytes,
    // since its packed length has to fit 14 bits.
    OwnedBytes data;
    uint32_t size;       // received pieces: the unpacked length, a multiple of 7
};

class TK46FirmwareVersionRequestMessage final : public TK46EmptyMessage<kFirmwareVersionRequest> {
public:
    using TK46EmptyMessage::TK46EmptyMessage;
};
class TK46ModelNameRequestMessage final : public TK46EmptyMessage<kModelNameRequest> {
public:
    using TK46EmptyMessage::TK46EmptyMessage;
};

class TK46SetTargetSectorRequestMessage : public TK46Message {
public:
    static constexpr uint32_t kType = kSetTargetSectorRequest;
    TK46SetTargetSectorRequestMessage(uint16_t sector, uint32_t bytes, uint8_t sum)
        : TK46Message(kType), sectorNumber(sector), sectorSize(bytes), sectorChecksum(sum) {}
    uint16_t sectorNumber;
    uint32_t sectorSize;
    uint8_t sectorChecksum;
};

class TK46GetTargetSectorRequestMessage final : public TK46SectorRequestMessage<kGetTargetSectorRequest> {
public:
    using TK46SectorRequestMessage::TK46SectorRequestMessage;
};

class TK46UpdateDataRequestMessage : public TK46Message {
public:
    static constexpr uint32_t kType = kUpdateDataRequest;
    TK46UpdateDataRequestMessage(uint16_t packet, OwnedBytes bytes, uint32_t count)
        : TK46Message(kType), packetIndex(packet), data(std::move(bytes)), size(count) {}
    uint16_t packetIndex;
    OwnedBytes data;
    uint32_t size;
};

// Holds a vector rather than OwnedBytes, so there is no separate size to keep in step. Empty data
// is valid.
class TK46MetadataRequestMessage : public TK46Message {
public:
    static constexpr uint32_t kType = kMetadataRequest;
    explicit TK46MetadataRequestMessage(std::vector<uint8_t> bytes)
        : TK46Message(kType), data(std::move(bytes)) {}
    std::vector<uint8_t> data;
};

// Laid out like TK46MetadataRequestMessage apart from the function number, but its whole frame has
// to stay below 16384 bytes, which lowers the limit from 14329 to 14322 data bytes.
class TK46ComplexMetadataRequestMessage : public TK46Message {
public:
    static constexpr uint32_t kType = kComplexMetadataRequest;
    explicit TK46ComplexMetadataRequestMessage(std::vector<uint8_t> bytes)
        : TK46Message(kType), data(std::move(bytes)) {}
    std::vector<uint8_t> data;
};

class TK46EraseSectorRequestMessage final : public TK46SectorRequestMessage<kEraseSectorRequest> {
public:
    using TK46SectorRequestMessage::TK46SectorRequestMessage;
};
class TK46ProgramSectorRequestMessage final : public TK46SectorRequestMessage<kProgramSectorRequest> {
public:
    using TK46SectorRequestMessage::TK46SectorRequestMessage;
};
class TK46EraseAndProgramSectorRequestMessage final : public TK46SectorRequestMessage<kEraseAndProgramSectorRequest> {
public:
    using TK46SectorRequestMessage::TK46SectorRequestMessage;
};

// Goes out under function 0x08, the number under which the mixer's TK46ChecksumRequestMessage
// arrives.
class TK46NotifyChecksumRequestMessage : public TK46Message {
public:
    static constexpr uint32_t kType = kNotifyChecksumRequest;
    TK46NotifyChecksumRequestMessage(uint8_t first, uint8_t sum)
        : TK46Message(kType), firstByte(first), checksum(sum) {}
    uint8_t firstByte;
    uint8_t checksum;
};

class TK46VerifyChecksumRequestMessage final : public TK46EmptyMessage<kVerifyChecksumRequest> {
public:
    using TK46EmptyMessage::TK46EmptyMessage;
};
class TK46UpdateModeRequestMessage final : public TK46EmptyMessage<kUpdateModeRequest> {
public:
    using TK46EmptyMessage::TK46EmptyMessage;
};
// Shares function 0x0A with the update-mode request; only the last byte, 0x02 instead of 0x01,
// tells the two apart.
class TK46RebootRequestMessage final : public TK46EmptyMessage<kRebootRequest> {
public:
    using TK46EmptyMessage::TK46EmptyMessage;
};

// ---- Responses and indications (mixer to computer) ----

class TK46SyncResponseMessage : public TK46Message {
public:
    static constexpr uint32_t kType = kSyncResponse;
    TK46SyncResponseMessage(uint32_t id, OwnedBytes bytes, uint32_t count)
        : TK46Message(kType), dataId(id), data(std::move(bytes)), size(count) {}
    uint32_t dataId;
    OwnedBytes data; // the mixer's whole parameter set as a chunk-file image
    // A multiple of 7 for received data, because packing completes the last group with zeros. Up
    // to 6 padding bytes can follow the content, so this number does not mark its exact end.
    uint32_t size;
};

class TK46MeterDataIndicationMessage : public TK46Message {
public:
    static constexpr uint32_t kType = kMeterDataIndication;
    TK46MeterDataIndicationMessage(uint32_t count, std::vector<int16_t> v)
        : TK46Message(kType), meterCount(count), values(std::move(v)) {}
    // Half of values.size(). The constructor relies on its caller for that.
    uint32_t meterCount;
    // Two entries per meter: level at 2k, peak marker at 2k + 1.
    std::vector<int16_t> values;
};

class TK46FirmwareVersionResponseMessage : public TK46Message {
public:
    static constexpr uint32_t kType = kFirmwareVersionResponse;
    using Versions = std::vector<std::pair<std::string, std::string>>;
    explicit TK46FirmwareVersionResponseMessage(Versions v) : TK46Message(kType), versions(std::move(v)) {}
    // Each text holds at most 8 characters; one that fills its field has no terminator in the
    // frame.
    Versions versions; // (area name, version) in frame order
};

class TK46ModelNameResponseMessage : public TK46Message {
public:
    static constexpr uint32_t kType = kModelNameResponse;
    TK46ModelNameResponseMessage(uint8_t res, std::string name)
        : TK46Message(kType), result(res), modelName(std::move(name)) {}
    uint8_t result;
    std::string modelName;
};

class TK46SetTargetSectorResponseMessage final : public TK46SectorResultMessage<kSetTargetSectorResponse> {
public:
    using TK46SectorResultMessage::TK46SectorResultMessage;
};

class TK46GetTargetSectorResponseMessage : public TK46Message {
public:
    static constexpr uint32_t kType = kGetTargetSectorResponse;
    TK46GetTargetSectorResponseMessage(uint8_t res, uint16_t sector, uint32_t bytes, uint8_t sum)
        : TK46Message(kType), result(res), sectorNumber(sector), sectorSize(bytes), checksum(sum) {}
    uint8_t result;
    uint16_t sectorNumber;
    uint32_t sectorSize;
    uint8_t checksum;
};

// Arrives as a bulk dump of exactly 16 bytes, unlike the sector responses, which come as parameter
// changes.
class TK46UpdateDataResponseMessage : public TK46Message {
public:
    static constexpr uint32_t kType = kUpdateDataResponse;
    TK46UpdateDataResponseMessage(uint8_t res, uint16_t packet)
        : TK46Message(kType), result(res), packetIndex(packet) {}
    uint8_t result;
    uint16_t packetIndex;
};

class TK46MetadataResponseMessage final : public TK46ResultMessage<kMetadataResponse> {
public:
    using TK46ResultMessage::TK46ResultMessage;
};
class TK46ComplexMetadataResponseMessage final : public TK46ResultMessage<kComplexMetadataResponse> {
public:
    using TK46ResultMessage::TK46ResultMessage;
};
// The frame needs at least 10 payload bytes although only the first 4 are read; the combined
// erase-and-program response needs just those 4.
class TK46EraseSectorResponseMessage final : public TK46SectorResultMessage<kEraseSectorResponse> {
public:
    using TK46SectorResultMessage::TK46SectorResultMessage;
};
class TK46ProgramSectorResponseMessage final : public TK46SectorResultMessage<kProgramSectorResponse> {
public:
    using TK46SectorResultMessage::TK46SectorResultMessage;
};
class TK46EraseAndProgramSectorResponseMessage final : public TK46SectorResultMessage<kEraseAndProgramSectorResponse> {
public:
    using TK46SectorResultMessage::TK46SectorResultMessage;
};
// A request that travels from mixer to computer, so it is only decoded; message2SysEx has no case
// for it.
class TK46ChecksumRequestMessage final : public TK46EmptyMessage<kChecksumRequest> {
public:
    using TK46EmptyMessage::TK46EmptyMessage;
};
class TK46VerifyChecksumResponseMessage final : public TK46ResultMessage<kVerifyChecksumResponse> {
public:
    using TK46ResultMessage::TK46ResultMessage;
};
// Made only when the byte before the result is 0x01. A reply of the reboot kind, 0x02, makes no
// message.
class TK46UpdateModeResponseMessage final : public TK46ResultMessage<kUpdateModeResponse> {
public:
    using TK46ResultMessage::TK46ResultMessage;
};

// Casts a received message to the class its type names; null when the type differs.
template <class T>
const T* message_cast(const TK46Message& message) {
    // The number is compared first, so a mismatch costs one integer comparison. The dynamic_cast
    // then guards against another class carrying the same number. The result points to the
    // argument itself and is valid only as long as that lives.
    return message.messageType() == T::kType ? dynamic_cast<const T*>(&message) : nullptr;
}

} // namespace TK46
