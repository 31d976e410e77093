/*
 * Pins the byte format of the translator in both directions. Encoding is compared with golden
 * frames written out as text, and decoding is driven frame by frame through sysEx2Message, which
 * leaves the cutting of a byte stream out of the picture. Small helpers build frames with right
 * counts and checksums, so a test can break one property at a time. Round trips then cover field
 * values and packing, with the golden bytes there to catch an error made alike by encoder and
 * decoder. Allocation failures are forced through the counting operator new of this test program.
 */
#include "mixer/protocol/TK46MessageTranslator.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>

#include "mixer/protocol/AllocationFaults.h"
#include "mixer/protocol/SysExTestUtil.h"

using namespace TK46;
using namespace TK46Test;
using Pexa::Communication::AbstractMessage;

namespace {

// The array has one spare byte that is left unset and does not belong to the data; the caller
// passes the real length to the message separately.
OwnedBytes ownedCopy(const std::vector<uint8_t>& v)
{
    OwnedBytes p(new uint8_t[v.size() + 1]);
    std::copy(v.begin(), v.end(), p.get());
    return p;
}

// Gives back the bytes and, on request, the result code, without judging either. Tests of refused
// messages need both, since a refusal must also leave the buffer empty.
std::vector<uint8_t> encoded(TK46Message& m, int32_t* result = nullptr)
{
    TK46MessageTranslator t;
    std::vector<uint8_t> out;
    const int32_t r = t.encode(m, out);
    if (result) *result = r;
    return out;
}

// A result of 0 does not promise a message: frames that are recognised but carry nothing for the
// application give 0 and a null pointer. Tests therefore look at both fields.
struct Decoded {
    int32_t result;
    std::unique_ptr<TK46Message> message;
};

// The pointer starts as null, so a decoder that sets nothing yields an empty message rather than a
// wild pointer. A message that is set was allocated for the caller, and the unique_ptr takes it
// over.
Decoded decodeFrame(const std::vector<uint8_t>& f)
{
    TK46Message* m = nullptr;
    const int32_t r = TK46MessageTranslator::sysEx2Message(f.data(), static_cast<uint32_t>(f.size()), m);
    return {r, std::unique_ptr<TK46Message>(m)};
}

// Frame with its 14-bit count set to the bytes from offset 7 up to the checksum.
std::vector<uint8_t> bulk(const std::string& inner)
{
    // The inner text brings two placeholder bytes for the count and one for the checksum. Nine
    // bytes are not counted: F0, maker, 00, 3E, the two count bytes and 14 in front, checksum and
    // F7 behind. A count of 200 is stored as 01 48, seven bits to a byte. The checksum starts at
    // offset 7, after the 14.
    std::vector<uint8_t> f = frame("00 3E " + inner);
    const size_t count = f.size() - 9;
    f[4] = static_cast<uint8_t>(count >> 7);
    f[5] = static_cast<uint8_t>(count & 0x7F);
    return withChecksum(f, 7);
}

// Extended dump with its 32-bit count and checksum filled.
std::vector<uint8_t> extended(const std::string& inner)
{
    // Here the count takes the five bytes at offsets 4 to 8, of which the low two are filled,
    // enough for 16383. The byte 14 at offset 9 is left out of the count but included in the
    // checksum, unlike in a bulk frame, so twelve bytes are subtracted while the sum starts at 9.
    std::vector<uint8_t> f = frame(inner);
    const size_t count = f.size() - 12;
    f[7] = static_cast<uint8_t>(count >> 7);
    f[8] = static_cast<uint8_t>(count & 0x7F);
    return withChecksum(f, 9);
}

// Lies outside the TK46 message classes, for the check that encode insists on one of them.
class ForeignMessage : public AbstractMessage {};

// Claims the type of a parameter change without being one.
class ImpostorMessage : public TK46Message {
public:
    ImpostorMessage() : TK46Message(kWriteParam) {}
};

} // namespace

TEST(TK46MessageTranslator, EveryRequestEncodesToItsGoldenFrame)
{
    struct Row {
        const char* name;
        std::function<TK46Message*()> make;
        const char* frame;
    };
    // Chosen for the seven-to-eight packing: seven bytes lose their top bits, which follow
    // together in an eighth byte. The first seven become 00 01 02 03 04 05 7F with 41 behind them,
    // because the first and the last had their top bit set. The eighth byte, 10, opens a second
    // group that is filled with zeros.
    const std::vector<uint8_t> eight = hex("80 01 02 03 04 05 FF 10");
    // Numbers are split into seven-bit bytes, highest first. Item 300 is 2 * 128 + 44, so it reads
    // 00 02 2C, and sector 0x1234 reads 00 24 34. In the row with item 0x10123 the three item
    // bytes keep 16 bits, giving 0x0123 as 00 02 23, while channel 0xC000 fits and reads 03 00 00.
    // The 32-bit value takes five bytes, the first holding the top four bits: 0x12345678 reads 01
    // 11 51 2C 78.
    const Row rows[] = {
        {"sync", [] { return new TK46SyncRequestMessage(); }, "F0 M 20 3E 14 01 01 00 00 00 00 01 F7"},
        {"param", [] { return new TK46WriteParamMessage(300, 1, 0, 0xFFFFFFFF); },
         "F0 M 10 3E 14 01 01 00 02 2C 00 00 01 00 00 00 0F 7F 7F 7F 7F F7"},
        {"param element", [] { return new TK46WriteParamMessage(0x10123, 0xC000, 63, 0x12345678); },
         "F0 M 10 3E 14 01 01 00 02 23 03 00 00 00 00 3F 01 11 51 2C 78 F7"},
        {"meters on", [] { return new TK46TxMeterDataControlMessage(true, 0x32); }, "F0 M 30 3E 14 02 03 32 7F F7"},
        {"meters off", [] { return new TK46TxMeterDataControlMessage(false, 0x32); },
         "F0 M 30 3E 14 02 03 32 00 F7"},
        {"keep-alive", [] { return new TK46ActiveSenseNotificationMessage(0); }, "F0 M 10 3E 14 00 04 00 F7"},
        {"empty chunk", [] { return new TK46WriteParamsMessage(2, nullptr, 0); },
         "F0 M 00 3E 00 07 14 01 01 00 00 00 00 02 7C F7"},
        {"chunk", [&] { return new TK46WriteParamsMessage(2, ownedCopy(eight), 8); },
         "F0 M 00 3E 00 17 14 01 01 00 00 00 00 02 00 01 02 03 04 05 7F 41 10 00 00 00 00 00 00 00 1D F7"},
        {"sample download", [] { return new TK46DownloadSampleDataRequestMessage(3); },
         "F0 M 30 3E 14 03 01 03 F7"},
        {"sample data",
         [] { return new TK46SampleDataMessage(1, 2, 0x12345, ownedCopy(hex("01 02 03 04 05 06 07")), 7); },
         "F0 M 40 3E 00 00 00 00 17 14 01 01 00 00 00 00 03 01 02 00 08 00 04 46 45 "
         "01 02 03 04 05 06 07 00 31 F7"},
        {"versions", [] { return new TK46FirmwareVersionRequestMessage(); }, "F0 M 30 3E 14 00 70 02 F7"},
        {"model name", [] { return new TK46ModelNameRequestMessage(); }, "F0 M 30 3E 14 00 70 01 F7"},
        {"set sector", [] { return new TK46SetTargetSectorRequestMessage(0x1234, 0x10000, 0xAB); },
         "F0 M 30 3E 14 00 70 03 00 24 34 00 00 04 00 00 01 2B F7"},
        {"get sector", [] { return new TK46GetTargetSectorRequestMessage(5); }, "F0 M 30 3E 14 00 70 04 00 00 05 F7"},
        {"update data", [] { return new TK46UpdateDataRequestMessage(2, ownedCopy({0xFF}), 1); },
         "F0 M 00 3E 00 0E 14 00 70 05 00 00 02 7F 00 00 00 00 00 00 40 4A F7"},
        {"metadata", [] { return new TK46MetadataRequestMessage({0x01, 0x02}); },
         "F0 M 00 3E 00 0B 14 00 70 01 01 02 00 00 00 00 00 00 0C F7"},
        {"complex metadata", [] { return new TK46ComplexMetadataRequestMessage({0x01, 0x02}); },
         "F0 M 00 3E 00 0B 14 00 70 03 01 02 00 00 00 00 00 00 0A F7"},
        {"erase", [] { return new TK46EraseSectorRequestMessage(0x4000); }, "F0 M 30 3E 14 00 70 05 01 00 00 F7"},
        {"program", [] { return new TK46ProgramSectorRequestMessage(0xFFFF); },
         "F0 M 30 3E 14 00 70 06 03 7F 7F F7"},
        {"erase+program", [] { return new TK46EraseAndProgramSectorRequestMessage(1); },
         "F0 M 30 3E 14 00 70 07 00 00 01 F7"},
        {"notify checksum", [] { return new TK46NotifyChecksumRequestMessage(0, 0x80); },
         "F0 M 10 3E 14 00 70 08 00 01 00 F7"},
        {"verify checksum", [] { return new TK46VerifyChecksumRequestMessage(); }, "F0 M 30 3E 14 00 70 09 F7"},
        {"update mode", [] { return new TK46UpdateModeRequestMessage(); }, "F0 M 30 3E 14 00 70 0A 01 F7"},
        {"reboot", [] { return new TK46RebootRequestMessage(); }, "F0 M 30 3E 14 00 70 0A 02 F7"},
    };
    for (const Row& row : rows) {
        std::unique_ptr<TK46Message> m(row.make());
        int32_t r = -1;
        // Bytes already in the buffer stay in front of the frame.
        TK46MessageTranslator t;
        std::vector<uint8_t> out = {0xAA};
        r = t.encode(*m, out);
        EXPECT_EQ(r, 0) << row.name;
        ASSERT_FALSE(out.empty());
        EXPECT_EQ(out.front(), 0xAA) << row.name;
        out.erase(out.begin());
        // The golden text goes through hex and back so that its M becomes the real maker byte and
        // both sides have the same spelling.
        EXPECT_EQ(toHex(out), toHex(hex(row.frame))) << row.name;
    }
}

TEST(TK46MessageTranslator, RefusesWhatHasNoFrameAndAppendsNothing)
{
    // A 14-bit count cannot describe more than 16383 bytes: 14329 data bytes pack into
    // 16376, one more byte into 16384.
    const auto data = [](size_t n) { return OwnedBytes(new uint8_t[n]()); };
    struct Row {
        const char* name;
        std::function<TK46Message*()> make;
        int32_t result;
    };
    // The chunk at the limit fits exactly: 16376 packed bytes plus seven bytes of address and data
    // id make 16383. A sample frame has a wider count, but its packed length is a two-byte field
    // with the same ceiling. The complex metadata request refuses 14323 bytes, although they pack
    // into 16376, a size the plain metadata request is accepted with. A null pointer is refused
    // when the size is 5, while the golden table shows it accepted with size 0.
    const Row rows[] = {
        {"response type", [] { return new TK46SyncResponseMessage(1, nullptr, 0); }, Protocol::kFailure},
        {"class not of its type", [] { return new ImpostorMessage(); }, Protocol::kFailure},
        {"chunk at limit", [&] { return new TK46WriteParamsMessage(2, data(14329), 14329); }, 0},
        {"chunk over", [&] { return new TK46WriteParamsMessage(2, data(14330), 14330); }, Protocol::kUnsupported},
        {"sample at limit", [&] { return new TK46SampleDataMessage(0, 0, 1, data(14329), 14329); }, 0},
        {"sample over", [&] { return new TK46SampleDataMessage(0, 0, 1, data(14336), 14336); },
         Protocol::kUnsupported},
        {"update at limit", [&] { return new TK46UpdateDataRequestMessage(0, data(14329), 14329); }, 0},
        {"update over", [&] { return new TK46UpdateDataRequestMessage(0, data(14330), 14330); },
         Protocol::kUnsupported},
        {"metadata at limit", [] { return new TK46MetadataRequestMessage(std::vector<uint8_t>(14329)); }, 0},
        {"metadata over", [] { return new TK46MetadataRequestMessage(std::vector<uint8_t>(14330)); },
         Protocol::kUnsupported},
        {"complex metadata", [] { return new TK46ComplexMetadataRequestMessage(std::vector<uint8_t>(14323)); },
         Protocol::kUnsupported},
        {"chunk without its bytes", [] { return new TK46WriteParamsMessage(2, nullptr, 5); }, Protocol::kFailure},
    };
    for (const Row& row : rows) {
        std::unique_ptr<TK46Message> m(row.make());
        int32_t r = 1;
        const std::vector<uint8_t> out = encoded(*m, &r);
        EXPECT_EQ(r, row.result) << row.name;
        if (row.result != 0) {
            // A refusal must not leave a half-built frame behind, because the buffer may already
            // hold frames that are to be sent.
            EXPECT_TRUE(out.empty()) << row.name;
            continue;
        }
        // An accepted frame never carries a byte that could be read as a status byte.
        ASSERT_GE(out.size(), 2u);
        // The loop leaves out the first and last byte, F0 and F7, which are the two that do have
        // the top bit set.
        for (size_t i = 1; i + 1 < out.size(); ++i) ASSERT_LT(out[i], 0x80) << row.name << " at " << i;
    }
}

TEST(TK46MessageTranslator, EncodingLeaksNothingWhicheverAllocationFails)
{
    // Each allocation of an encode fails in turn until one encode gets through: the frame's
    // own allocation fails as a value, the append into the empty buffer by throwing.
    TK46WriteParamsMessage message(2, OwnedBytes(new uint8_t[300]()), 300);
    TK46MessageTranslator t;
    int thrown = 0;
    // There is no upper bound in the loop header because the number of allocations is the
    // translator's business. The loop ends at the first n larger than that number, and the
    // assertion below stops it if failures never cease.
    for (long n = 1;; ++n) {
        ASSERT_LT(n, 50) << "an encode that never gets through";
        // Taken after the message and the translator exist, so their own memory is on both sides
        // of the difference and cancels out.
        const long before = liveAllocations();
        bool threw = false;
        int32_t r = 0;
        size_t appended = 0;
        {
            // The inner block destroys this buffer before the live allocations are counted again;
            // otherwise its storage would look like a leak after a successful encode.
            std::vector<uint8_t> out;
            failAllocationAfter(n);
            try {
                r = t.encode(message, out);
            } catch (std::bad_alloc const&) {
                threw = true;
            }
            // Disarms the countdown at once. When encode makes fewer than n allocations the
            // failure is still pending and would strike a later allocation, such as one made by
            // the test framework.
            failAllocationAfter(0);
            appended = out.size();
        }
        const long leaked = liveAllocations() - before;
        ASSERT_EQ(leaked, 0) << "allocation " << n << " failing";
        // Success means neither an exception nor an error code. The 300 data bytes pack into 344
        // and the frame adds 16 more, so a complete frame is well above the 300 checked here.
        if (!threw && r == 0) {
            EXPECT_GT(appended, 300u);
            break;
        }
        EXPECT_EQ(appended, 0u) << "allocation " << n << " failing";
        // Counts failures that surfaced as exceptions, apart from those returned as a code, so
        // that the check after the loop can tell whether the throwing path was exercised.
        thrown += threw ? 1 : 0;
    }
    EXPECT_GE(thrown, 1) << "the append's failure was never reached";
}

TEST(TK46MessageTranslatorDeathTest, MessagesOfAnotherSetAndTheBufferEncodeAreProgrammingErrors)
{
    // In this style the test program is started again for each death check and runs the test up to
    // that statement, so the setup before it has to be repeatable.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TK46MessageTranslator t;
    ForeignMessage foreign;
    std::vector<uint8_t> out;
    EXPECT_DEATH(t.encode(foreign, out), "must be inherited from TK46Message");
    TK46SyncRequestMessage sync;
    uint8_t buffer[16];
    uint32_t length = 0;
    // The overload that writes into a caller's buffer must stop the program even for a valid
    // message and a buffer of ordinary size. The text is matched against what the dying process
    // writes to its error output.
    EXPECT_DEATH(t.encode(sync, buffer, sizeof buffer, length), "false");
}

TEST(TK46MessageTranslator, DecoderResultTable)
{
    constexpr int32_t kOk = 0;
    constexpr int32_t kShort = Protocol::kShortOrForeign;
    constexpr int32_t kUnsup = Protocol::kUnsupported;
    // Marks rows that must produce no message. It is needed beside the result because a row can
    // expect 0 and still no message.
    constexpr uint32_t kNone = 0xFFFFFFFF;
    // The smallest whole dump: six address bytes, data id 1 and one packed group. The helper fills
    // in a count of 15 and, for a sum of 31, a checksum of 61 hexadecimal.
    const std::vector<uint8_t> goodDump =
        bulk("00 00 14 01 01 00 00 00 00 01 01 02 03 04 05 06 07 00 00");
    std::vector<uint8_t> badSumDump = goodDump;
    // One flipped low bit makes the sum wrong but leaves a data byte, and the count is untouched,
    // so the checksum is the sole reason for refusal.
    badSumDump[badSumDump.size() - 2] ^= 0x01;
    // One sample piece with a packed length of 8 and a total size of 7. The count is 23, and the
    // checksum covers 14 as well: the sum is 75, which gives 35 hexadecimal.
    const std::vector<uint8_t> goodSample =
        extended("40 3E 00 00 00 00 00 14 01 01 00 00 00 00 03 02 05 00 08 00 00 00 07 "
                 "01 02 03 04 05 06 07 00 00");
    std::vector<uint8_t> badSumSample = goodSample;
    badSumSample[badSumSample.size() - 2] ^= 0x01;

    struct Row {
        const char* name;
        std::vector<uint8_t> frame;
        int32_t result;
        uint32_t type;
    };
    // Each row states the result and the message type, or none. Wrong lengths, makers, groups and
    // model bytes share one code, while a well-formed frame that is not handled gets another. Rows
    // built by bulk or extended have a right count and checksum, so they fail for the property in
    // their name. The rows named "count off" raise the count byte after the checksum was filled;
    // that byte lies before the summed range, so the checksum still holds and the count check is
    // what refuses them. Rows built by plain frame carry their count and checksum bytes literally.
    const Row rows[] = {
        // common checks
        {"seven bytes", hex("F0 M 10 3E 14 00 F7"), kShort, kNone},
        {"foreign maker", hex("F0 43 10 3E 14 00 71 F7"), kShort, kNone},
        {"foreign group", frame("10 3F 14 00 71"), kShort, kNone},
        {"sub-status above 4F", frame("50 3E 14 00 71"), kUnsup, kNone},
        {"device number 1", frame("11 3E 14 00 71"), kUnsup, kNone},
        {"wrong model byte", frame("10 3E 15 00 71"), kShort, kNone},
        {"bulk wrong model byte", frame("00 3E 00 03 15 01 01 00"), kShort, kNone},
        {"extended too short for model", frame("40 3E 00 00 00"), kShort, kNone},
        // bulk dump
        {"bulk ten bytes", frame("00 3E 00 01 14 01 01"), kShort, kNone},
        {"bulk count zero", frame("00 3E 00 00 14 01 01 00"), kShort, kNone},
        {"bulk address 04", bulk("00 00 14 04 01 00 00"), kOk, kNone},
        {"bulk address 02", bulk("00 00 14 02 01 00 00"), kUnsup, kNone},
        {"bulk address 03", bulk("00 00 14 03 01 00 00"), kUnsup, kNone},
        {"update data response", frame("00 3E 00 07 14 00 70 06 00 00 01 05 11"), kOk, kUpdateDataResponse},
        {"update data response long", frame("00 3E 00 07 14 00 70 06 00 00 01 05 11 00"), kShort, kNone},
        {"metadata response", frame("00 3E 00 03 14 00 70 02 00 11"), kOk, kMetadataResponse},
        {"metadata response short", frame("00 3E 00 03 14 00 70 02 00"), kShort, kNone},
        {"complex metadata response", frame("00 3E 00 03 14 00 70 04 01 11"), kOk, kComplexMetadataResponse},
        {"bulk 00 70 03", frame("00 3E 00 03 14 00 70 03 00 11"), kUnsup, kNone},
        {"bulk 00 71", frame("00 3E 00 03 14 00 71 02 00 11"), kUnsup, kNone},
        {"dump sixteen bytes", bulk("00 00 14 01 01 00 00 00 00 01 00"), kShort, kNone},
        {"dump data id 2", bulk("00 00 14 01 01 00 00 00 00 02 01 02 03 04 05 06 07 00 00"),
         Protocol::kWrongDataId, kNone},
        {"dump count off", [&] { auto f = goodDump; f[5] += 1; return f; }(), kShort, kNone},
        {"dump packed not whole", bulk("00 00 14 01 01 00 00 00 00 01 01 02 03 04 05 06 07 00 00 00"), kShort,
         kNone},
        {"dump bad checksum", badSumDump, Protocol::kChecksumMismatch, kNone},
        {"dump", goodDump, kOk, kSyncResponse},
        {"bulk 01 02", bulk("00 00 14 01 02 00 00"), kOk, kNone},
        // parameter change
        {"meters empty", frame("10 3E 14 02 03"), kOk, kNone},
        {"meters three bytes", frame("10 3E 14 02 03 00 00 00"), kShort, kNone},
        {"meters", frame("10 3E 14 02 03 00 00 00 00"), kOk, kMeterDataIndication},
        {"02 05 empty", frame("10 3E 14 02 05"), kOk, kNone},
        {"02 05 with payload", frame("10 3E 14 02 05 00"), kUnsup, kNone},
        {"param long", frame("10 3E 14 01 01 00 00 01 00 00 00 00 00 00 00 00 00 00 05"), kOk, kWriteParam},
        {"param short", frame("10 3E 14 01 01 00 00 01 00 00 00 00 00 00 00 05"), kOk, kWriteParam},
        {"param twelve", frame("10 3E 14 01 01 00 00 01 00 00 00 00 00 00 00 00 05"), kShort, kNone},
        {"param empty", frame("10 3E 14 01 01"), kShort, kNone},
        {"01 02 empty", frame("10 3E 14 01 02"), kShort, kNone},
        {"01 02 with payload", frame("10 3E 14 01 02 00"), kUnsup, kNone},
        {"00 71 empty", frame("10 3E 14 00 71"), kOk, kNone},
        {"00 71 with payload", frame("10 3E 14 00 71 00"), kUnsup, kNone},
        {"00 04 from the mixer", frame("10 3E 14 00 04 00"), kUnsup, kNone},
        {"03 01", frame("10 3E 14 03 01 00"), kUnsup, kNone},
        {"00 70 empty", frame("10 3E 14 00 70"), kShort, kNone},
        {"function 00", frame("10 3E 14 00 70 00 00"), kUnsup, kNone},
        {"function 08", frame("10 3E 14 00 70 08 00"), kUnsup, kNone},
        {"function 0B", frame("10 3E 14 00 70 0B 00"), kUnsup, kNone},
        {"model name", frame("10 3E 14 00 70 01 00 54 4B 34 36 00 00 00 00 00 00 00 00 00 00 00 00"), kOk,
         kModelNameResponse},
        {"model name short", frame("10 3E 14 00 70 01 00 54 4B 34 36 00 00 00 00 00 00 00 00 00 00 00"), kShort,
         kNone},
        {"versions fifteen", frame("10 3E 14 00 70 02 00 4D 41 49 4E 00 00 00 00 56 32 00 00 00 00"), kShort,
         kNone},
        {"versions sixteen", frame("10 3E 14 00 70 02 00 4D 41 49 4E 00 00 00 00 56 32 00 00 00 00 00"), kOk,
         kFirmwareVersionResponse},
        {"set sector", frame("10 3E 14 00 70 03 00 00 00 01"), kOk, kSetTargetSectorResponse},
        {"set sector long", frame("10 3E 14 00 70 03 00 00 00 01 00"), kShort, kNone},
        {"get sector", frame("10 3E 14 00 70 04 00 00 00 01 00 00 00 00 00 00"), kOk, kGetTargetSectorResponse},
        {"get sector short", frame("10 3E 14 00 70 04 00 00 00 01 00 00 00 00 00"), kShort, kNone},
        {"erase", frame("10 3E 14 00 70 05 00 00 00 01 00 00 00 00 00 00"), kOk, kEraseSectorResponse},
        {"erase short", frame("10 3E 14 00 70 05 00 00 00 01"), kShort, kNone},
        {"program", frame("10 3E 14 00 70 06 00 00 00 01 00 00 00 00 00 00"), kOk, kProgramSectorResponse},
        {"erase+program", frame("10 3E 14 00 70 07 00 00 00 01"), kOk, kEraseAndProgramSectorResponse},
        {"erase+program short", frame("10 3E 14 00 70 07 00 00 00"), kShort, kNone},
        {"verify", frame("10 3E 14 00 70 09 00"), kOk, kVerifyChecksumResponse},
        {"verify empty", frame("10 3E 14 00 70 09"), kShort, kNone},
        {"update mode", frame("10 3E 14 00 70 0A 01 00"), kOk, kUpdateModeResponse},
        {"update mode other", frame("10 3E 14 00 70 0A 02 00"), kShort, kNone},
        {"update mode short", frame("10 3E 14 00 70 0A 01"), kShort, kNone},
        // dump request (never a message)
        {"our own dump request", hex("F0 M 20 3E 14 01 01 00 00 00 00 01 F7"), kUnsup, kNone},
        {"dump request 00 01 01", frame("20 3E 14 00 01 01"), kShort, kNone},
        {"dump request 00 01 02", frame("20 3E 14 00 01 02"), kUnsup, kNone},
        {"dump request 00 01 06", frame("20 3E 14 00 01 06"), kUnsup, kNone},
        {"dump request 00 02", frame("20 3E 14 00 02 02"), kShort, kNone},
        // parameter request
        {"checksum request", frame("30 3E 14 00 70 08"), kOk, kChecksumRequest},
        {"parameter request other", frame("30 3E 14 00 70 02"), kUnsup, kNone},
        // extended bulk dump
        {"extended thirteen", frame("40 3E 00 00 00 00 01 14 01 01"), kShort, kNone},
        {"extended count zero", frame("40 3E 00 00 00 00 00 14 01 01 00 00"), kShort, kNone},
        {"extended address 04", frame("40 3E 00 00 00 00 02 14 04 01 00 00"), kOk, kNone},
        {"extended address 00", frame("40 3E 00 00 00 00 02 14 00 01 00 00"), kUnsup, kNone},
        {"extended address 02", frame("40 3E 00 00 00 00 02 14 02 01 00 00"), kUnsup, kNone},
        {"extended 01 02", frame("40 3E 00 00 00 00 02 14 01 02 00 00"), kOk, kNone},
        {"sample nineteen", extended("40 3E 00 00 00 00 00 14 01 01 00 00 00 00 03 00"), kShort, kNone},
        // twenty to twenty-six bytes cannot hold pad, piece, packed length and total size
        {"sample twenty-six", extended("40 3E 00 00 00 00 00 14 01 01 00 00 00 00 03 00 00 00 00 00 00 00 00"),
         kShort, kNone},
        {"sample twenty", extended("40 3E 00 00 00 00 00 14 01 01 00 00 00 00 03 00 00"), kShort, kNone},
        // ... but the data id is checked first
        {"sample twenty, data id 1", extended("40 3E 00 00 00 00 00 14 01 01 00 00 00 00 01 00 00"),
         Protocol::kWrongDataId, kNone},
        {"sample twenty-six, data id 1",
         extended("40 3E 00 00 00 00 00 14 01 01 00 00 00 00 01 00 00 00 00 00 00 00 00"), Protocol::kWrongDataId,
         kNone},
        {"sample data id 1",
         extended("40 3E 00 00 00 00 00 14 01 01 00 00 00 00 01 02 05 00 08 00 00 00 07 "
                  "01 02 03 04 05 06 07 00 00"),
         Protocol::kWrongDataId, kNone},
        {"sample count off", [&] { auto f = goodSample; f[8] += 1; return f; }(), kShort, kNone},
        {"sample packed not whole",
         extended("40 3E 00 00 00 00 00 14 01 01 00 00 00 00 03 02 05 00 08 00 00 00 07 "
                  "01 02 03 04 05 06 07 00 00 00"),
         kShort, kNone},
        {"sample bad checksum", badSumSample, Protocol::kChecksumMismatch, kNone},
        {"sample", goodSample, kOk, kSampleData},
    };
    for (const Row& row : rows) {
        const Decoded d = decodeFrame(row.frame);
        EXPECT_EQ(d.result, row.result) << row.name << ": " << toHex(row.frame);
        // Checked apart from the result, so a decoder that reports an error but still hands out a
        // message fails the row.
        if (row.type == kNone) {
            EXPECT_EQ(d.message, nullptr) << row.name;
        } else {
            ASSERT_NE(d.message, nullptr) << row.name;
            EXPECT_EQ(d.message->messageType(), row.type) << row.name;
        }
    }
}

TEST(TK46MessageTranslator, ParameterChangesCarryTheirFields)
{
    // Long form: item 300, channel 1, element 2, value 0xFFFFFFFF; short form: no element index.
    const Decoded longForm = decodeFrame(frame("10 3E 14 01 01 00 02 2C 00 00 01 00 00 02 0F 7F 7F 7F 7F"));
    // After the address 01 01 the long form has 14 bytes: three each for item, channel and
    // element, five for the value. The short form drops the element and has 11. The decoder tells
    // them apart by length alone, which is why 12 bytes are refused in the table above.
    const Decoded shortForm = decodeFrame(frame("10 3E 14 01 01 00 02 2C 00 00 01 00 00 00 00 05"));
    const auto* l = message_cast<TK46WriteParamMessage>(*longForm.message);
    const auto* s = message_cast<TK46WriteParamMessage>(*shortForm.message);
    ASSERT_TRUE(l && s);
    EXPECT_EQ(l->itemNumber, 300u);
    EXPECT_EQ(l->channel, 1u);
    EXPECT_EQ(l->elementIndex, 2u);
    EXPECT_EQ(l->value, 0xFFFFFFFFu);
    EXPECT_EQ(s->itemNumber, 300u);
    EXPECT_EQ(s->elementIndex, 0u);
    EXPECT_EQ(s->value, 5u);

    // What the application sends comes back unchanged.
    TK46WriteParamMessage sent(1151, 5, 63, 0x80000001);
    const Decoded back = decodeFrame(encoded(sent));
    const auto* b = message_cast<TK46WriteParamMessage>(*back.message);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->itemNumber, 1151u);
    EXPECT_EQ(b->channel, 5u);
    EXPECT_EQ(b->elementIndex, 63u);
    EXPECT_EQ(b->value, 0x80000001u);
}

TEST(TK46MessageTranslator, MetersAreSignedFourteenBitPairs)
{
    // Nine payload bytes: two meters, the last byte is ignored.
    const Decoded d = decodeFrame(frame("10 3E 14 02 03 7F 7F 40 00 3F 7F 00 05 01"));
    // Each value is two seven-bit bytes read as a 14-bit number with a sign: 7F 7F is 16383, which
    // stands for -1, and 40 00 is 8192, which stands for -8192. 3F 7F is the largest positive
    // value, 8191. A meter has two values and so takes four bytes.
    const auto* m = message_cast<TK46MeterDataIndicationMessage>(*d.message);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->meterCount, 2u);
    EXPECT_EQ(m->values, (std::vector<int16_t>{-1, -8192, 8191, 5}));
}

TEST(TK46MessageTranslator, ResponsesCarryTheirFields)
{
    {
        // One entry; the last byte of its version lies beyond the payload and reads as zero.
        const Decoded d = decodeFrame(frame("10 3E 14 00 70 02 00 4D 41 49 4E 00 00 00 00 56 32 2E 30 30 41 42"));
        const auto* m = message_cast<TK46FirmwareVersionResponseMessage>(*d.message);
        ASSERT_TRUE(m);
        ASSERT_EQ(m->versions.size(), 1u);
        EXPECT_EQ(m->versions[0].first, "MAIN");
        EXPECT_EQ(m->versions[0].second, "V2.00AB");
    }
    {
        // An entry is 16 bytes, eight of name and eight of version. A name that fills its eight
        // bytes leaves no room for a zero, so the decoder has to stop at the field's end and not
        // run on into the version.
        const Decoded d = decodeFrame(frame("10 3E 14 00 70 02 00 "
                                            "4D 41 49 4E 00 00 00 00 56 32 2E 30 30 00 00 00 "
                                            "53 4F 55 4E 44 50 41 44 56 31 2E 30 32 00 00 00"));
        const auto* m = message_cast<TK46FirmwareVersionResponseMessage>(*d.message);
        ASSERT_TRUE(m);
        ASSERT_EQ(m->versions.size(), 2u);
        EXPECT_EQ(m->versions[1].first, "SOUNDPAD"); // eight characters, no terminator
        EXPECT_EQ(m->versions[1].second, "V1.02");
    }
    {
        // The name ends at its first zero: the two 58 bytes after it must not show up in the text.
        const Decoded d = decodeFrame(frame("10 3E 14 00 70 01 00 54 4B 34 36 00 58 58 00 00 00 00 00 00 00 00 00"));
        const auto* m = message_cast<TK46ModelNameResponseMessage>(*d.message);
        ASSERT_TRUE(m);
        EXPECT_EQ(m->result, 0);
        EXPECT_EQ(m->modelName, "TK46");
    }
    {
        // L = 10: the checksum's second byte reads as zero, so only its top bit arrives.
        const Decoded d = decodeFrame(frame("10 3E 14 00 70 04 02 00 24 34 00 00 04 00 00 01"));
        // The ten payload bytes are the result 02, three for the sector, five for the size and the
        // first of two for the checksum. 01 with a zero behind it is 1 * 128, hence 0x80.
        const auto* m = message_cast<TK46GetTargetSectorResponseMessage>(*d.message);
        ASSERT_TRUE(m);
        EXPECT_EQ(m->result, 2);
        EXPECT_EQ(m->sectorNumber, 0x1234);
        EXPECT_EQ(m->sectorSize, 0x10000u);
        EXPECT_EQ(m->checksum, 0x80);
    }
    {
        const Decoded d = decodeFrame(frame("00 3E 00 07 14 00 70 06 03 00 01 05 11"));
        // After the function byte 06 come the result and a three-byte packet index: 00 01 05 is
        // 128 + 5, or 0x85.
        const auto* m = message_cast<TK46UpdateDataResponseMessage>(*d.message);
        ASSERT_TRUE(m);
        EXPECT_EQ(m->result, 3);
        EXPECT_EQ(m->packetIndex, 0x85);
    }
    {
        const Decoded d = decodeFrame(frame("10 3E 14 00 70 0A 01 07"));
        const auto* m = message_cast<TK46UpdateModeResponseMessage>(*d.message);
        ASSERT_TRUE(m);
        // The byte 01 after the function must match for this response, as the table above shows;
        // the result is the byte behind it.
        EXPECT_EQ(m->result, 7);
    }
}

TEST(TK46MessageTranslator, DumpsUnpackToWholeGroups)
{
    // A chunk write with data id 1 has the layout of the mixer's dump.
    std::vector<uint8_t> chunk(200);
    // The product is cut to eight bits, so the values wrap and top bits are spread over the
    // positions within the groups.
    for (size_t i = 0; i < chunk.size(); ++i) chunk[i] = static_cast<uint8_t>(i * 37);
    TK46WriteParamsMessage write(Protocol::kParameterSetDataId, ownedCopy(chunk), static_cast<uint16_t>(chunk.size()));
    const Decoded dump = decodeFrame(encoded(write));
    const auto* d = message_cast<TK46SyncResponseMessage>(*dump.message);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->dataId, 1u);
    // 200 bytes need (200 + 6) / 7 = 29 groups, and 29 * 7 is 203. The frame does not record the
    // original length, so the padding comes back as part of the data and is checked to be zero
    // below.
    ASSERT_EQ(d->size, 203u); // 29 whole groups
    EXPECT_TRUE(std::equal(chunk.begin(), chunk.end(), d->data.get()));
    EXPECT_EQ(std::count(d->data.get() + 200, d->data.get() + 203, 0), 3);

    // A sample piece keeps its header fields; its size is the unpacked length.
    std::vector<uint8_t> piece(7168);
    // Mixing in the higher index bits makes the 256-byte stretches differ, so a block that is
    // shifted or repeated by 256 does not go unnoticed.
    for (size_t i = 0; i < piece.size(); ++i) piece[i] = static_cast<uint8_t>(i ^ (i >> 8));
    // 7168 is 1024 whole groups, so no padding appears and the size comes back exactly. 0x0FFFFFFF
    // is 28 set bits, the most that the four bytes of the total size can hold.
    TK46SampleDataMessage sent(5, 255, 0x0FFFFFFF, ownedCopy(piece), 7168);
    const Decoded back = decodeFrame(encoded(sent));
    const auto* s = message_cast<TK46SampleDataMessage>(*back.message);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->pad, 5);
    EXPECT_EQ(s->pieceIndex, 255);
    EXPECT_EQ(s->totalSize, 0x0FFFFFFFu);
    ASSERT_EQ(s->size, 7168u);
    EXPECT_TRUE(std::equal(piece.begin(), piece.end(), s->data.get()));

    // A short last piece: its 3 bytes fill one group and come back as 7. A receiver has to work
    // out where the real data ends, because the size of the piece includes the padding.
    TK46SampleDataMessage tail(0, 3, 10, ownedCopy(hex("01 02 03")), 3);
    const Decoded t = decodeFrame(encoded(tail));
    const auto* ts = message_cast<TK46SampleDataMessage>(*t.message);
    ASSERT_TRUE(ts);
    EXPECT_EQ(ts->size, 7u);
}

TEST(TK46MessageTranslator, PackUnpackRoundTrips)
{
    std::mt19937 rng(7);
    // The lengths sit on and beside group borders, such as 6, 7, 8 and 13, 14, 15, with the empty
    // block and the large sizes used by sample pieces and full chunks added.
    for (uint32_t n : {0u, 1u, 6u, 7u, 8u, 13u, 14u, 15u, 100u, 7168u, 14329u}) {
        // Exactly n bytes on the heap, so a read past the input shows under the sanitizer.
        std::unique_ptr<uint8_t[]> in(new uint8_t[n ? n : 1]);
        for (uint32_t i = 0; i < n; ++i) in[i] = static_cast<uint8_t>(rng());
        // One byte more than needed, filled with a value that has its top bit set. No packed byte
        // can look like it, so a write past the end is certain to change it.
        std::vector<uint8_t> packed(TK46MessageTranslator::packedLength(n) + 1, 0xEE);
        uint32_t length = 0;
        // Starts at 5 rather than 0 to show that the encoder adds to the running sum. This lets a
        // caller begin with the header bytes and go on with the packed block.
        uint32_t sum = 5;
        ASSERT_EQ(TK46MessageTranslator::encodeNibbleDataBlock(in.get(), n, packed.data(), length, sum), 0);
        ASSERT_EQ(length, (n + 6) / 7 * 8) << n;
        EXPECT_EQ(packed[length], 0xEE) << "wrote past the packed length for " << n;
        uint32_t expectedSum = 5;
        for (uint32_t i = 0; i < length; ++i) {
            ASSERT_LT(packed[i], 0x80);
            expectedSum += packed[i];
        }
        EXPECT_EQ(sum, expectedSum);

        uint8_t* out = nullptr;
        // Begins with a wrong size so that an unpacked length the decoder forgets to set is
        // noticed, above all for n = 0, where 0 is expected.
        uint32_t size = 99;
        uint8_t unpackSum = 0;
        ASSERT_EQ(TK46MessageTranslator::decodeNibbleDataBlock(packed.data(), length, out, size, unpackSum), 0);
        // The decoder allocates the output array and leaves it to the caller. Taking ownership
        // before the assertion below means an early return still frees it.
        std::unique_ptr<uint8_t[]> owned(out);
        ASSERT_EQ(size, length / 8 * 7);
        EXPECT_TRUE(std::equal(in.get(), in.get() + n, out)) << n;
        EXPECT_EQ(std::count(out + n, out + size, 0), static_cast<long>(size - n));
        // The unpacking sum is taken over the packed bytes, starts from zero and is kept to seven
        // bits, so the 5 the encoder began with is taken off first.
        EXPECT_EQ(unpackSum, (expectedSum - 5) & 0x7F);
    }

    // Golden group, and a second group holding the eighth byte.
    const std::vector<uint8_t> eight = hex("80 01 02 03 04 05 FF 90");
    uint8_t packed[16];
    uint32_t length = 0;
    uint32_t sum = 0;
    ASSERT_EQ(TK46MessageTranslator::encodeNibbleDataBlock(eight.data(), 8, packed, length, sum), 0);
    // The second group fixes the order of the top bits: 90 is the first byte of its group and its
    // bit lands in 40, so the seventh byte's bit lands in 01. The first group alone could not show
    // this, as both of its ends are set.
    EXPECT_EQ(toHex(std::vector<uint8_t>(packed, packed + length)),
              "00 01 02 03 04 05 7F 41 10 00 00 00 00 00 00 40");

    uint8_t* out = nullptr;
    uint32_t size = 9;
    uint8_t s8 = 0;
    // Twelve bytes are a group and a half. The block is refused as a whole and the size is reset
    // to 0, so a caller cannot go on with the old value of 9.
    EXPECT_EQ(TK46MessageTranslator::decodeNibbleDataBlock(packed, 12, out, size, s8), Protocol::kShortOrForeign);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(TK46MessageTranslator::decodeNibbleDataBlock(nullptr, 8, out, size, s8), Protocol::kFailure);
    // A null input is an error as soon as there is a byte to read from it. The checksum function
    // below has no error code and gives 0 for null instead.
    EXPECT_EQ(TK46MessageTranslator::encodeNibbleDataBlock(nullptr, 1, packed, length, sum), Protocol::kFailure);
    EXPECT_EQ(TK46MessageTranslator::calcCheckSum(nullptr, 3), 0);
    // The bytes add up to 4, and 128 - 4 is 7C: the checksum is whatever brings the seven-bit
    // total back to zero. This is also the checksum in the golden frame of the empty chunk.
    EXPECT_EQ(TK46MessageTranslator::calcCheckSum(hex("01 01 00 00 00 00 02").data(), 7), 0x7C);
}

TEST(TK46MessageTranslator, NumberForms)
{
    uint8_t b[5];
    // 0xAB is 171, or 1 * 128 + 43, so it is split into 01 and 2B.
    TK46MessageTranslator::encodeNibbleData8(b, 0xAB);
    EXPECT_EQ(toHex({b, b + 2}), "01 2B");
    uint8_t v8 = 0;
    const uint8_t odd[2] = {0x7F, 0x7F}; // only bit 0 of the first byte counts
    TK46MessageTranslator::decodeNibbleData8(odd, v8);
    EXPECT_EQ(v8, 0xFF);
    uint16_t v16 = 0;
    const uint8_t wide[3] = {0x7F, 0x7F, 0x7F}; // keeps the low 16 bits
    // Three seven-bit bytes hold 21 bits. All set, they make 0x1FFFFF, and the five bits above the
    // sixteenth are dropped without an error.
    TK46MessageTranslator::decodeNibbleData16(wide, v16);
    EXPECT_EQ(v16, 0xFFFF);
    EXPECT_EQ(TK46MessageTranslator::encodeNibbleData16(nullptr, 1), Protocol::kFailure);
    EXPECT_EQ(TK46MessageTranslator::encodeNibbleData32(nullptr, 1), Protocol::kFailure);
    uint32_t v32 = 0;
    EXPECT_EQ(TK46MessageTranslator::decodeNibbleData32(nullptr, v32), Protocol::kFailure);
    // The values lie around the points where another byte comes into use: 7F is the last that fits
    // in one, 80 needs a second and 3FFF fills two. FFFFFFFF becomes 0F 7F 7F 7F 7F, the full use
    // of the five-byte buffer.
    for (uint32_t v : {0u, 1u, 0x7Fu, 0x80u, 0x3FFFu, 0x12345678u, 0xFFFFFFFFu}) {
        TK46MessageTranslator::encodeNibbleData32(b, v);
        TK46MessageTranslator::decodeNibbleData32(b, v32);
        EXPECT_EQ(v32, v);
    }
}
