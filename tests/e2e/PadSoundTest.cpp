// The sound pads through the real road: discovery, registrar, the connected mixer object with
// its sample synchroniser and session over the stand-in driver, and the simulated TK46 with
// its pads. The store is a folder of its own per test.

#include "MixerLine.h"

#include "sim/tk46/SimPadEngine.h"

#include "audio/AudioSampleSynchronizer.h"
#include "audio/AudioSampleSynchronizerAPI.h"
#include "audio/SoundData.h"
#include "audio/SoundDataList.h"

#include <gtest/gtest.h>

#include <QJSEngine>
#include <QTemporaryDir>

using namespace e2e;
using TK46::AudioSampleSynchronizer;
using TK46::AudioSampleSynchronizerAPI;

namespace {

TK46Sim::Bytes sample(size_t size, int seed)
{
    TK46Sim::Bytes b(size);
    for (size_t i = 0; i < size; ++i) b[i] = static_cast<uint8_t>((i * 5 + static_cast<size_t>(seed) * 31) & 0xFF);
    return b;
}

QByteArray bytes(TK46Sim::Bytes const& b)
{
    return QByteArray(reinterpret_cast<char const*>(b.data()), static_cast<int>(b.size()));
}

class PadSoundTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(transport_test::loadSimDriver()); }
    static void TearDownTestSuite() { USBBULK::UsbBulkProxy::instance().finalize(); }

    void SetUp() override
    {
        // The upload pacing stays as it is; a transfer that stalls is given up sooner, yet not
        // so soon that a sanitizer build on a busy machine misses a mixer's echo.
        TK46::SampleSyncTimings timings;
        timings.exchangeTimeout = 15000;
        TK46::TK46Device::setSampleSyncTimings(timings);
        QJSEngine::setObjectOwnership(api, QJSEngine::CppOwnership);
        engine.globalObject().setProperty("api", engine.newQObject(api));
        engine.evaluate("var answers = []; function record(error, result) { answers.push(result) }");
    }
    void TearDown() override
    {
        line.reset();
        waitUntil([&] { return api->synchronizer() == nullptr; });
        TK46::TK46Device::setSampleSyncTimings(TK46::SampleSyncTimings());
    }

    // The simulated mixer gets its pads before it is plugged in.
    void startLine()
    {
        line = std::make_unique<MixerLine>(&store);
        line->mixer.setSampleEngine(&pads);
    }
    QByteArray stored(int pad)
    {
        SoundPadIO::SoundData data;
        store.load(pad, data);
        return data.pcm()->data();
    }
    // A sound changed here (the screens' way), or one fetched from a mixer earlier.
    void storePad(int pad, QByteArray const& pcm, bool changedHere = true)
    {
        SoundPadIO::SoundData data;
        data.pcm()->setData(pcm);
        data.setFormat(AudioSampleSynchronizer::padFormat());
        ASSERT_TRUE(changedHere ? store.apply(pad, &data) : store.storeFromMixer(pad, data));
    }
    uint32_t mixerItem(uint16_t item, uint16_t channel)
    {
        uint32_t v = 0xDEAD;
        line->mixer.param(item, channel, v);
        return v;
    }
    TK46::eSynchronizerStatus status()
    {
        auto* s = api->synchronizer();
        return s ? s->status() : TK46::Uninitialized;
    }
    bool idleAndInSync()
    {
        auto* s = api->synchronizer();
        if (s == nullptr || s->status() != TK46::Idle) return false;
        for (int pad = 0; pad < 6; ++pad) {
            if (s->syncRequest(pad) != TK46::InSync) return false;
        }
        return true;
    }
    int answers() { return engine.evaluate("answers.length").toInt(); }

    QTemporaryDir dir;
    SoundPadIO::SoundDataList store{dir.path()};
    TK46Sim::SimPadEngine pads;
    AudioSampleSynchronizerAPI* api = AudioSampleSynchronizerAPI::getInstance();
    QJSEngine engine;
    std::unique_ptr<MixerLine> line;
};

TEST_F(PadSoundTest, PluggingInFetchesThePadsThatDifferIntoTheStore)
{
    storePad(0, bytes(sample(3000, 1)), false);
    pads.setPad(0, sample(5000, 2));
    // 143 pieces: the piece index wraps on the line.
    pads.setPad(2, sample(100000, 3));
    TK46Sim::SimPadFaults small;
    small.pieceSize = 700;
    pads.setFaults(small);
    startLine();
    // Emitted on the synchroniser's worker, and so received here queued.
    std::vector<int> changed;
    QObject receiver;
    QObject::connect(&store, &SoundPadIO::SoundDataList::listChanged, &receiver,
                     [&](int pad) { changed.push_back(pad); });
    line->plugAndWait();
    ASSERT_TRUE(waitUntil([&] { return changed.size() == 2 && idleAndInSync(); }, 60000));
    EXPECT_EQ(changed, (std::vector<int>{0, 2}));
    for (int pad : {0, 2}) {
        EXPECT_TRUE(stored(pad) == bytes(pads.pad(pad))) << pad;
        EXPECT_EQ(BinaryArray::checksum(stored(pad)) & 0x7FFFFFFF, mixerItem(152, static_cast<uint16_t>(pad)));
    }
}

TEST_F(PadSoundTest, ANewSoundGoesToTheMixerWhenTheEditAuthorityIsGivenBack)
{
    startLine();
    line->plugAndWait();
    ASSERT_TRUE(waitUntil([&] { return idleAndInSync() && mixerItem(159, 0) == 1; }, 60000));
    engine.evaluate("api.getEditAuthorityRequest(record)");
    ASSERT_TRUE(waitUntil([&] { return answers() == 1; }, 60000));
    EXPECT_TRUE(engine.evaluate("answers[0]").toBool());
    EXPECT_EQ(mixerItem(159, 0), 12u);
    QByteArray const fresh = bytes(sample(20000, 4)); // three pieces
    storePad(3, fresh);
    engine.evaluate("api.releaseEditAuthorityRequest(record)");
    ASSERT_TRUE(waitUntil([&] { return answers() == 2; }, 60000));
    EXPECT_TRUE(engine.evaluate("answers[1]").toBool());
    ASSERT_TRUE(waitUntil([&] { return bytes(pads.pad(3)) == fresh && idleAndInSync(); }, 60000));
    EXPECT_EQ(mixerItem(152, 3), BinaryArray::checksum(fresh) & 0x7FFFFFFF);
    EXPECT_EQ(mixerItem(151, 3), 2u);
}

TEST_F(PadSoundTest, UnplugMidDownloadStoresNothingAndTheNextPlugFinishesIt)
{
    QByteArray const old = bytes(sample(1000, 5));
    storePad(1, old, false);
    pads.setPad(1, sample(60000, 6)); // nine pieces
    startLine();
    // After three pieces nothing more leaves the mixer, as if pulled out part-way.
    std::atomic<int> pieces{0};
    std::atomic<bool> cut{true};
    line->mixer.setReplyFilter([&](TK46Sim::SimReply, TK46Sim::Bytes const& frame) -> size_t {
        bool const isSample = frame.size() > 2 && frame[2] == 0x40;
        if (cut && isSample) ++pieces;
        return cut && pieces > 3 ? 0 : frame.size();
    });
    line->plugAndWait();
    ASSERT_TRUE(waitUntil([&] { return pieces.load() > 3; }, 60000));
    line->unplug();
    ASSERT_TRUE(waitUntil([&] { return status() == TK46::Disconnected || status() == TK46::Uninitialized; }, 20000));
    EXPECT_TRUE(stored(1) == old);
    cut = false;
    line->plugAndWait();
    ASSERT_TRUE(waitUntil([&] { return idleAndInSync() && stored(1) == bytes(pads.pad(1)); }, 60000));
}

TEST_F(PadSoundTest, AStalledDownloadIsGivenUpAndFetchedAtTheNextCheck)
{
    QByteArray const old = bytes(sample(1000, 7));
    storePad(4, old, false);
    pads.setPad(4, sample(30000, 8));
    TK46Sim::SimPadFaults faults;
    faults.dropPiece = 2;
    faults.stayDownloading = true;
    pads.setFaults(faults);
    startLine();
    line->plugAndWait();
    ASSERT_TRUE(waitUntil([&] { return status() == TK46::Downloading; }, 60000));
    ASSERT_TRUE(waitUntil([&] { return status() == TK46::Idle; }, 60000)) << "given up";
    EXPECT_TRUE(stored(4) == old);
    EXPECT_EQ(api->synchronizer()->syncRequest(4), TK46::NeedsDownload);
    // The mixer recovers and saves something: the check that follows fetches the pad.
    pads.setFaults({});
    line->mixer.setParam(159, 0, 6);
    line->mixer.setParam(159, 0, 1);
    ASSERT_TRUE(waitUntil([&] { return idleAndInSync() && stored(4) == bytes(pads.pad(4)); }, 60000));
}

TEST_F(PadSoundTest, ASoundRecordedOnTheMixerComesToTheStore)
{
    QByteArray const old = bytes(sample(2000, 9));
    storePad(2, old, false);
    pads.setPad(2, sample(2000, 9));
    startLine();
    line->plugAndWait();
    ASSERT_TRUE(waitUntil([&] { return idleAndInSync() && mixerItem(159, 0) == 1; }, 60000));
    TK46Sim::Bytes const recorded = sample(48000, 10);
    pads.record(line->mixer, 2, recorded);
    ASSERT_TRUE(waitUntil([&] { return idleAndInSync() && stored(2) == bytes(recorded); }, 60000));
    EXPECT_TRUE(pads.pad(2) == recorded) << "never overwritten with the old sound";
    EXPECT_EQ(pads.counts().uploads, 0u);
}

// The user's sound survives the mixer going away: it is marked in the store and sent at the
// next plug-in, whether the line went dead mid-upload or the mixer went while the sound was
// being edited (the screens then hear that the authority was lost).
TEST_F(PadSoundTest, AnEditCutOffByAnUnplugReachesTheMixerAtTheNextPlugIn)
{
    for (bool const midUpload : {true, false}) {
        SCOPED_TRACE(midUpload ? "unplugged mid-upload" : "unplugged while editing");
        // Emitted on the synchroniser's worker, received here queued.
        int lost = 0;
        QObject receiver;
        QObject::connect(api, &AudioSampleSynchronizerAPI::editAuthorityLostSignal, &receiver, [&] { ++lost; });
        engine.evaluate("answers = []");
        TK46Sim::Bytes const before = sample(4000, 11);
        pads.setPad(3, before);
        storePad(3, bytes(before), false);
        startLine();
        std::atomic<int> piecesSeen{0};
        line->plugAndWait();
        ASSERT_TRUE(waitUntil([&] { return idleAndInSync() && mixerItem(159, 0) == 1; }, 60000));
        engine.evaluate("api.getEditAuthorityRequest(record)");
        ASSERT_TRUE(waitUntil([&] { return answers() == 1; }, 60000));
        QByteArray const mine = bytes(sample(16000, midUpload ? 12 : 13)); // three pieces
        if (midUpload) {
            // After the first piece nothing more reaches the mixer; then the cable goes.
            line->mixer.setFrameFilter([&](TK46Sim::SimHostFrame const& frame) {
                if (frame.kind != TK46Sim::SimHostFrame::Kind::SampleData) return true;
                return ++piecesSeen == 1;
            });
            piecesSeen = 0;
            storePad(3, mine);
            engine.evaluate("api.releaseEditAuthorityRequest(record)");
            ASSERT_TRUE(waitUntil([&] { return piecesSeen.load() >= 2; }, 60000));
            line->unplug();
        } else {
            line->unplug();
            ASSERT_TRUE(waitUntil([&] { return lost == 1; }, 20000));
            storePad(3, mine);
            engine.evaluate("api.releaseEditAuthorityRequest(record)");
        }
        ASSERT_TRUE(waitUntil([&] { return status() == TK46::Disconnected || status() == TK46::Uninitialized; }, 20000));
        EXPECT_TRUE(bytes(pads.pad(3)) != mine);
        EXPECT_TRUE(store.mark(3).changed);
        EXPECT_EQ(lost, midUpload ? 0 : 1);
        line->mixer.setFrameFilter(nullptr);
        line->plugAndWait();
        ASSERT_TRUE(waitUntil([&] { return bytes(pads.pad(3)) == mine && idleAndInSync(); }, 60000));
        ASSERT_TRUE(waitUntil([&] { return !store.mark(3).changed; }, 20000));
        EXPECT_TRUE(stored(3) == mine);
        line.reset();
        waitUntil([&] { return api->synchronizer() == nullptr; });
    }
}

// The mixer saves and returns to idle without the sound: seen then, not after a time-out,
// tried again, and reported to the screens.
TEST_F(PadSoundTest, AnUploadTheMixerDropsIsTriedAgainAndReported)
{
    TK46::SampleSyncTimings timings;
    timings.exchangeTimeout = 600000;
    timings.retryPause = 200;
    TK46::TK46Device::setSampleSyncTimings(timings);
    TK46Sim::SimPadFaults drop;
    drop.dropUpload = true;
    pads.setFaults(drop);
    startLine();
    line->plugAndWait();
    ASSERT_TRUE(waitUntil([&] { return idleAndInSync() && mixerItem(159, 0) == 1; }, 60000));
    std::vector<std::pair<int, QString>> alerts;
    QObject receiver;
    QObject::connect(api, &AudioSampleSynchronizerAPI::padAlertSignal, &receiver,
                     [&](int pad, QString const& message, QString const&) { alerts.emplace_back(pad, message); });
    engine.evaluate("api.getEditAuthorityRequest(record)");
    ASSERT_TRUE(waitUntil([&] { return answers() == 1; }, 60000));
    QByteArray const mine = bytes(sample(20000, 14));
    storePad(5, mine);
    engine.evaluate("api.releaseEditAuthorityRequest(record)");
    double most = 0.0;
    ASSERT_TRUE(waitUntil([&] {
        most = std::max(most, api->progress());
        return alerts.size() == 1;
    }, 60000));
    EXPECT_LT(most, 1.0) << "never whole before the mixer says so";
    EXPECT_EQ(alerts[0].first, 5);
    EXPECT_TRUE(alerts[0].second.contains("Pad 6")) << alerts[0].second.toStdString();
    EXPECT_EQ(pads.counts().announced, AudioSampleSynchronizer::kTransferTries);
    EXPECT_FALSE(api->padInStep(5));
    EXPECT_TRUE(pads.pad(5).empty());
    // The mixer mends: the next check sends it.
    pads.setFaults({});
    engine.evaluate("api.getEditAuthorityRequest(record)");
    ASSERT_TRUE(waitUntil([&] { return answers() == 3; }, 60000));
    engine.evaluate("api.releaseEditAuthorityRequest(record)");
    ASSERT_TRUE(waitUntil([&] { return bytes(pads.pad(5)) == mine && idleAndInSync() && api->padInStep(5); }, 60000));
}

TEST_F(PadSoundTest, TheSameMixerObjectFoundAgainStillExchangesWithTheMixer)
{
    startLine();
    // Held here, the object outlives its loss, and the registry hands it back on the replug.
    std::shared_ptr<TK46::TK46Device> device = line->plugAndWait();
    ASSERT_TRUE(device);
    ASSERT_TRUE(waitUntil([&] { return idleAndInSync() && mixerItem(159, 0) == 1; }, 60000));
    line->unplug();
    ASSERT_TRUE(waitUntil([&] { return device->state() == TK46::Lost; }, 20000));
    std::shared_ptr<TK46::TK46Device> again = line->plugAndWait();
    ASSERT_EQ(again, device);
    ASSERT_TRUE(waitUntil([&] { return idleAndInSync() && mixerItem(159, 0) == 1; }, 60000));
    engine.evaluate("api.getEditAuthorityRequest(record)");
    ASSERT_TRUE(waitUntil([&] { return answers() == 1; }, 60000));
    EXPECT_TRUE(engine.evaluate("answers[0]").toBool());
    EXPECT_EQ(mixerItem(159, 0), 12u);
    engine.evaluate("api.releaseEditAuthorityRequest(record)");
    ASSERT_TRUE(waitUntil([&] { return answers() == 2; }, 60000));
}

} // namespace
