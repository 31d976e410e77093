// The simulated mixer, driven through the application's own translator: each side was
// written apart, so agreement here means both read the frame layout the same way.
#include "sim/tk46/SimTK46.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <random>
#include <sstream>
#include <thread>

#include "mixer/protocol/TK46MessageTranslator.h"
#include "sim/tk46/SimPlainImage.h"

using namespace TK46;
using namespace TK46Sim;

namespace {

using MessagePtr = std::unique_ptr<TK46Message>;

// The host end of a loopback line to the simulator, with a clock the test moves.
struct Line {
    // The sink appends to rx whatever the simulator sends, and receive() decodes it from there.
    // Both callbacks capture this, so a Line must not be copied or moved once built.
    SimTK46 sim;
    TK46MessageTranslator translator;
    std::vector<uint8_t> rx;
    uint64_t clock = 10000;

    explicit Line(SimConfig config = SimConfig()) : sim(nullptr, std::move(config))
    {
        sim.setClock([this] { return clock; });
        sim.setSink([this](const uint8_t* b, size_t n) { rx.insert(rx.end(), b, b + n); });
    }

    void send(TK46Message&& m)
    {
        std::vector<uint8_t> bytes;
        // On failure this ASSERT returns from send() alone, and the calling test continues.
        ASSERT_EQ(translator.encode(m, bytes), 0);
        sim.onHostBytes(bytes.data(), bytes.size());
    }

    std::vector<MessagePtr> receive()
    {
        std::list<Pexa::Communication::AbstractMessage*> list;
        translator.decode(rx, list);
        std::vector<MessagePtr> out;
        // The list holds raw pointers that the caller has to free, so each is put into a
        // unique_ptr at once.
        for (auto* m : list) out.emplace_back(static_cast<TK46Message*>(m));
        return out;
    }

    // Moves the clock in one jump and polls once, however long the jump. A test that wants several
    // timed events has to advance in several steps.
    void advance(uint64_t ms)
    {
        clock += ms;
        sim.poll();
    }
};

// Copies the bytes into an array the message can own. The extra byte keeps the array from having
// length zero for an empty vector; the real size is passed to the message separately.
OwnedBytes owned(const std::vector<uint8_t>& v)
{
    OwnedBytes p(new uint8_t[v.size() + 1]);
    std::copy(v.begin(), v.end(), p.get());
    return p;
}

// Turns a message into text that can be compared in a list. All numbers are hexadecimal: a write
// of 127 to item 6, channel 2, element 0 reads "1:6/2/0=7f". Other types show only their type
// number, so their contents are not compared.
std::string describe(const TK46Message& m)
{
    std::ostringstream s;
    s << std::hex << m.messageType();
    if (auto* p = message_cast<TK46WriteParamMessage>(m))
        s << ':' << p->itemNumber << '/' << p->channel << '/' << p->elementIndex << '=' << p->value;
    return s.str();
}

std::vector<std::string> describeAll(const std::vector<MessagePtr>& ms)
{
    std::vector<std::string> out;
    for (auto& m : ms) out.push_back(describe(*m));
    return out;
}

// Chunk file with one list chunk and one data chunk, as the host's model writes it.
std::vector<uint8_t> chunkFile(const std::string& name, const std::vector<uint8_t>& list,
                               const std::vector<uint8_t>& data)
{
    // Builds a 32-byte header: the tag in the first 16 bytes, padded with zeros, then the version
    // at offset 24 and the size at offset 28, both with the low byte first. Version 10203 is
    // stored as DB 27 00 00.
    auto header = [&](const std::string& tag, size_t size) {
        std::vector<uint8_t> h(32, 0);
        std::memcpy(h.data(), tag.data(), std::min<size_t>(tag.size(), 16));
        const uint32_t version = 10203;
        for (int i = 0; i < 4; ++i) h[24 + i] = static_cast<uint8_t>(version >> (8 * i));
        for (int i = 0; i < 4; ++i) h[28 + i] = static_cast<uint8_t>(size >> (8 * i));
        return h;
    };
    // Each header gives the size of its own part only, so the reader finds the D_ header right
    // after the list bytes.
    std::vector<uint8_t> f = header("F_" + name, list.size());
    f.insert(f.end(), list.begin(), list.end());
    auto d = header("D_" + name, data.size());
    f.insert(f.end(), d.begin(), d.end());
    f.insert(f.end(), data.begin(), data.end());
    return f;
}

uint32_t value(SimTK46& sim, uint16_t item, uint16_t ch, uint16_t element = 0)
{
    // Unlike a zero, this start value cannot pass for a plausible reading when the item or channel
    // is refused.
    uint32_t v = 0xDEAD;
    sim.param(item, ch, v, element);
    return v;
}

} // namespace

TEST(SimTK46, AnswersTheAttachSequence)
{
    Line line;
    line.sim.setParam(2, 1, 99);
    line.sim.setParam(149, 5, 'K', 0);
    // The two setParam calls above report themselves as front-panel changes. Taking them out here
    // leaves only the answers to the requests in the next receive().
    line.receive();

    line.send(TK46SyncRequestMessage());
    line.send(TK46TxMeterDataControlMessage(true, Protocol::kMeterRate));
    line.send(TK46FirmwareVersionRequestMessage());
    line.send(TK46ActiveSenseNotificationMessage(0));
    line.send(TK46ModelNameRequestMessage());
    std::vector<MessagePtr> got = line.receive();
    // Five messages go out but only three are answered: the meter control and the keep-alive show
    // up in the statistics instead.
    ASSERT_EQ(got.size(), 3u);

    // The dump holds the "Comm" chunk as a chunk file, which another image can recall.
    const auto* dump = message_cast<TK46SyncResponseMessage>(*got[0]);
    ASSERT_TRUE(dump);
    std::vector<uint8_t> file(dump->data.get(), dump->data.get() + dump->size);
    // The string ends at the first zero of the tag's padding, so the comparison covers the whole
    // name.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.data())), "F_Comm");
    EXPECT_EQ(file[24] | file[25] << 8, 10203);
    // Recalling the dump into a separate image shows that the values travel in the file itself and
    // are not read back from the simulator that wrote it.
    SimPlainImage other;
    ASSERT_TRUE(other.recall("Comm", file));
    uint32_t v = 0;
    ASSERT_TRUE(other.read(2, 1, 0, v));
    EXPECT_EQ(v, 99u);
    ASSERT_TRUE(other.read(149, 5, 0, v));
    EXPECT_EQ(v, uint32_t('K'));
    // The test never set this item, so the dump has to carry the simulator's starting values as
    // well as changed ones.
    ASSERT_TRUE(other.read(156, 3, 0, v));
    EXPECT_EQ(v, 5461u);

    const auto* versions = message_cast<TK46FirmwareVersionResponseMessage>(*got[1]);
    ASSERT_TRUE(versions);
    ASSERT_EQ(versions->versions.size(), 3u);
    EXPECT_EQ(versions->versions[0], std::make_pair(std::string("MAIN"), std::string("V2.00")));
    EXPECT_EQ(versions->versions[2].first, "SOUNDPAD");
    const auto* model = message_cast<TK46ModelNameResponseMessage>(*got[2]);
    ASSERT_TRUE(model);
    EXPECT_EQ(model->result, 0);
    EXPECT_EQ(model->modelName, "TK46");

    const SimStats s = line.sim.stats();
    EXPECT_EQ(s.keepAlives, 1u);
    // The clock has not moved since the Line was built, so the keep-alive must carry the current
    // test time.
    EXPECT_EQ(s.lastKeepAliveMs, line.clock);
    EXPECT_TRUE(s.metersOn);
    EXPECT_EQ(s.meterRate, 0x32);
    EXPECT_EQ(s.framesRefused, 0u);
}

TEST(SimTK46, StreamsMetersWhileAskedAtTheConfiguredPeriod)
{
    Line line;
    line.sim.setMeter(0, -123, 0);
    line.sim.setMeter(16, -6, 8191);
    // Meter values are set and time passes, but nothing may be sent before the host has asked.
    line.advance(100);
    EXPECT_TRUE(line.receive().empty()) << "meters before being asked";

    line.send(TK46TxMeterDataControlMessage(true, Protocol::kMeterRate));
    for (int i = 0; i < 9; ++i) line.advance(10); // 10..90 ms: indications at 10 and 50
    std::vector<MessagePtr> got = line.receive();
    ASSERT_EQ(got.size(), 2u);
    const auto* m = message_cast<TK46MeterDataIndicationMessage>(*got[0]);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->meterCount, 53u);
    EXPECT_EQ(m->values[0], -123);
    // Each meter takes two places in values, so meter 16 starts at index 32 and its second value
    // follows at 33.
    EXPECT_EQ(m->values[32], -6);
    EXPECT_EQ(m->values[33], 8191);

    // A stalled poll gets one indication, not the missed ones.
    line.advance(1000);
    EXPECT_EQ(line.receive().size(), 1u);

    line.sim.setMeterPeriod(20);
    line.advance(50); // the period set last is already due
    // The 50 ms step brings one indication; the next 100 ms at a period of 20 ms bring five more,
    // which makes the six expected.
    for (int i = 0; i < 10; ++i) line.advance(10);
    EXPECT_EQ(line.receive().size(), 6u);

    // After the switch-off, ten steps of 50 ms would each be long enough for an indication, yet
    // none may come.
    line.send(TK46TxMeterDataControlMessage(false, Protocol::kMeterRate));
    for (int i = 0; i < 10; ++i) line.advance(50);
    EXPECT_TRUE(line.receive().empty());
}

TEST(SimTK46, ParameterWritesAreBoundsCheckedAndClipped)
{
    // stored tells whether the address exists. A value out of range is still stored, but clipped
    // to expect; only a bad item, channel or element is refused.
    struct Row {
        uint16_t item, channel, element;
        uint32_t value;
        bool stored;
        uint32_t expect;
    };
    const Row rows[] = {
        {2, 0, 0, 64, true, 64},                   // MicLevel
        {2, 1, 0, 200, true, 127},                 // clipped to the maximum
        {3, 0, 0, uint32_t(-70), true, uint32_t(-63)}, // MicPan, signed
        {2, 2, 0, 5, false, 0},                    // channel beyond the mic pair
        {149, 5, 63, 'z', true, 'z'},              // last character of the last pad name
        {149, 0, 64, 'x', false, 0},               // past the name
        {400, 0, 0, 1, false, 0},                  // no such item
        {2, 0, 1, 1, false, 0},                    // element of a plain item
        {2, 0xFFFF, 0, 1, false, 0},               // every channel at once
        {156, 0, 0, 0xFFFFFFFF, true, 5461},       // u16 item, unsigned compare
    };
    Line line;
    for (const Row& r : rows) {
        line.send(TK46WriteParamMessage(r.item, r.channel, r.element, r.value));
        // The read uses the same address as the write, so for a refused row the read has to fail
        // as well.
        uint32_t v = 0;
        EXPECT_EQ(line.sim.param(r.item, r.channel, v, r.element), r.stored) << r.item << "/" << r.channel;
        if (r.stored) { EXPECT_EQ(v, r.expect) << r.item; }
    }
    // Matches the five rows marked false; clipped writes are not counted as refused.
    EXPECT_EQ(line.sim.stats().paramRefused, 5u);
    EXPECT_TRUE(line.receive().empty()) << "no echo unless switched on";

    line.sim.setEcho(true);
    // The echo carries the value as stored, not as sent: 300 is clipped to 127, which is 7f.
    line.send(TK46WriteParamMessage(6, 2, 0, 300));
    EXPECT_EQ(describeAll(line.receive()), std::vector<std::string>{"1:6/2/0=7f"});
}

TEST(SimTK46, AnswersSoundpadStateRequestsWithTheNewState)
{
    Line line;
    // The low byte of written is the request and the next byte the pad, so 0x504 is request 4 for
    // pad 5. The rows share one simulator and run in order.
    struct Row {
        uint32_t written;
        std::vector<std::string> reports;
    };
    const Row rows[] = {
        {12, {"1:9f/0/0=c"}},
        {1, {"1:9f/0/0=1"}},
        {0x504, {"1:9f/0/0=504"}},
        {0x203, {"1:9f/0/0=203", "1:9f/0/0=1"}}, // no sample engine: straight back to idle
        {7, {}},                                 // not a request
        {0x603, {}},                             // no pad 6
    };
    for (const Row& r : rows) {
        line.send(TK46WriteParamMessage(kSoundpadStateItem, 0, 0, r.written));
        EXPECT_EQ(describeAll(line.receive()), r.reports) << std::hex << r.written;
    }
    // The refused requests 7 and 0x603 must leave the state alone, so it still shows the idle
    // value that followed 0x203.
    EXPECT_EQ(value(line.sim, kSoundpadStateItem, 0), 1u);
}

TEST(SimTK46, RecallsChunkWritesAndRefusesDamagedOnes)
{
    // "Scene" naming MicLevel on both mics, an unknown item and the stereo levels.
    const std::vector<uint8_t> scene = chunkFile(
        "Scene",
        {0x80, 0x02, 0x00, 0x00, 0x80, 0x01, 0x00, 0x02, 0x00, 0x02, 0x01, 0x01, 0x04, 0xB0, 0x01, 0x01,
         0x80, 0x01, 0x00, 0x03, 0x00, 0x06, 0x01, 0x01},
        {100, 101, 9, 9, 1, 2, 3});

    // Only the last row is good. Each of the others breaks one thing: the chunk id, the checksum
    // or the length of the data.
    struct Row {
        const char* name;
        uint32_t chunkId;
        std::vector<uint8_t> file;
        bool corrupt;
        bool recalled;
    };
    const Row rows[] = {
        {"unknown chunk id", 3, scene, false, false},
        {"bad checksum", 2, scene, true, false},
        {"truncated data", 2, std::vector<uint8_t>(scene.begin(), scene.end() - 4), false, false},
        {"scene", 2, scene, false, true},
    };
    for (const Row& r : rows) {
        // A new simulator for each row keeps chunkWrites at zero until the row's own frame
        // arrives.
        Line line;
        TK46WriteParamsMessage m(r.chunkId, owned(r.file), static_cast<uint16_t>(r.file.size()));
        std::vector<uint8_t> frame;
        ASSERT_EQ(line.translator.encode(m, frame), 0);
        // The bit is flipped after encoding, so the checksum in the frame no longer fits its
        // contents.
        if (r.corrupt) frame[20] ^= 0x01;
        line.sim.onHostBytes(frame.data(), frame.size());
        const SimStats s = line.sim.stats();
        EXPECT_EQ(s.chunkWrites, r.recalled ? 1u : 0u) << r.name;
        if (!r.recalled) continue;
        EXPECT_EQ(s.lastChunk, "Scene");
        // The data bytes are used up in list order: 100 and 101 for the two mics, 9 and 9 for the
        // unknown item, then 1, 2, 3 for item 6. Reading 3 from channel 2 shows that the unknown
        // item's bytes were skipped and not given to the next item.
        EXPECT_EQ(value(line.sim, 2, 0), 100u);
        EXPECT_EQ(value(line.sim, 2, 1), 101u);
        EXPECT_EQ(value(line.sim, 6, 2), 3u);
    }
}

TEST(SimTK46, ReportsFrontPanelChanges)
{
    Line line;
    EXPECT_TRUE(line.sim.setParam(2, 1, 300));
    EXPECT_TRUE(line.sim.setParam(149, 2, 'A', 10));
    // Channel 7 does not exist for this item: the call returns false and no third report may
    // appear below.
    EXPECT_FALSE(line.sim.setParam(2, 7, 1));
    EXPECT_EQ(describeAll(line.receive()), (std::vector<std::string>{"1:2/1/0=7f", "1:95/2/a=41"}));

    // A negative value has to survive the short form too: -5 must come back as the full 32-bit
    // 0xFFFFFFFB, with its sign extended.
    SimConfig shortForm;
    shortForm.shortFormReports = true;
    Line other(shortForm);
    other.sim.setParam(3, 0, uint32_t(-5));
    std::vector<MessagePtr> got = other.receive();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(message_cast<TK46WriteParamMessage>(*got[0])->value, uint32_t(-5));
}

TEST(SimTK46, FaultSwitchesDisturbTheLineAsAsked)
{
    // Eight answers: dump, versions, model name and five front-panel reports.
    const auto run = [](const SimFaults& faults, uint64_t waitMs) {
        Line line;
        line.sim.setFaults(faults);
        line.send(TK46SyncRequestMessage());
        line.send(TK46FirmwareVersionRequestMessage());
        line.send(TK46ModelNameRequestMessage());
        for (uint16_t i = 0; i < 5; ++i) line.sim.setParam(6, i % 3, i);
        // Answers that came at once are collected before the clock moves, and late ones are added
        // behind them, so the result keeps the order of arrival.
        std::vector<MessagePtr> got = line.receive();
        line.advance(waitMs);
        for (auto& m : line.receive()) got.push_back(std::move(m));
        return describeAll(got);
    };
    // The undisturbed run is the standard the rows are measured against: its length gives the
    // number of answers and its text their contents and order.
    const std::vector<std::string> clean = run(SimFaults(), 0);
    ASSERT_EQ(clean.size(), 8u);

    auto faults = [](std::function<void(SimFaults&)> set) {
        SimFaults f;
        // A fixed seed makes any random choices of the fault switches the same in every run.
        f.seed = 11;
        set(f);
        return f;
    };
    struct Row {
        const char* name;
        SimFaults faults;
        size_t lost; // answers that never arrive
        // Defaults to zero so that only the two slow-dump rows need to name a time. With a delay
        // of 500 ms, waiting 500 brings the dump and waiting 499 does not.
        uint64_t waitMs = 0;
    };
    const Row rows[] = {
        {"split and joined", faults([](SimFaults& f) { f.maxPiece = 3; f.joinFrames = 3; }), 0},
        {"stray bytes", faults([](SimFaults& f) { f.strayEvery = 1; }), 0},
        {"empty status frames", faults([](SimFaults& f) { f.emptyStatusEvery = 1; }), 0},
        {"every second frame truncated", faults([](SimFaults& f) { f.truncateEvery = 2; }), 4},
        {"bad dump checksum", faults([](SimFaults& f) { f.badChecksumEvery = 1; }), 1},
        {"foreign maker", faults([](SimFaults& f) { f.foreignMakerEvery = 1; }), 8},
        {"silent on versions", faults([](SimFaults& f) { f.ignoreVersionRequests = 1; }), 1},
        {"slow dump, waited for", faults([](SimFaults& f) { f.dumpDelayMs = 500; }), 0, 500},
        {"slow dump, not waited for", faults([](SimFaults& f) { f.dumpDelayMs = 500; }), 1, 499},
    };
    for (const Row& r : rows) {
        const std::vector<std::string> got = run(r.faults, r.waitMs);
        EXPECT_EQ(got.size(), clean.size() - r.lost) << r.name;
        // Order and content are compared only when nothing is lost and nothing is late. A delayed
        // dump arrives after the other answers, so its list would differ from the clean one
        // although it is complete.
        if (r.lost == 0 && r.waitMs == 0) { EXPECT_EQ(got, clean) << r.name; }
    }
}

TEST(SimTK46, ReassemblesHostFramesFromAnySplit)
{
    Line line;
    std::vector<uint8_t> stream = {0x01, 0x02, 0xF7, 0xF0, 0x05}; // stray tail and a lost start
    // encode appends to stream, so all frames lie end to end. Even numbers go to channel 0 and odd
    // ones to channel 1, which leaves 49 as the last value on channel 1.
    for (uint16_t i = 0; i < 50; ++i) {
        TK46WriteParamMessage m(2, i % 2, 0, i);
        line.translator.encode(m, stream);
    }
    std::vector<uint8_t> overlong = {0xF0};
    // A start byte followed by 69999 data bytes: too long to be accepted as a frame. The good
    // frame behind it shows that the reader recovers afterwards.
    overlong.resize(70000, 0x01);
    overlong.push_back(0xF7);
    stream.insert(stream.end(), overlong.begin(), overlong.end());
    TK46WriteParamMessage last(2, 0, 0, 77);
    line.translator.encode(last, stream);

    // With a fixed seed the cuts fall in the same places on each run. Pieces are 1 to 40 bytes
    // long, so they can end inside a frame or span the border of two.
    std::mt19937 rng(5);
    size_t at = 0;
    while (at < stream.size()) {
        const size_t n = std::min<size_t>(stream.size() - at, 1 + rng() % 40);
        line.sim.onHostBytes(stream.data() + at, n);
        at += n;
    }
    const SimStats s = line.sim.stats();
    // The 50 writes and the last one count; the stray bytes, the broken start and the overlong
    // frame do not.
    EXPECT_EQ(s.framesIn, 51u);
    EXPECT_EQ(s.paramWrites, 51u);
    EXPECT_EQ(value(line.sim, 2, 1), 49u);
    EXPECT_EQ(value(line.sim, 2, 0), 77u);
}

TEST(SimTK46, UnderstandsEveryRequestTheApplicationSends)
{
    using Kind = SimHostFrame::Kind;
    // make builds the message only when its row runs, and the loop takes ownership of the raw
    // pointer.
    struct Row {
        std::function<TK46Message*()> make;
        Kind kind;
    };
    const Row rows[] = {
        {[] { return new TK46SyncRequestMessage(); }, Kind::DumpRequest},
        {[] { return new TK46WriteParamMessage(1, 1, 0, 1); }, Kind::ParamChange},
        {[] { return new TK46TxMeterDataControlMessage(true, 0x32); }, Kind::MeterControl},
        {[] { return new TK46ActiveSenseNotificationMessage(0); }, Kind::KeepAlive},
        {[] { return new TK46WriteParamsMessage(2, owned({1, 2, 3}), 3); }, Kind::ChunkWrite},
        {[] { return new TK46DownloadSampleDataRequestMessage(1); }, Kind::SampleRequest},
        {[] { return new TK46SampleDataMessage(1, 0, 9, owned({1, 2, 3, 4, 5, 6, 7, 8, 9}), 9); },
         Kind::SampleData},
        {[] { return new TK46FirmwareVersionRequestMessage(); }, Kind::VersionRequest},
        {[] { return new TK46ModelNameRequestMessage(); }, Kind::ModelNameRequest},
        {[] { return new TK46SetTargetSectorRequestMessage(1, 4096, 9); }, Kind::UpdateRequest},
        {[] { return new TK46GetTargetSectorRequestMessage(1); }, Kind::UpdateRequest},
        {[] { return new TK46UpdateDataRequestMessage(1, owned({1, 2}), 2); }, Kind::UpdateRequest},
        {[] { return new TK46MetadataRequestMessage({1, 2}); }, Kind::UpdateRequest},
        {[] { return new TK46ComplexMetadataRequestMessage({1, 2}); }, Kind::UpdateRequest},
        {[] { return new TK46EraseSectorRequestMessage(1); }, Kind::UpdateRequest},
        {[] { return new TK46ProgramSectorRequestMessage(1); }, Kind::UpdateRequest},
        {[] { return new TK46EraseAndProgramSectorRequestMessage(1); }, Kind::UpdateRequest},
        {[] { return new TK46NotifyChecksumRequestMessage(0, 0x55); }, Kind::UpdateRequest},
        {[] { return new TK46VerifyChecksumRequestMessage(); }, Kind::UpdateRequest},
        {[] { return new TK46UpdateModeRequestMessage(); }, Kind::UpdateRequest},
        {[] { return new TK46RebootRequestMessage(); }, Kind::UpdateRequest},
    };
    TK46MessageTranslator t;
    for (const Row& r : rows) {
        std::unique_ptr<TK46Message> m(r.make());
        std::vector<uint8_t> frame;
        ASSERT_EQ(t.encode(*m, frame), 0);
        // Calls the parser directly, without a simulator, so this checks only that a request is
        // recognised, not how it is answered.
        const SimHostFrame f = SimSysEx::parse(frame.data(), frame.size());
        EXPECT_EQ(f.kind, r.kind) << "type " << m->messageType() << ": " << f.error;
        if (f.kind == Kind::SampleData) {
            EXPECT_EQ(f.pad, 1);
            EXPECT_EQ(f.totalSize, 9u);
            // Data travels in groups of seven bytes, so 9 bytes fill two groups and come out as
            // 14. totalSize still says 9, which tells the receiver where the sample ends.
            EXPECT_EQ(f.data.size(), 14u); // two whole groups
        }
        if (f.kind == Kind::ChunkWrite) { EXPECT_EQ(f.chunkId, 2u); }
    }
}

TEST(SimTK46Threads, FrontPanelHostAndTimerMayRunAtOnce)
{
    SimTK46 sim;
    TK46MessageTranslator t;
    std::atomic<size_t> delivered{0};
    std::vector<uint8_t> rx;
    std::mutex rxLock;
    sim.setSink([&](const uint8_t* b, size_t n) {
        // The timer, panel and host threads can all cause output, so the sink guards rx itself.
        std::lock_guard<std::mutex> lock(rxLock);
        rx.insert(rx.end(), b, b + n);
        delivered += n;
    });
    SimFaults f;
    // Frames longer than 7 bytes are cut into pieces, which gives threads a chance to mix theirs.
    // A piece of one frame inside another would spoil both and lower the report count at the end.
    f.maxPiece = 7;
    sim.setFaults(f);
    sim.setMeterPeriod(1);
    std::vector<uint8_t> on;
    TK46TxMeterDataControlMessage meters(true, 0x32);
    t.encode(meters, on);
    // Meters are switched on before the threads start, so the timer's polls add indications among
    // the panel's reports.
    sim.onHostBytes(on.data(), on.size());

    std::atomic<bool> stop{false};
    std::thread timer([&] {
        while (!stop) {
            sim.poll();
            std::this_thread::yield();
        }
    });
    std::thread panel([&] {
        // Values stay within 0 to 127, so none is clipped. The panel writes item 2 and the host
        // item 6, so they share the simulator but not an item.
        for (uint32_t i = 0; i < 2000; ++i) sim.setParam(2, i % 2, i % 128);
    });
    std::thread host([&] {
        for (uint32_t i = 0; i < 2000; ++i) {
            std::vector<uint8_t> bytes;
            TK46WriteParamMessage m(6, i % 3, 0, i % 128);
            t.encode(m, bytes);
            sim.onHostBytes(bytes.data(), bytes.size());
        }
    });
    // The timer is stopped only after both writers have finished, so that polling runs alongside
    // all of their calls.
    panel.join();
    host.join();
    stop = true;
    timer.join();

    std::list<Pexa::Communication::AbstractMessage*> list;
    {
        std::lock_guard<std::mutex> lock(rxLock);
        t.decode(rx, list);
    }
    size_t reports = 0;
    for (auto* m : list) {
        // Echo is off, so host writes send nothing back and every write message counted here comes
        // from the panel. Meter indications are in the list too and are only freed.
        if (static_cast<TK46Message*>(m)->messageType() == kWriteParam) ++reports;
        delete m;
    }
    EXPECT_EQ(reports, 2000u); // every front-panel change arrives whole, pieces in order
    // Counts the host's writes alone; the 2000 panel changes do not add to it.
    EXPECT_EQ(sim.stats().paramWrites, 2000u);
}
