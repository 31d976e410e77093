#pragma once
#include <cstdint>

// Constants shared by the application's translator and the simulated mixer. The simulator
// builds and parses frames on its own, but both sides must agree on these numbers.
namespace TK46 {
namespace Protocol {

// Manufacturer byte of every frame. The mixer's maker byte is not published; this value
// comes from the range reserved for non-commercial use, which no maker holds.
constexpr uint8_t kMakerId = 0x7D;
constexpr uint8_t kGroupId = 0x3E;
constexpr uint8_t kModelId = 0x14;

constexpr uint8_t kSysExStart = 0xF0;
constexpr uint8_t kSysExEnd = 0xF7;

// Sub-status: frame kind in the high nibble, device number (always 0) in the low one.
constexpr uint8_t kBulkDump = 0x00;
constexpr uint8_t kParameterChange = 0x10;
constexpr uint8_t kDumpRequest = 0x20;
constexpr uint8_t kParameterRequest = 0x30;
constexpr uint8_t kExtendedBulkDump = 0x40;

// Data ids of the dumps.
constexpr uint32_t kParameterSetDataId = 1;
constexpr uint32_t kSampleDataId = 3;

// Largest value a 14-bit count can carry.
constexpr uint32_t kMaxCount14 = 0x3FFF;

// Meter transmission rate the mixer object asks for.
constexpr uint8_t kMeterRate = 0x32;

// Result codes of the codec.
constexpr int32_t kOk = 0;
constexpr int32_t kFailure = static_cast<int32_t>(0x80000000u);
constexpr int32_t kShortOrForeign = static_cast<int32_t>(0x80000001u);
constexpr int32_t kUnsupported = static_cast<int32_t>(0x80000002u);
constexpr int32_t kWrongDataId = static_cast<int32_t>(0x80000003u);
constexpr int32_t kOutOfMemory = static_cast<int32_t>(0x80000004u);
constexpr int32_t kChecksumMismatch = static_cast<int32_t>(0x80000005u);

} // namespace Protocol

// Message types: 0 to 20 are requests from the computer, 0x1000 and up the mixer's answers.
enum MessageType : uint32_t {
    kSyncRequest = 0,
    kWriteParam = 1,
    kTxMeterDataControl = 2,
    kActiveSenseNotification = 3,
    kWriteParams = 4,
    kDownloadSampleDataRequest = 5,
    kSampleData = 6,
    kFirmwareVersionRequest = 7,
    kModelNameRequest = 8,
    kSetTargetSectorRequest = 9,
    kGetTargetSectorRequest = 10,
    kUpdateDataRequest = 11,
    kMetadataRequest = 12,
    kComplexMetadataRequest = 13,
    kEraseSectorRequest = 14,
    kProgramSectorRequest = 15,
    kEraseAndProgramSectorRequest = 16,
    kNotifyChecksumRequest = 17,
    kVerifyChecksumRequest = 18,
    kUpdateModeRequest = 19,
    kRebootRequest = 20,

    kSyncResponse = 0x1000,
    kMeterDataIndication = 0x1002,
    kFirmwareVersionResponse = 0x1003,
    kModelNameResponse = 0x1004,
    kSetTargetSectorResponse = 0x1005,
    kGetTargetSectorResponse = 0x1006,
    kUpdateDataResponse = 0x1007,
    kMetadataResponse = 0x1008,
    kComplexMetadataResponse = 0x1009,
    kEraseSectorResponse = 0x100A,
    kProgramSectorResponse = 0x100B,
    kEraseAndProgramSectorResponse = 0x100C,
    kChecksumRequest = 0x100D,
    kVerifyChecksumResponse = 0x100E,
    kUpdateModeResponse = 0x100F,
};

} // namespace TK46
