/*
 * Checks the wire format of the legacy firmware updater in both directions, with no port or thread
 * involved. Outgoing frames are built by buildCommandFrame and compared byte for byte with what
 * TK46MessageTranslator encodes for the equivalent message, so the two encoders have to agree.
 * Incoming frames are literal byte tables run through three stages: MidiFrameCutter splits a byte
 * stream into frames, SysExTranslator_FirmUpdate names the command a frame answers, and readAnswer
 * extracts its values. The 7-bit packing and the checksum beneath them have a test of their own.
 */
#include "firmware/legacy/SysExFirmUpdate.h"

#include "mixer/protocol/TK46Message.h"
#include "mixer/protocol/TK46MessageTranslator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

using namespace FirmUpdate;

namespace {

std::vector<uint8_t> vec(const QByteArray& b)
{
    return std::vector<uint8_t>(b.begin(), b.end());
}

// A failed encode is only recorded, not fatal, so the caller still gets whatever was written to
// out and its own comparison runs as well.
std::vector<uint8_t> translated(TK46::TK46Message& m)
{
    TK46::TK46MessageTranslator t;
    std::vector<uint8_t> out;
    EXPECT_EQ(t.encode(m, out), 0);
    return out;
}

// The step 37 is odd, so 256 consecutive bytes take every value once. That brings in bytes above
// 0x7F, which the 7-bit packing has to split: pattern(256, 9) starts 9, 46, 83, 120, 157, and 157
// already has its top bit set.
QByteArray pattern(int n, int seed)
{
    QByteArray b;
    for (int i = 0; i < n; ++i) b.append(static_cast<char>((i * 37 + seed) & 0xFF));
    return b;
}

// Makes a heap copy that the message can take over. The length does not travel with it, so the
// caller has to pass it separately, as the update data row does with 256.
TK46::OwnedBytes owned(const QByteArray& b)
{
    TK46::OwnedBytes p(new uint8_t[b.size()]);
    std::copy(b.begin(), b.end(), p.get());
    return p;
}

// Stands in for the receiver of translated answers. It keeps only the command numbers of
// notifications, in order of arrival, and accepts each output.
struct RecordingSink : CommandSink {
    std::vector<QByteArray> sent;
    std::vector<int> notified;
    bool output(const QByteArray& f) override
    {
        sent.push_back(f);
        return true;
    }
    void notify(int command, const uint8_t*, int) override { notified.push_back(command); }
};

TEST(LegacyFrames, EveryCommandMatchesTheApplicationsFrameOfTheSameMessage)
{
    const QByteArray header = pattern(100, 3);
    const QByteArray packet = pattern(256, 9);
    struct Row {
        const char* name;
        int command;
        CommandData data;
        // Returns a raw pointer that the loop below hands to a unique_ptr; each call makes a new
        // message.
        std::function<TK46::TK46Message*()> make;
    };
    // One filled CommandData serves several commands, each of which encodes only the fields it
    // needs: the erase rows expect just the sector number, the checksum row just 0xAB.
    CommandData sector;
    sector.sector = 0x1234;
    sector.size = 4096;
    sector.checksum = 0xAB;
    CommandData meta;
    meta.bytes = header;
    CommandData data;
    data.packet = 16;
    data.bytes = packet;
    const std::vector<Row> rows = {
        {"firmware version", CmdFirmwareVersion, {}, [] { return new TK46::TK46FirmwareVersionRequestMessage(); }},
        {"update mode", CmdEnterUpdateMode, {}, [] { return new TK46::TK46UpdateModeRequestMessage(); }},
        {"model name", CmdModelName, {}, [] { return new TK46::TK46ModelNameRequestMessage(); }},
        {"set target", CmdSetTargetSector, sector,
         [] { return new TK46::TK46SetTargetSectorRequestMessage(0x1234, 4096, 0xAB); }},
        {"erase and program", CmdEraseAndProgram, sector,
         [] { return new TK46::TK46EraseAndProgramSectorRequestMessage(0x1234); }},
        {"erase", CmdErase, sector, [] { return new TK46::TK46EraseSectorRequestMessage(0x1234); }},
        {"program", CmdProgram, sector, [] { return new TK46::TK46ProgramSectorRequestMessage(0x1234); }},
        {"checksum", CmdChecksum, sector, [] { return new TK46::TK46NotifyChecksumRequestMessage(0, 0xAB); }},
        {"reboot", CmdReboot, {}, [] { return new TK46::TK46RebootRequestMessage(); }},
        {"metadata", CmdMetadata, meta,
         [&] { return new TK46::TK46MetadataRequestMessage(vec(header)); }},
        // The same layout; only where counting starts differs (from 1 here, from 0 there).
        {"update data", CmdUpdateData, data,
         [&] { return new TK46::TK46UpdateDataRequestMessage(16, owned(packet), 256); }},
    };
    for (const Row& row : rows) {
        std::unique_ptr<TK46::TK46Message> m(row.make());
        EXPECT_EQ(vec(buildCommandFrame(row.command, row.data)), translated(*m)) << row.name;
    }
    // These numbers have no outgoing frame. The result has to be empty even though data is filled
    // in, so an empty array is how a caller recognises an unsupported command.
    for (int none : {int(CmdSearchPort), int(CmdSectorStatus), 0, 15})
        EXPECT_TRUE(buildCommandFrame(none, data).isEmpty()) << none;
}

TEST(LegacyFrames, AllMetadataPacksEachHeaderByItself)
{
    // Each header is packed on its own, so each one's last group is padded: the frame equals
    // one packing of the headers padded to whole groups.
    CommandData all;
    // Neither length is a multiple of 7, so both headers need padding: 100 + 5 = 105 bytes make 15
    // groups, and 116 + 3 = 119 make 17. Packed as one run, the second header would start inside
    // the last group of the first.
    all.headers = {pattern(100, 1), pattern(116, 2)};
    QByteArray padded = all.headers[0] + QByteArray(5, '\0') + all.headers[1] + QByteArray(3, '\0');
    TK46::TK46ComplexMetadataRequestMessage m(vec(padded));
    const QByteArray frame = buildCommandFrame(CmdAllMetadata, all);
    EXPECT_EQ(vec(frame), translated(m));
    // Each group of 7 bytes becomes 8 on the wire. The frame is 9 leading bytes, the command code,
    // 120 + 136 packed bytes, then the checksum and the end byte: 268 in all.
    EXPECT_EQ(frame.size(), 9 + 1 + 8 * 15 + 8 * 17 + 2);
    EXPECT_TRUE(buildCommandFrame(CmdAllMetadata, CommandData()).isEmpty());
}

// Covers the number, packing and checksum helpers by themselves, so that a failure here explains
// failures in the frame tests.
TEST(LegacyFrames, SevenBitRoutines)
{
    QByteArray out;
    translateUint16_FirmUpdate(out, 300);
    // A 16-bit value takes three bytes of at most 7 bits, highest first: 300 = 2 * 128 + 0x2C.
    EXPECT_EQ(vec(out), (std::vector<uint8_t>{0x00, 0x02, 0x2C}));
    const auto* p = reinterpret_cast<const uint8_t*>(out.constData());
    // Set to 5 although the buffer holds 3 bytes, so that after one value 2 remain, one too few
    // for another. The refused reads must therefore check the count before they touch the buffer.
    int remaining = 5;
    uint16_t v = 0;
    ASSERT_TRUE(getUint16_FirmUpdate(p, remaining, v));
    EXPECT_EQ(v, 300);
    EXPECT_EQ(remaining, 2);
    EXPECT_FALSE(getUint16_FirmUpdate(p, remaining, v)) << "two bytes left";
    uint32_t v32 = 0;
    EXPECT_FALSE(getUint32_FirmUpdate(p, remaining, v32));

    const uint8_t seven[7] = {0x80, 1, 2, 3, 4, 5, 0xFF};
    ASSERT_TRUE(convertTo7bit(seven, 7, out));
    // Seven low parts come first, then one byte that collects the top bits, with bit 6 for the
    // first byte and bit 0 for the seventh. Here the first and last have it set, giving 0x40 +
    // 0x01 = 0x41. The earlier contents of out are replaced, not extended.
    EXPECT_EQ(vec(out), (std::vector<uint8_t>{0x00, 1, 2, 3, 4, 5, 0x7F, 0x41}));
    const uint8_t eight[8] = {1, 2, 3, 4, 5, 6, 7, 0x88};
    ASSERT_TRUE(convertTo7bit(eight, 8, out));
    ASSERT_EQ(out.size(), 16);
    // The eighth byte opens a second group, filled up with zeros to seven. 0x88 leaves 0x08 and
    // its top bit lands in bit 6 of the collecting byte.
    EXPECT_EQ(vec(out.mid(8)), (std::vector<uint8_t>{0x08, 0, 0, 0, 0, 0, 0, 0x40}));
    EXPECT_FALSE(convertTo7bit(eight, 0, out));

    const QByteArray dump = makeBulkDump(QByteArray("\x01\x02\x03\x04", 4));
    EXPECT_EQ(uint8_t(dump[4]), 0x00);
    // The length field counts from index 7 up to the checksum, so it is 2 header bytes + 4 payload
    // bytes = 6.
    EXPECT_EQ(uint8_t(dump[5]), 0x06);
    EXPECT_EQ(calcCheckSum(reinterpret_cast<const uint8_t*>(dump.constData()), int(dump.size()), 7,
                           int(dump.size()) - 2),
              0) << "the checksum byte completes the sum";
    // The end index 9 lies beyond the last index, 6, and gives 0 instead of a read past the array.
    EXPECT_EQ(calcCheckSum(seven, 7, 3, 9), 0) << "range outside the frame";
}

// The third byte selects the frame's form, and a code has meaning only within its form: 0x06 is
// CmdProgram under 0x10 but CmdUpdateData under 0x00 and 0x20. Frames of the 0x00 form carry two
// length bytes, which move the code from index 7 to index 9. An unassigned code, another
// manufacturer byte, a truncated frame or an unknown form must produce no notification.
TEST(LegacyFrames, AnswersAreReportedAsTheirCommands)
{
    struct Row {
        std::vector<uint8_t> frame;
        int command; // 0: not reported
    };
    const uint8_t M = 0x7D;
    const std::vector<Row> rows = {
        {{0xF0, M, 0x10, 0x3E, 0x14, 0x00, 0x70, 0x01, 0x00, 0xF7}, CmdModelName},
        {{0xF0, M, 0x10, 0x3E, 0x14, 0x00, 0x70, 0x02, 0x00, 0xF7}, CmdFirmwareVersion},
        {{0xF0, M, 0x10, 0x3E, 0x14, 0x00, 0x70, 0x04, 0x00, 0xF7}, CmdSectorStatus},
        {{0xF0, M, 0x10, 0x3E, 0x14, 0x00, 0x70, 0x05, 0x00, 0xF7}, CmdErase},
        {{0xF0, M, 0x10, 0x3E, 0x14, 0x00, 0x70, 0x06, 0x00, 0xF7}, CmdProgram},
        {{0xF0, M, 0x10, 0x3E, 0x14, 0x00, 0x70, 0x07, 0x00, 0xF7}, CmdEraseAndProgram},
        {{0xF0, M, 0x10, 0x3E, 0x14, 0x00, 0x70, 0x08, 0x00, 0xF7}, 0},
        {{0xF0, M, 0x10, 0x3E, 0x14, 0x00, 0x70, 0x09, 0x00, 0xF7}, CmdChecksum},
        {{0xF0, M, 0x10, 0x3E, 0x14, 0x00, 0x70, 0x0A, 0x01, 0x00, 0xF7}, CmdEnterUpdateMode},
        {{0xF0, M, 0x00, 0x3E, 0x00, 0x04, 0x14, 0x00, 0x70, 0x02, 0x00, 0x0E, 0xF7}, CmdMetadata},
        {{0xF0, M, 0x00, 0x3E, 0x00, 0x04, 0x14, 0x00, 0x70, 0x04, 0x00, 0x0C, 0xF7}, CmdAllMetadata},
        {{0xF0, M, 0x00, 0x3E, 0x00, 0x07, 0x14, 0x00, 0x70, 0x06, 0x00, 0, 0, 1, 0x09, 0xF7}, CmdUpdateData},
        {{0xF0, M, 0x20, 0x3E, 0x14, 0x00, 0x70, 0x06, 0x00, 0xF7}, CmdUpdateData},
        {{0xF0, M, 0x00, 0x3E, 0x00, 0x04, 0x14, 0x00, 0x70, 0x08, 0x00, 0x0C, 0xF7}, 0},
        {{0xF0, 0x43, 0x10, 0x3E, 0x14, 0x00, 0x70, 0x01, 0x00, 0xF7}, 0},
        {{0xF0, M, 0x10, 0x3E}, 0},
        {{0xF0, M, 0x50, 0x3E, 0x14, 0x00, 0x70, 0x01, 0x00, 0xF7}, 0},
    };
    for (const Row& row : rows) {
        // A new sink and translator for each row keep one frame's outcome from counting towards
        // the next.
        RecordingSink sink;
        SysExTranslator_FirmUpdate t(&sink);
        t.read(row.frame.data(), int(row.frame.size()));
        if (row.command == 0) {
            EXPECT_TRUE(sink.notified.empty()) << "frame code " << int(row.frame[7]);
        } else {
            ASSERT_EQ(sink.notified.size(), 1u) << row.command;
            EXPECT_EQ(sink.notified[0], row.command);
        }
    }
}

// Separates two outcomes of a bad length. An answer is dropped when the command treats it as too
// short, while other wrong lengths give result 255. Which short lengths are dropped depends on the
// command: a 10-byte CmdSetTargetSector answer is, a 12-byte CmdEraseAndProgram answer is not.
TEST(LegacyFrames, AWrongLengthIsAFailureAndATooShortAnswerIsDropped)
{
    const uint8_t M = 0x7D;
    struct Row {
        int command;
        std::vector<uint8_t> frame;
        bool dropped;
        // Compared only for answers that are not dropped.
        int result;
    };
    const std::vector<Row> rows = {
        {CmdSetTargetSector, {0xF0, M, 0x10, 0x3E, 0x14, 0x00, 0x70, 0x03, 0x00, 0x00, 0x02, 0x2C, 0xF7}, false, 0},
        {CmdSetTargetSector, {0xF0, M, 0x10, 0x3E, 0x14, 0x00, 0x70, 0x03, 0x00, 0x00, 0x02, 0x2C, 0x00, 0xF7}, false, 255},
        {CmdSetTargetSector, {0xF0, M, 0x10, 0x3E, 0x14, 0x00, 0x70, 0x03, 0x00, 0xF7}, true, 0},
        {CmdEraseAndProgram, {0xF0, M, 0x10, 0x3E, 0x14, 0x00, 0x70, 0x07, 0x00, 0x00, 0x02, 0xF7}, false, 255},
        {CmdChecksum, {0xF0, M, 0x10, 0x3E, 0x14, 0x00, 0x70, 0x09, 0x00, 0xF7}, false, 0},
        {CmdChecksum, {0xF0, M, 0x10, 0x3E, 0x14, 0x00, 0x70, 0x09, 0x00, 0x00, 0xF7}, false, 255},
        {CmdEnterUpdateMode, {0xF0, M, 0x10, 0x3E, 0x14, 0x00, 0x70, 0x0A, 0x01, 0x00, 0xF7}, false, 0},
        {CmdEnterUpdateMode, {0xF0, M, 0x10, 0x3E, 0x14, 0x00, 0x70, 0x0A, 0x01, 0x00, 0x00, 0xF7}, false, 255},
        {CmdModelName, {0xF0, M, 0x10, 0x3E, 0x14, 0x00, 0x70, 0x01, 0x00, 'T', 'K', 0xF7}, false, 255},
        {CmdUpdateData, {0xF0, M, 0x00, 0x3E, 0x00, 0x07, 0x14, 0x00, 0x70, 0x06, 0x00, 0x00, 0xF7}, true, 0},
        {CmdUpdateData, {0xF0, M, 0x00, 0x3E, 0x00, 0x07, 0x14, 0x00, 0x70, 0x06, 0x03, 0, 0, 1, 0x09, 0xF7}, false, 3},
        {CmdSectorStatus, {0xF0, M, 0x10, 0x3E, 0x14, 0x00, 0x70, 0x04, 0x00, 0, 0, 5, 0, 0, 0, 0x20, 0, 0x01, 0x7F, 0xF7},
         false, 0},
    };
    for (const Row& row : rows) {
        const Answer a = readAnswer(row.command, row.frame.data(), int(row.frame.size()));
        EXPECT_EQ(a.dropped, row.dropped) << row.command << " length " << row.frame.size();
        if (!row.dropped) {
            EXPECT_EQ(a.result, row.result) << row.command << " length " << row.frame.size();
        }
    }
    // Relies on the table order: the sector status row has to stay last, and the update data row
    // with result 3 has to stay at index 10.
    const std::vector<uint8_t> status = rows.back().frame;
    const Answer s = readAnswer(CmdSectorStatus, status.data(), int(status.size()));
    EXPECT_EQ(s.sector, 5);
    // The size is five 7-bit bytes, 0 0 0 0x20 0, so 0x20 * 128 = 4096. The byte after it is split
    // in two: 0x01 0x7F gives 128 + 127 = 0xFF.
    EXPECT_EQ(s.value32, 4096u);
    EXPECT_EQ(s.value8, 0xFF);
    const Answer p = readAnswer(CmdUpdateData, rows[10].frame.data(), int(rows[10].frame.size()));
    // The packet number is read even though this answer carries the non-zero result 3.
    EXPECT_EQ(p.packet, 1);

    std::vector<uint8_t> versions = {0xF0, M, 0x10, 0x3E, 0x14, 0x00, 0x70, 0x02, 0x00};
    for (const char* field : {"MAIN", "V12.03", "BOOT", "V1.00"}) {
        // Fields are 8 bytes wide and zero-filled, and the reader pairs them up as name and
        // version. Four fields make the two entries expected below.
        std::vector<uint8_t> f(8, 0);
        std::copy(field, field + strlen(field), f.begin());
        versions.insert(versions.end(), f.begin(), f.end());
    }
    versions.push_back(0xF7);
    const Answer v = readAnswer(CmdFirmwareVersion, versions.data(), int(versions.size()));
    ASSERT_EQ(v.versions.size(), 2);
    EXPECT_EQ(v.versions[0], qMakePair(QString("MAIN"), QString("V12.03")));
    EXPECT_EQ(v.versions[1], qMakePair(QString("BOOT"), QString("V1.00")));
}

TEST(LegacyFrames, FramesAreCutAcrossDeliveriesAndAnEndlessOneIsCapped)
{
    MidiFrameCutter cutter;
    std::vector<std::vector<uint8_t>> frames;
    // Copies each frame out during the callback, so the checks do not depend on how long the
    // cutter's buffer stays valid.
    auto keep = [&](const uint8_t* f, int n) { frames.emplace_back(f, f + n); };
    const std::vector<uint8_t> a = {0x00, 0xF0, 0x7D, 0x10, 0x3E, 0x14};
    // Finishes the frame begun in a, holds one complete short frame, and leaves two bytes of a
    // third. The stray 0x00 at the front of a belongs to no frame and is skipped.
    const std::vector<uint8_t> b = {0x00, 0x70, 0x09, 0x00, 0xF7, 0xF0, 0x01, 0xF7, 0xF0, 0x02};
    cutter.feed(a.data(), int(a.size()), keep);
    EXPECT_TRUE(frames.empty()) << "nothing before the end byte";
    cutter.feed(b.data(), int(b.size()), keep);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0], (std::vector<uint8_t>{0xF0, 0x7D, 0x10, 0x3E, 0x14, 0x00, 0x70, 0x09, 0x00, 0xF7}));
    EXPECT_EQ(frames[1], (std::vector<uint8_t>{0xF0, 0x01, 0xF7}));
    EXPECT_EQ(cutter.partialSize(), 2);

    // A frame that never ends is held only up to the cap; what follows it until the next
    // start byte is dropped with it.
    frames.clear();
    // These bytes continue the frame left open by 0xF0 0x02, since nothing in them ends it.
    const std::vector<uint8_t> endless(200 * 1024, 0x11);
    cutter.feed(endless.data(), int(endless.size()), keep);
    EXPECT_LE(cutter.partialSize(), MidiFrameCutter::kPartialCap);
    // The first 0xF7 would end the oversized frame, which is already given up, so only the short
    // frame after it is delivered.
    const std::vector<uint8_t> tail = {0x22, 0xF7, 0xF0, 0x03, 0xF7};
    cutter.feed(tail.data(), int(tail.size()), keep);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0], (std::vector<uint8_t>{0xF0, 0x03, 0xF7}));
}

} // namespace
