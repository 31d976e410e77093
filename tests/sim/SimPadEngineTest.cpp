// The simulated mixer's sound pads, driven through the application's own translator.
#include "sim/tk46/SimPadEngine.h"
#include "sim/tk46/SimTK46.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <memory>

#include "mixer/protocol/TK46MessageTranslator.h"

using namespace TK46;
using namespace TK46Sim;

namespace {

using MessagePtr = std::unique_ptr<TK46Message>;

// Fills the buffer with a ramp of step 3 that wraps at a byte: seed 1 gives 1, 4, 7 and so on. Two
// different seeds below 256 give different bytes at every position, so samples built from them
// cannot be mistaken for each other.
Bytes sample(size_t size, int seed)
{
    Bytes b(size);
    for (size_t i = 0; i < size; ++i) b[i] = static_cast<uint8_t>(i * 3 + static_cast<size_t>(seed));
    return b;
}

// Joins the translator and a simulator with a pad engine in memory. The clock and sink callbacks
// capture this, so a PadLine has to stay where it was built and must not be copied or moved.
struct PadLine {
    SimTK46 sim;
    SimPadEngine pads;
    TK46MessageTranslator translator;
    std::vector<uint8_t> rx;
    uint64_t clock = 1000;

    PadLine()
    {
        sim.setClock([this] { return clock; });
        sim.setSink([this](const uint8_t* b, size_t n) { rx.insert(rx.end(), b, b + n); });
        // 20000 bytes make two pieces of 7168 and one of 5664, hence the three pieces expected of
        // a plain download.
        pads.setPad(1, sample(20000, 1));
        sim.setSampleEngine(&pads);
    }
    void send(TK46Message&& m)
    {
        std::vector<uint8_t> bytes;
        // A failed ASSERT leaves only this function: the test itself goes on, without the frame
        // having been sent.
        ASSERT_EQ(translator.encode(m, bytes), 0);
        sim.onHostBytes(bytes.data(), bytes.size());
    }
    std::vector<MessagePtr> receive()
    {
        std::list<Pexa::Communication::AbstractMessage*> list;
        // Checks that expect an empty receive() after an earlier one depend on decode taking
        // finished frames out of rx.
        translator.decode(rx, list);
        std::vector<MessagePtr> out;
        for (auto* m : list) out.emplace_back(static_cast<TK46Message*>(m));
        return out;
    }
    void state(uint32_t value) { send(TK46WriteParamMessage(kSoundpadStateItem, 0, 0, value)); }
    uint32_t param(uint16_t item, uint16_t channel)
    {
        // The result of sim.param is dropped, so this start value is what a check sees when the
        // read stored nothing.
        uint32_t v = 0xDEAD;
        sim.param(item, channel, v);
        return v;
    }
    // Uploads sample to the pad in pieces of 7168 bytes, as the host does.
    void upload(uint8_t pad, Bytes const& s)
    {
        // The pad sits in the second byte and the request in the low byte: pad 3 gives 0x304.
        state(pad * 256u + 4);
        for (size_t at = 0, index = 0; at < s.size(); at += 7168, ++index) {
            // The last piece takes what remains: 7169 bytes go out as 7168 and 1.
            size_t const n = std::min<size_t>(7168, s.size() - at);
            OwnedBytes data(new uint8_t[n]);
            std::copy_n(s.begin() + static_cast<long>(at), n, data.get());
            send(TK46SampleDataMessage(pad, static_cast<uint8_t>(index), static_cast<uint32_t>(s.size()),
                                       std::move(data), static_cast<uint32_t>(n)));
        }
    }
};

// What a download brings to the host: the state reports and the pieces of each pad.
struct Download {
    std::vector<uint32_t> states;
    std::vector<uint8_t> pads;
    Bytes bytes;
};

// Sorts the messages by type. Pieces of every pad are listed in pads, but only those of the pad
// asked for add to bytes, in order of arrival, so a missing piece leaves bytes short.
Download collect(std::vector<MessagePtr> const& messages, uint8_t pad)
{
    Download d;
    for (auto const& m : messages) {
        if (auto const* p = message_cast<TK46WriteParamMessage>(*m)) {
            if (p->itemNumber == kSoundpadStateItem) d.states.push_back(p->value);
        } else if (auto const* s = message_cast<TK46SampleDataMessage>(*m)) {
            d.pads.push_back(s->pad);
            if (s->pad == pad) d.bytes.insert(d.bytes.end(), s->data.get(), s->data.get() + s->size);
            // Cuts off padding that the last piece may carry beyond the sample's total size. A
            // resize to the smaller of the two lengths never makes bytes longer.
            if (s->pad == pad) d.bytes.resize(std::min<size_t>(d.bytes.size(), s->totalSize));
        }
    }
    return d;
}

} // namespace

TEST(SimPadEngine, PadsShowInTheImageAndADownloadSendsThePadThenGoesIdle)
{
    PadLine line;
    // Item 151 reads 2 for a pad that holds a sample and 0 for an empty one; item 152 holds the
    // pad's checksum.
    EXPECT_EQ(line.param(151, 1), 2u);
    EXPECT_EQ(line.param(152, 1), SimPadEngine::checksum(line.pads.pad(1)));
    EXPECT_EQ(line.param(151, 0), 0u);

    struct Case {
        char const* what;
        SimPadFaults faults;
        std::vector<uint32_t> states;
        size_t pieces;     // of the pad asked for
        bool whole;
        bool foreign;
    };
    SimPadFaults small;
    small.pieceSize = 70; // 286 pieces
    SimPadFaults dropped;
    dropped.dropPiece = 1;
    SimPadFaults foreign;
    foreign.foreignPad = 4;
    SimPadFaults stays;
    stays.stayDownloading = true;
    SimPadFaults silent;
    silent.silent = true;
    Case const cases[] = {
        {"plain", {}, {0x103, 1}, 3, true, false},
        {"many small pieces", small, {0x103, 1}, 286, true, false},
        {"a piece missing", dropped, {0x103, 1}, 2, false, false},
        {"pieces of another pad between", foreign, {0x103, 1}, 3, true, true},
        {"stays downloading", stays, {0x103}, 3, true, false},
        {"silent", silent, {}, 0, false, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        line.pads.setFaults(c.faults);
        // Low byte 3 asks for a download, here of pad 1. The same value comes back as the first
        // state report, and 1 follows when the pad is idle again.
        line.state(0x103);
        Download const d = collect(line.receive(), 1);
        EXPECT_EQ(d.states, c.states);
        EXPECT_EQ(std::count(d.pads.begin(), d.pads.end(), 1), static_cast<long>(c.pieces));
        EXPECT_EQ(d.bytes == line.pads.pad(1), c.whole);
        EXPECT_EQ(std::count(d.pads.begin(), d.pads.end(), 4) > 0, c.foreign);
        line.rx.clear();
    }
}

TEST(SimPadEngine, AnUploadIsStoredThenSavedWithStatusAndChecksum)
{
    PadLine line;
    // One byte more than a piece holds, so the upload needs a second piece, which piecesIn
    // confirms below.
    Bytes const s = sample(7169, 7);
    line.upload(3, s);
    Download const d = collect(line.receive(), 3);
    EXPECT_EQ(d.states, (std::vector<uint32_t>{0x304, 6, 1}));
    EXPECT_TRUE(line.pads.pad(3) == s);
    EXPECT_EQ(line.param(151, 3), 2u);
    EXPECT_EQ(line.param(152, 3), SimPadEngine::checksum(s));
    EXPECT_EQ(line.pads.counts().piecesIn, 2u);

    // A slow save, and a checksum that does not match.
    SimPadFaults faults;
    faults.saveMs = 500;
    faults.wrongHash = true;
    line.pads.setFaults(faults);
    // Whatever this poll still brings is thrown away with rx, so the next check sees only the
    // reports of the second upload.
    line.sim.poll();
    line.rx.clear();
    line.upload(0, sample(100, 2));
    EXPECT_EQ(collect(line.receive(), 0).states, (std::vector<uint32_t>{0x4, 6}));
    // Tests both sides of the limit: at 499 ms the save is still running, at 500 ms it reports
    // idle.
    line.clock += 499;
    line.sim.poll();
    EXPECT_TRUE(line.receive().empty());
    line.clock += 1;
    line.sim.poll();
    EXPECT_EQ(collect(line.receive(), 0).states, std::vector<uint32_t>{1});
    EXPECT_EQ(line.param(152, 0), SimPadEngine::checksum(sample(100, 2)) + 1);

    // An upload the mixer does not keep: saved, back at idle, the old pad and checksum.
    line.pads.setFaults({});
    line.rx.clear();
    SimPadFaults drop;
    drop.dropUpload = true;
    line.pads.setFaults(drop);
    line.upload(3, sample(300, 4));
    EXPECT_EQ(collect(line.receive(), 3).states, (std::vector<uint32_t>{0x304, 6, 1}));
    EXPECT_TRUE(line.pads.pad(3) == s);
    EXPECT_EQ(line.param(152, 3), SimPadEngine::checksum(s));
    // Three uploads were announced, to pads 3, 0 and 3 again, but the dropped one does not count
    // as an upload.
    EXPECT_EQ(line.pads.counts().announced, 3u);
    EXPECT_EQ(line.pads.counts().uploads, 2u);
}
