/*
 * Runs an AudioSampleSynchronizer against a PeerMixer, which it reaches through a FakeSession and
 * a parameter database, with a pad store in a temporary folder. A typical test fills the store and
 * the mixer's pads, calls start, connect and mixerIdle in that order, and then uses editAndRelease
 * to make the synchroniser look at the store again. Transfers happen on a worker thread, so
 * results are polled with waitFor, while the observer's answers collect in Responses. Most tests
 * then compare the bytes on both sides, the requests the mixer saw and the marks left in the
 * store. The API tests send the same requests through a QJSEngine.
 */
#include "audio/AudioSampleSynchronizer.h"
#include "audio/AudioSampleSynchronizerAPI.h"
#include "audio/SoundData.h"
#include "audio/SoundDataList.h"
#include "audio/AudioClip.h"
#include "audio/WaveFile.h"

#include "PeerMixer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QJSEngine>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

using TK46::AudioSampleSynchronizer;
using TK46::AudioSampleSynchronizerAPI;
using TK46::PadNotice;
using TK46::SampleSyncTimings;

namespace {

constexpr uint32_t kFailure = AudioSampleSynchronizer::kFailure;

// Quick rounds; time-outs long enough for a loaded sanitizer run wherever an answer is due.
SampleSyncTimings const kFast{5, 5, 10000, 0};
// For tests that have to sit through a missing answer: only the third figure differs from kFast,
// 1000 in place of 10000.
SampleSyncTimings const kShortTimeout{5, 5, 1000, 0};
// Failed transfers tried again at once; a failure must be seen without any time-out.
SampleSyncTimings const kQuickRetry{5, 5, 600000, 0, 5};

// Runs the GUI thread's events until pred holds or the time is up.
bool waitFor(std::function<bool()> const& pred, int ms = 20000)
{
    auto const deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    // The condition is tried before the clock, so one that already holds succeeds at once. A
    // condition that is always false turns this into a pause of fixed length with events still
    // running, which some tests use to show that nothing more happens.
    while (!pred()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // Not too often: many predicates read the store, whose lock the worker needs too.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// The same size and seed give the same bytes, so a test can rebuild the expected sound instead of
// keeping it. Seed 1 starts 13, 20, 27 and seed 2 starts 26, 33, 40. The pattern repeats every 256
// bytes, and seeds that differ by a multiple of 256 give equal sounds.
QByteArray sound(int size, int seed = 1)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + seed * 13) & 0xFF);
    return bytes;
}

// Collects the synchroniser's answers for the test thread to read. Every list is written and
// copied under m_lock, and readers get copies, so a callback arriving meanwhile cannot disturb a
// test that walks through one. The answer lists only grow, which is why tests compare sizes before
// and after; the pad notices can be cleared between cases.
class Responses : public TK46::IAudioSampleSynchronizerObserver {
public:
    void onGetEditAuthorityResponse(bool success) override { add(get, success); }
    void onReleaseEditAuthorityResponse(bool success) override { add(release, success); }
    void onEditAuthorityLost() override { add(lost, true); }
    void onPadNotice(int pad, PadNotice notice, std::string const& detail) override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        padNotices.push_back({pad, notice, detail});
    }
    struct Notice {
        int pad;
        PadNotice notice;
        std::string detail;
    };
    std::vector<Notice> notices()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return padNotices;
    }
    void clearNotices()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        padNotices.clear();
    }
    std::size_t count(int pad, PadNotice notice)
    {
        // Takes no lock of its own: notices() locks m_lock, and a std::mutex must not be locked
        // twice by the same thread.
        std::size_t n = 0;
        for (Notice const& x : notices()) n += x.pad == pad && x.notice == notice;
        return n;
    }
    std::vector<bool> gets() { return read(get); }
    std::vector<bool> releases() { return read(release); }
    std::vector<bool> losses() { return read(lost); }

private:
    void add(std::vector<bool>& list, bool v)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        list.push_back(v);
    }
    std::vector<bool> read(std::vector<bool> const& list)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return list;
    }
    std::mutex m_lock;
    std::vector<bool> get, release, lost;
    std::vector<Notice> padNotices;
};

class SampleSyncTest : public ::testing::Test {
protected:
    // Detaches the database and the session and then finalises, all while the mixer, the store and
    // the observer still exist. Tests that have dropped the synchroniser themselves leave nothing
    // to do here.
    void TearDown() override
    {
        if (sync) {
            sync->setParameterDB(nullptr);
            sync->setSession(nullptr);
            sync->finalize();
        }
    }

    // Tests that call this again in a loop reset sync first, so that the old synchroniser is gone
    // before the next one works on the same store. A failed ASSERT leaves only this helper; the
    // test itself goes on.
    void start(SampleSyncTimings timings = kFast)
    {
        sync = std::make_unique<AudioSampleSynchronizer>(&store, timings);
        ASSERT_EQ(sync->initialize(), 0u);
        sync->registerObserver(&responses);
    }
    // Both halves are needed: with a session alone the status can reach idle, but a request for
    // the edit authority is answered with false. After each setSession(nullptr) the tests set the
    // database again too.
    void connect()
    {
        sync->setSession(&session);
        sync->setParameterDB(&db);
    }
    // The mixer at idle, as its dump reports it.
    void mixerIdle() { mixer.post([this] { mixer.report(159, 0, 1); }); }
    // Stands for a change made by the user, unlike storeSynced: the pad is marked as changed and
    // is due to go to the mixer. The tests follow it with editAndRelease or a new connection,
    // which makes the synchroniser look at the store.
    void storePad(int pad, QByteArray const& bytes, QAudioFormat format = AudioSampleSynchronizer::padFormat())
    {
        SoundPadIO::SoundData data;
        data.pcm()->setData(bytes);
        data.setFormat(format);
        ASSERT_TRUE(store.apply(pad, &data));
    }
    // A sound the store got from a mixer earlier: in step with that mixer, not changed here.
    void storeSynced(int pad, QByteArray const& bytes)
    {
        SoundPadIO::SoundData data;
        data.pcm()->setData(bytes);
        data.setFormat(AudioSampleSynchronizer::padFormat());
        ASSERT_TRUE(store.storeFromMixer(pad, data));
    }
    std::size_t requests(uint32_t value)
    {
        // Held in a local so that both iterators come from one snapshot of the list. The values
        // carry the pad in the upper part: 2 * 256 + 4 = 516 is counted as the announcement of an
        // upload to pad 2, 4 * 256 + 3 = 1027 as the request for pad 4's sound.
        auto const all = mixer.stateRequests();
        return static_cast<std::size_t>(std::count(all.begin(), all.end(), value));
    }
    // Empty while the file is locked by the worker: callers poll.
    QByteArray storedPad(int pad)
    {
        SoundPadIO::SoundData data;
        store.load(pad, data);
        return data.pcm()->data();
    }
    // Looks only about every 10 ms, so a status that comes and goes between two looks can be
    // missed. Wait for states that last.
    bool becomes(TK46::eSynchronizerStatus status, int ms = 20000)
    {
        return waitFor([&] { return sync->status() == status; }, ms);
    }
    // Takes the edit authority and gives it back: the synchroniser reads the store again.
    // The worker may leave idle between the look and the request (the check a release starts,
    // a retry falling due): it then refuses, rightly, and the request is made again.
    void editAndRelease()
    {
        std::size_t const releases = responses.releases().size();
        ASSERT_TRUE(waitFor([&] {
            // Counted before the request because the answer may arrive during the call itself. A
            // refusal makes the outer condition false and the whole round is run again, so the
            // number of answers this helper adds is not fixed; tests that count answers must take
            // their starting figure after it.
            std::size_t const gets = responses.gets().size();
            return sync->status() == TK46::Idle && sync->getEditAuthorityRequest() == 0 &&
                   waitFor([&] { return responses.gets().size() > gets; }) && responses.gets().back();
        })) << "the edit authority is granted";
        ASSERT_EQ(sync->releaseEditAuthorityRequest(), 0u);
        ASSERT_TRUE(waitFor([&] { return responses.releases().size() > releases; }));
        ASSERT_TRUE(responses.releases().back());
    }

    // Members are destroyed from the last to the first: sync goes before the observer, mixer,
    // session, database and store that it points to, and the folder goes last, after the store
    // that lives in it.
    QTemporaryDir dir;
    SoundPadIO::SoundDataList store{dir.path()};
    TK46::TK46ParameterDB db;
    FakeSession session;
    PeerMixer mixer{session, db};
    Responses responses;
    std::unique_ptr<AudioSampleSynchronizer> sync;
};

// ---- edit authority ----

TEST_F(SampleSyncTest, EditAuthorityFollowsTheStatusAndTheMixersEcho)
{
    start(kShortTimeout);
    // No mixer: the computer may edit freely, at once.
    EXPECT_EQ(sync->getEditAuthorityRequest(), 0u);
    EXPECT_EQ(responses.gets(), std::vector<bool>{true});
    EXPECT_EQ(sync->releaseEditAuthorityRequest(), 0u);
    EXPECT_EQ(responses.releases(), std::vector<bool>{true});

    connect();
    mixerIdle();
    ASSERT_TRUE(becomes(TK46::Idle));
    // A silent mixer: false after the time-out, nothing changes, and the authority is given
    // back at once in case the mixer takes the request late.
    mixer.echo = false;
    // The return value 0 says only that the request was taken; the outcome comes later through the
    // observer. Here that is after the 1000 of kShortTimeout.
    EXPECT_EQ(sync->getEditAuthorityRequest(), 0u);
    ASSERT_TRUE(waitFor([&] { return responses.gets().size() == 2; }));
    EXPECT_FALSE(responses.gets().back());
    EXPECT_EQ(sync->status(), TK46::Idle);
    ASSERT_TRUE(waitFor([&] { return mixer.stateRequests().size() == 2; }));
    EXPECT_EQ(mixer.stateRequests(), (std::vector<uint32_t>{12, 1}));
    // A mixer that answers: editing, and back.
    mixer.echo = true;
    EXPECT_EQ(sync->getEditAuthorityRequest(), 0u);
    ASSERT_TRUE(waitFor([&] { return responses.gets().size() == 3; }));
    EXPECT_TRUE(responses.gets().back());
    EXPECT_EQ(sync->status(), TK46::Editing);
    // Asked again while held: refused at once.
    EXPECT_EQ(sync->getEditAuthorityRequest(), kFailure);
    EXPECT_FALSE(responses.gets().back());
    EXPECT_EQ(sync->releaseEditAuthorityRequest(), 0u);
    ASSERT_TRUE(waitFor([&] { return responses.releases().size() == 2; }));
    EXPECT_TRUE(responses.releases().back());
    EXPECT_EQ(sync->status(), TK46::Idle);
    // The full list also proves that the request refused above sent nothing to the mixer: there is
    // one 12 and one 1 for each of the two exchanges.
    EXPECT_EQ(mixer.stateRequests(), (std::vector<uint32_t>{12, 1, 12, 1}));
}

TEST_F(SampleSyncTest, UnplugWhileEditingReportsTheLossAndANewSessionNeedsItsDatabase)
{
    start();
    connect();
    mixerIdle();
    editAndRelease();
    // A starting figure, because editAndRelease may have asked more than once. From here the grant
    // is answer + 1, the refusal without a database + 2 and the grant with the database back + 3.
    std::size_t const answered = responses.gets().size();
    ASSERT_EQ(sync->getEditAuthorityRequest(), 0u);
    ASSERT_TRUE(becomes(TK46::Editing));
    sync->setSession(nullptr);
    // The status changes within setSession, so it is checked without waiting, whereas the observer
    // may hear of the loss later.
    EXPECT_EQ(sync->status(), TK46::Disconnected);
    ASSERT_TRUE(waitFor([&] { return responses.losses().size() == 1; }));
    // Re-attached without its database, nothing is asked of the mixer: the answer could
    // never be seen.
    sync->setSession(&session);
    ASSERT_TRUE(becomes(TK46::Idle));
    std::size_t const sent = mixer.stateRequests().size();
    ASSERT_EQ(sync->getEditAuthorityRequest(), 0u);
    ASSERT_TRUE(waitFor([&] { return responses.gets().size() == answered + 2; }));
    EXPECT_FALSE(responses.gets().back());
    EXPECT_EQ(mixer.stateRequests().size(), sent);
    sync->setParameterDB(&db);
    ASSERT_EQ(sync->getEditAuthorityRequest(), 0u);
    ASSERT_TRUE(waitFor([&] { return responses.gets().size() == answered + 3; }));
    EXPECT_TRUE(responses.gets().back());
}

// ---- the QML API ----

class SampleSyncApiTest : public SampleSyncTest {
protected:
    void SetUp() override
    {
        // Without this the engine could take ownership of the parentless object and its garbage
        // collector could delete the shared instance. It is set before newQObject makes the
        // wrapper.
        QJSEngine::setObjectOwnership(api, QJSEngine::CppOwnership);
        engine.globalObject().setProperty("api", engine.newQObject(api));
        engine.evaluate("var answers = []; function record(error, result) { answers.push([error, result]) }");
    }
    void request(char const* call) { ASSERT_FALSE(engine.evaluate(call).isError()) << call; }
    int answerCount() { return engine.evaluate("answers.length").toInt(); }
    // As JSON, both arguments of the callback are compared in one string, and null stays distinct
    // from false. An index past the end gives "undefined", which matches no expected answer.
    QString answer(int i) { return engine.evaluate(QString("JSON.stringify(answers[%1])").arg(i)).toString(); }

    QJSEngine engine;
    AudioSampleSynchronizerAPI* api = AudioSampleSynchronizerAPI::getInstance();
};

TEST_F(SampleSyncApiTest, EveryRequestIsAnsweredExactlyOnce)
{
    // No synchroniser: (null, true) at once.
    ASSERT_EQ(api->synchronizer(), nullptr);
    request("api.getEditAuthorityRequest(record)");
    EXPECT_EQ(answerCount(), 1);
    EXPECT_EQ(answer(0), "[null,true]");

    start();
    connect();
    mixerIdle();
    ASSERT_TRUE(becomes(TK46::Idle));
    // Two requests while idle: both hear the first exchange.
    request("api.getEditAuthorityRequest(record); api.getEditAuthorityRequest(record)");
    // One answer from the request without a synchroniser plus one for each of the two callbacks
    // here.
    ASSERT_TRUE(waitFor([&] { return answerCount() == 3; }));
    EXPECT_EQ(answer(1), "[null,true]");
    EXPECT_EQ(answer(2), "[null,true]");
    // Refused while held: once, not once more as "request-failed".
    request("api.getEditAuthorityRequest(record)");
    // The result is ignored on purpose: the 100 ms give a surplus answer time to arrive before the
    // count is checked.
    waitFor([] { return false; }, 100);
    ASSERT_EQ(answerCount(), 4);
    EXPECT_EQ(answer(3), "[null,false]");
    // A null callback: the request still reaches the mixer.
    request("api.releaseEditAuthorityRequest(null)");
    ASSERT_TRUE(becomes(TK46::Idle));
    EXPECT_EQ(mixer.stateRequests().back(), 1u);
    EXPECT_EQ(answerCount(), 4);
}

TEST_F(SampleSyncApiTest, TheApiServesTheNewestSynchroniserAndAnOldOneLeavesItAlone)
{
    start();
    AudioSampleSynchronizer newer(&store, kFast);
    ASSERT_EQ(newer.initialize(), 0u);
    EXPECT_EQ(api->synchronizer(), &newer);
    // Finalising the older one must not clear the pointer that now belongs to the newer; only
    // newer.finalize() below empties it.
    sync->finalize();
    EXPECT_EQ(api->synchronizer(), &newer);
    // Disconnected: allowed at once, through the newer synchroniser.
    request("api.getEditAuthorityRequest(record)");
    EXPECT_EQ(answer(0), "[null,true]");
    newer.finalize();
    EXPECT_EQ(api->synchronizer(), nullptr);
    // Already finalised above, so it is dropped here and TearDown skips it.
    sync.reset();
}

TEST_F(SampleSyncApiTest, ProgressOfAnUploadIsTheShareSent)
{
    start();
    connect();
    mixerIdle();
    editAndRelease(); // the connection handled
    storePad(0, sound(480000));
    // A promise carries the reading from the mixer's callback to the test thread, and it may be
    // set only once: a second piece 14 would throw. Fourteen whole pieces come before index 14,
    // which is 14 * 7168 = 100352 bytes or 0.209 of 480000; the expected reading is the coarser
    // 0.2.
    std::promise<double> at100352;
    mixer.onPiece = [&](TK46::TK46SampleDataMessage const& piece) {
        if (piece.pieceIndex == 14) at100352.set_value(api->progress());
    };
    // Every piece has arrived, the mixer has not yet said it kept the sound.
    std::promise<double> beforeSave;
    mixer.beforeSave = [&] { beforeSave.set_value(api->progress()); };
    editAndRelease();
    auto future = at100352.get_future();
    ASSERT_EQ(future.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_DOUBLE_EQ(future.get(), 0.2);
    auto whole = beforeSave.get_future();
    ASSERT_EQ(whole.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    // The share must stay below 1 while the mixer's confirmation is outstanding, even though no
    // bytes are left to send.
    EXPECT_LT(whole.get(), 1.0);
    ASSERT_TRUE(waitFor([&] { return sync->syncRequest(0) == TK46::InSync && sync->status() == TK46::Idle; }));
    EXPECT_EQ(api->progress(), 0.0);
    // 66 pieces of 7168 bytes make 473088, and a last one of 6912 completes the 480000.
    EXPECT_EQ(mixer.uploadPieces().size(), 67u);
}

// ---- uploads ----

TEST_F(SampleSyncTest, UploadsArePiecesOfAtMost7168BytesAndEndOnTheMixersWord)
{
    struct Case {
        int size;
        std::vector<uint32_t> pieces;
    };
    start();
    connect();
    mixerIdle();
    editAndRelease(); // the connection handled
    // Exactly one full piece, one byte more, which must travel as a piece of its own, and a sound
    // far smaller than a piece.
    for (Case const& c : {Case{7168, {7168}}, Case{7169, {7168, 1}}, Case{20, {20}}}) {
        SCOPED_TRACE(c.size);
        // The mixer's list runs on through all the cases, so only the entries after this point
        // belong to the current one.
        std::size_t const before = mixer.uploadPieces().size();
        QByteArray const pcm = sound(c.size, c.size);
        storePad(1, pcm);
        editAndRelease();
        ASSERT_TRUE(waitFor([&] { return mixer.pad(1) == pcm && sync->status() == TK46::Idle; }));
        auto const all = mixer.uploadPieces();
        EXPECT_EQ(std::vector<uint32_t>(all.begin() + static_cast<long>(before), all.end()), c.pieces);
        EXPECT_EQ(sync->syncRequest(1), TK46::InSync);
    }
}

TEST_F(SampleSyncTest, ChangedPadsGoOneAfterAnotherWithoutWaitingForTheMixer)
{
    start();
    connect();
    mixerIdle();
    editAndRelease(); // the connection handled
    // The mixer reports "sample present" after a save: that counts as arrived.
    storePad(0, sound(100, 1));
    storePad(4, sound(300, 2));
    editAndRelease();
    // One release covers both changed pads. Only the arrival of both sounds is checked here, not
    // which came first.
    ASSERT_TRUE(waitFor([&] { return mixer.pad(0) == sound(100, 1) && mixer.pad(4) == sound(300, 2); }));
    ASSERT_TRUE(waitFor([&] { return sync->syncRequest(4) == TK46::InSync && sync->status() == TK46::Idle; }));
}

// No time-out is waited for: the mixer back at idle without the sound is a failure at once.
TEST_F(SampleSyncTest, AFailedUploadIsSeenAtOnceTriedAgainAndThenReported)
{
    // The time-out of 600000 is far beyond the 20000 ms that waitFor allows, so a synchroniser
    // that waited for it would fail the test.
    start(kQuickRetry);
    QByteArray const old = sound(300, 7);
    mixer.setPad(2, old);
    // Both sides start with the same sound, so connecting transfers nothing for this pad and every
    // announcement counted below comes from the release.
    storeSynced(2, old);
    connect();
    mixerIdle();
    editAndRelease(); // the connection handled
    for (char const* fault : {"wrong checksum", "sound dropped", "failed send"}) {
        SCOPED_TRACE(fault);
        std::string const f = fault;
        mixer.wrongHash = f == "wrong checksum";
        mixer.discardUpload = f == "sound dropped";
        // Takes f by value because the callback stays installed after this pass of the loop has
        // ended. The 7169 bytes make two pieces, so when the first arrives there is still a send
        // left to fail, and each new try begins with piece 0 and fails the same way.
        mixer.onPiece = [&, f](TK46::TK46SampleDataMessage const& piece) {
            if (f == "failed send" && piece.pieceIndex == 0) {
                session.failSends = 1;
                mixer.post([&] { mixer.report(159, 0, 1); }); // the mixer gives up on it
            }
        };
        std::size_t const announced = requests(2 * 256 + 4);
        QByteArray const before = mixer.pad(2);
        storePad(2, sound(7169, static_cast<int>(f.size())));
        editAndRelease();
        ASSERT_TRUE(waitFor([&] { return responses.count(2, PadNotice::UploadFailed) > 0; }));
        responses.clearNotices();
        // Counted only after the notice, when all the tries have been made: the report must come
        // after the last of them, not after the first.
        EXPECT_EQ(requests(2 * 256 + 4) - announced, AudioSampleSynchronizer::kTransferTries);
        ASSERT_TRUE(becomes(TK46::Idle));
        EXPECT_EQ(sync->syncRequest(2), TK46::NeedsUpload);
        EXPECT_FALSE(sync->inStep(2));
        EXPECT_TRUE(store.mark(2).changed) << "still to be sent";
        // The checksum case is left out because only the reported checksum is wrong there; the
        // mixer may well hold the new bytes.
        if (f != "wrong checksum") EXPECT_TRUE(mixer.pad(2) == before);
    }
    mixer.wrongHash = false;
    mixer.discardUpload = false;
    mixer.onPiece = nullptr;
    // The next check sends it.
    editAndRelease();
    ASSERT_TRUE(waitFor([&] { return mixer.pad(2) == storedPad(2) && sync->inStep(2); }));
    ASSERT_TRUE(waitFor([&] { return !store.mark(2).changed; }));
}

TEST_F(SampleSyncTest, ASoundNotInThePadsFormatIsNeverSent)
{
    start();
    connect();
    mixerIdle();
    editAndRelease(); // the connection handled
    struct Case {
        char const* what;
        QByteArray bytes;
        QAudioFormat format;
        PadNotice notice;
    };
    QAudioFormat stereo = AudioSampleSynchronizer::padFormat();
    stereo.setChannelCount(2);
    QAudioFormat cd = AudioSampleSynchronizer::padFormat();
    cd.setSampleRate(44100);
    // The last case is 2 bytes over the 480000 that the progress test sends successfully.
    for (Case const& c : {Case{"stereo", sound(400), stereo, PadNotice::WrongFormat},
                          Case{"44.1 kHz", sound(400), cd, PadNotice::WrongFormat},
                          Case{"too long", sound(480002), AudioSampleSynchronizer::padFormat(), PadNotice::TooLong}}) {
        SCOPED_TRACE(c.what);
        storePad(3, c.bytes, c.format);
        editAndRelease();
        ASSERT_TRUE(waitFor([&] { return responses.count(3, c.notice) == 1; }));
        responses.clearNotices();
        // The two questions differ: InSync here means that no transfer is due, since the sound
        // cannot be sent, while inStep is false because the sides do not hold the same sound.
        EXPECT_EQ(sync->syncRequest(3), TK46::InSync);
        EXPECT_FALSE(sync->inStep(3));
        EXPECT_TRUE(mixer.uploadPieces().empty());
    }
}

// ---- downloads ----

TEST_F(SampleSyncTest, ConnectionFetchesPadsThatDifferIntoTheStore)
{
    storeSynced(1, sound(500, 1));
    // Emitted on the synchroniser's worker; counted there.
    std::mutex changedLock;
    std::vector<int> changed;
    // The direct connection runs the lambda on the thread that emits, so the list needs its lock
    // and is read only through the changes() copy.
    QObject::connect(&store, &SoundPadIO::SoundDataList::listChanged, &store, [&](int pad) {
        std::lock_guard<std::mutex> lock(changedLock);
        changed.push_back(pad);
    }, Qt::DirectConnection);
    auto changes = [&] {
        std::lock_guard<std::mutex> lock(changedLock);
        return changed;
    };
    start();
    connect();
    // Over 256 pieces, and the status and state of one dump in one update.
    mixer.pieceSize = 700;
    // 300 pieces of 700 bytes and a last one of 3, so 301 in all: an index kept in eight bits
    // would wrap on the way.
    QByteArray const big = sound(700 * 300 + 3, 5);
    mixer.post([&] {
        mixer.setPad(1, big);
        mixer.setPad(5, sound(9000, 6));
        mixer.report(159, 0, 1);
    });
    ASSERT_TRUE(waitFor([&] { return changes().size() == 2 && sync->status() == TK46::Idle; }));
    // Each pad is announced exactly once and in ascending order. Pad 1 held another sound, pad 5
    // had none stored, and both are replaced from the mixer.
    EXPECT_EQ(changes(), (std::vector<int>{1, 5}));
    EXPECT_TRUE(storedPad(1) == big);
    EXPECT_TRUE(storedPad(5) == mixer.pad(5));
    SoundPadIO::SoundData data;
    store.load(1, data);
    EXPECT_EQ(data.format(), AudioSampleSynchronizer::padFormat());
    EXPECT_TRUE(mixer.uploadPieces().empty());
}

TEST_F(SampleSyncTest, ABrokenDownloadStoresNothingAndThePadStaysDue)
{
    QByteArray const old = sound(800, 9);
    struct Case {
        char const* what;
        std::function<void()> fault;
    };
    for (Case const& c : {Case{"a piece missing", [&] { mixer.dropPiece = 1; }},
                          Case{"nothing sent before idle", [&] { mixer.sendPieces = false; }},
                          Case{"nothing sent, the mixer stays downloading",
                               [&] { mixer.sendPieces = false; mixer.backToIdle = false; }}}) {
        SCOPED_TRACE(c.what);
        sync.reset();
        storeSynced(2, old);
        // Pad 4 must be missing in every pass; left over from the case before, its sound would
        // satisfy the check below without any download.
        std::remove(store.filePath(4).toLocal8Bit().constData());
        // Every setting goes back to its harmless value before c.fault() changes one, because the
        // case before left its own behind. With 7-byte pieces the 70-byte sounds take ten, so
        // dropping one leaves a gap inside the sound.
        mixer.faultPad = 2;
        mixer.dropPiece = -1;
        mixer.sendPieces = true;
        mixer.backToIdle = true;
        mixer.pieceSize = 7;
        mixer.drain();
        mixer.report(159, 0, 0);
        mixer.setPad(2, sound(70, 3));
        mixer.setPad(4, sound(70, 4));
        c.fault();
        start(kShortTimeout);
        connect();
        mixerIdle();
        ASSERT_TRUE(waitFor([&] { return sync->syncRequest(2) == TK46::NeedsDownload; }));
        ASSERT_TRUE(waitFor([&] { return mixer.stateRequests().size() >= 1; }));
        if (!mixer.backToIdle) {
            // Given up after the time-out; the mixer finds its way back later.
            ASSERT_TRUE(becomes(TK46::Downloading));
            ASSERT_TRUE(becomes(TK46::Idle));
            mixer.post([&] { mixer.report(159, 0, 1); });
        }
        // Pad 4 follows all the same.
        ASSERT_TRUE(waitFor([&] { return storedPad(4) == mixer.pad(4); }));
        ASSERT_TRUE(becomes(TK46::Idle));
        // Whatever pieces did arrive must not reach the store: the old sound stays whole and the
        // pad remains due for download.
        EXPECT_TRUE(storedPad(2) == old);
        EXPECT_EQ(sync->syncRequest(2), TK46::NeedsDownload);
        sync->setParameterDB(nullptr);
        sync->setSession(nullptr);
    }
}

// A pad whose download failed keeps the mixer's sound: giving the edit authority back after
// another pad was sent, or after a files-page load, sends only what the user changed.
TEST_F(SampleSyncTest, AFailedDownloadIsFetchedAgainNeverOverwrittenByARelease)
{
    struct Fault {
        char const* what;
        int mixerBytes;
        std::function<void(bool)> set;
        PadNotice notice;
    };
    Fault const faults[] = {
        {"download request timed out", 700, [&](bool on) { mixer.ignoreDownload = on; }, PadNotice::DownloadFailed},
        {"piece lost", 700, [&](bool on) { mixer.dropPiece = on ? 1 : -1; }, PadNotice::DownloadFailed},
        {"over 480,000 bytes", 480200, [](bool) {}, PadNotice::DownloadTooLong},
    };
    QByteArray const stale = sound(800, 9); // the store's, older than the mixer's
    int row = 0;
    for (Fault const& fault : faults) {
        for (bool const filesPageLoad : {false, true}) {
            SCOPED_TRACE(std::string(fault.what) + (filesPageLoad ? ", files-page load" : ", another pad sent"));
            sync.reset();
            mixer.drain();
            mixer.report(159, 0, 1); // idle at plug-in
            std::size_t const asked = requests(4 * 256 + 3);
            storeSynced(4, stale);
            QByteArray const mixers = sound(fault.mixerBytes, 4);
            mixer.setPad(4, mixers);
            mixer.faultPad = 4;
            // The long sound would take 68600 pieces of 7 bytes; at 7168 it takes 67. The short
            // ones take 100 pieces, so that losing one leaves the rest of the sound intact.
            mixer.pieceSize = fault.mixerBytes > 480000 ? 7168 : 7;
            fault.set(true);
            // Keeps the short time-out, which the ignored request has to run into, and adds a
            // quick pause between tries, so that all of them fit into waitFor's limit.
            SampleSyncTimings timings = kShortTimeout;
            timings.retryPause = 5;
            start(timings);
            connect();
            // Tried a few times, then reported.
            ASSERT_TRUE(waitFor([&] { return responses.count(4, fault.notice) == 1; }));
            EXPECT_EQ(requests(4 * 256 + 3) - asked, AudioSampleSynchronizer::kTransferTries);
            EXPECT_FALSE(sync->inStep(4));
            fault.set(false);

            // The row number gives each pass its own seed, 101 to 106, so a sound left on pad 1 by
            // the pass before cannot pass for the new one.
            QByteArray const fresh = sound(900, 100 + ++row);
            if (filesPageLoad) {
                // Every pad written; pad 4 gets the sound it already holds.
                for (int pad = 0; pad < 6; ++pad) storePad(pad, pad == 1 ? fresh : pad == 4 ? stale : QByteArray());
            } else {
                storePad(1, fresh);
            }
            editAndRelease();
            ASSERT_TRUE(waitFor([&] { return mixer.pad(1) == fresh; }));
            // Switching the fault off does not cure a sound that is too long, so pad 4 can never
            // arrive. A second notice shows instead that the release tried to fetch it again.
            if (fault.notice == PadNotice::DownloadTooLong) {
                ASSERT_TRUE(waitFor([&] { return responses.count(4, fault.notice) == 2; }));
            } else {
                ASSERT_TRUE(waitFor([&] { return storedPad(4) == mixers && sync->inStep(4); }));
            }
            ASSERT_TRUE(becomes(TK46::Idle));
            EXPECT_TRUE(mixer.pad(4) == mixers);
            auto const pads = mixer.uploadPads();
            // In the files-page passes pad 4 was written too, but with the sound the store already
            // had; that must not count as a change and overwrite the mixer's newer sound.
            EXPECT_EQ(std::count(pads.begin(), pads.end(), 4), 0);
            sync->setParameterDB(nullptr);
            sync->setSession(nullptr);
            responses.clearNotices();
            mixer.faultPad = -1;
        }
    }
}

// A sound changed here stays marked in the store until the mixer confirms it, whatever
// happens to the synchroniser and the connection meanwhile.
TEST_F(SampleSyncTest, ASoundChangedHereReachesTheMixerAtTheNextConnection)
{
    for (char const* how : {"edited offline", "unplugged mid-upload"}) {
        SCOPED_TRACE(how);
        bool const offline = std::string(how) == "edited offline";
        sync.reset();
        mixer.drain();
        mixer.report(159, 0, 0);
        QByteArray const agreed = sound(400, 1);
        mixer.setPad(2, agreed);
        storeSynced(2, agreed);
        QByteArray const mine = sound(16000, offline ? 2 : 3); // three pieces
        if (offline) {
            storePad(2, mine);
        } else {
            start();
            connect();
            mixerIdle();
            editAndRelease(); // the connection handled
            // The line goes dead after the first piece: the mixer keeps its old sound.
            mixer.onPiece = [&](TK46::TK46SampleDataMessage const& piece) {
                // Large enough to cover the later pieces and the repeated tries as well, so that
                // the upload cannot recover on its own.
                if (piece.pieceIndex == 0) session.failSends = 1000;
            };
            storePad(2, mine);
            editAndRelease();
            ASSERT_TRUE(waitFor([&] { return !mixer.uploadPieces().empty() && sync->status() == TK46::Idle; }));
            // The synchroniser is detached and destroyed before the sends work again; otherwise
            // one of its own retries could complete the upload and there would be nothing left for
            // the next connection.
            sync->setParameterDB(nullptr);
            sync->setSession(nullptr);
            sync.reset();
            mixer.onPiece = nullptr;
            session.failSends = 0;
            ASSERT_TRUE(mixer.pad(2) == agreed);
        }
        // The mark is kept by the store and not by the synchroniser, so it is still there after
        // sync.reset() and is what the next synchroniser goes by.
        EXPECT_TRUE(store.mark(2).changed);
        // The next mixer object, at the next plug-in.
        start();
        connect();
        mixerIdle();
        ASSERT_TRUE(waitFor([&] { return mixer.pad(2) == mine && sync->inStep(2); }));
        ASSERT_TRUE(waitFor([&] { return !store.mark(2).changed; }));
        EXPECT_TRUE(storedPad(2) == mine);
        sync->setParameterDB(nullptr);
        sync->setSession(nullptr);
        responses.clearNotices();
    }
}

TEST_F(SampleSyncTest, WhenBothSidesChangedAPadTheMixerWinsAndTheUsersSoundIsKept)
{
    QByteArray const agreed = sound(400, 1);
    storeSynced(2, agreed);
    QByteArray const mine = sound(2000, 2);
    storePad(2, mine);
    // Recorded on the mixer while it was away.
    QByteArray const theirs = sound(3000, 3);
    // Three different sounds are in play: the store knows the agreed one, holds the user's, and
    // the mixer has a third. Since neither side still matches the agreed sound, this is a conflict
    // and not a plain upload or download.
    mixer.setPad(2, theirs);
    start();
    connect();
    mixerIdle();
    ASSERT_TRUE(waitFor([&] { return storedPad(2) == theirs && sync->inStep(2); }));
    ASSERT_EQ(responses.count(2, PadNotice::KeptAside), 1u);
    // The notice's detail is the path of the file that received the user's sound; it is read back
    // below and must hold exactly those bytes.
    QString const kept = QString::fromStdString(responses.notices().front().detail);
    EXPECT_EQ(QFileInfo(kept).absolutePath(), QFileInfo(store.filePath(2)).absolutePath());
    auto clip = AudioKit::loadWaveFile(kept);
    ASSERT_TRUE(clip);
    EXPECT_TRUE(clip->rawData() == mine);
    EXPECT_FALSE(store.mark(2).changed);
    EXPECT_TRUE(mixer.pad(2) == theirs);
    EXPECT_TRUE(mixer.uploadPieces().empty());
}

TEST_F(SampleSyncTest, PiecesOfAnotherPadDuringADownloadAreIgnored)
{
    start();
    connect();
    // While pad 4 is fetched, pieces of pad 2 are mixed in. Both sounds are 140 bytes in pieces of
    // 14, so sizes and indices fit either pad and only the pad number can tell them apart.
    mixer.faultPad = 4;
    mixer.strayPad = 2;
    mixer.pieceSize = 14;
    mixer.post([&] {
        mixer.setPad(2, sound(140, 3));
        mixer.setPad(4, sound(140, 4));
        mixer.report(159, 0, 1);
    });
    ASSERT_TRUE(waitFor([&] { return storedPad(4) == mixer.pad(4) && storedPad(2) == mixer.pad(2); }));
}

TEST_F(SampleSyncTest, OddPiecesNeverChangeAStoredPad)
{
    QByteArray const old = sound(800, 9);
    storeSynced(0, old);
    start();
    connect();
    // The mixer holds the same sound as the store, so the connection itself has no reason to fetch
    // pad 0 and any change must come from the pieces below.
    mixer.setPad(0, old);
    mixerIdle();
    ASSERT_TRUE(becomes(TK46::Idle));
    // Unasked pieces: a whole sample, a zero-length piece, a huge total.
    mixer.post([&] {
        mixer.deliverPiece(0, 0, 14, sound(14));
        mixer.deliverPiece(0, 0, 14, QByteArray());
        mixer.deliverPiece(0, 0, 0x0FFFFFFF, sound(14));
        // For pad 0 the value is 0 * 256 + 3 = 3, the same code that the download requests carry,
        // so the odd pieces are followed by a download the synchroniser never asked for.
        mixer.report(159, 0, 3);
        mixer.report(159, 0, 1);
    });
    // There is no event to wait for when nothing should happen, so the pieces simply get 200 ms to
    // do their harm.
    waitFor([] { return false; }, 200);
    EXPECT_TRUE(storedPad(0) == old);
    EXPECT_EQ(sync->status(), TK46::Idle);
}

TEST_F(SampleSyncTest, ASoundRecordedOnTheMixerIsFetchedHoweverTheMixerLeavesRecording)
{
    // Each list starts with 7 and ends with the idle report 1; what differs is the steps between.
    // The fetch must not depend on any one of them being seen.
    for (auto const& steps : std::vector<std::vector<uint32_t>>{{7, 9, 6, 1}, {7, 6, 1}, {7, 9, 1}, {7, 11, 1}}) {
        SCOPED_TRACE(testing::PrintToString(steps));
        sync.reset();
        QByteArray const old = sound(700, 1);
        storeSynced(3, old);
        mixer.drain();
        mixer.report(159, 0, 0);
        mixer.setPad(3, old);
        start();
        connect();
        mixerIdle();
        mixer.drain();
        ASSERT_TRUE(becomes(TK46::Idle));
        QByteArray const recorded = sound(1400, 8);
        // All in one go, as a quick mixer reports it.
        mixer.post([&, steps] {
            // The new sound is put on the pad just before the idle report, so a fetch made then
            // finds it complete. The earlier steps carry the pad number: 3 * 256 + 7 = 775.
            for (uint32_t s : steps) {
                if (s == 1) mixer.setPad(3, recorded);
                mixer.report(159, 0, s == 1 ? 1 : 3 * 256 + s);
            }
        });
        ASSERT_TRUE(waitFor([&] { return storedPad(3) == recorded && sync->status() == TK46::Idle; }));
        EXPECT_TRUE(mixer.uploadPieces().empty());
        sync->setParameterDB(nullptr);
        sync->setSession(nullptr);
    }
}

// ---- threads ----

// Drops and re-sets the session while the mixer keeps sending sample data and edit
// requests run; a lock-order fault shows as a hang, caught by the watchdog.
TEST_F(SampleSyncTest, SessionChurnWhileSampleDataFlowsNeverDeadlocks)
{
    start(kShortTimeout);
    connect();
    mixer.setPad(0, sound(700));
    mixerIdle();
    std::atomic<bool> stop{false};
    std::thread flow([&] {
        uint8_t index = 0;
        while (!stop) {
            // 70000 bytes in pieces of 700 would be complete after 100, but the thread simply goes
            // on, and the eight-bit index wraps from 255 to 0.
            mixer.deliverPiece(0, index++, 70000, sound(700));
        }
    });
    // Runs on a thread of its own so that the test thread can give up waiting. Every round sets
    // the database again, since a new session needs it, and every fiftieth asks for the edit
    // authority, 20 requests in all.
    auto churn = std::async(std::launch::async, [&] {
        for (int i = 0; i < 1000; ++i) {
            sync->setSession(nullptr);
            sync->setSession(&session);
            sync->setParameterDB(&db);
            if (i % 50 == 0) sync->getEditAuthorityRequest();
        }
    });
    bool const finished = churn.wait_for(std::chrono::seconds(120)) == std::future_status::ready;
    // The flow is stopped in either case before the result is judged, because destroying a
    // std::thread that has not been joined ends the program.
    stop = true;
    flow.join();
    if (!finished) {
        ADD_FAILURE() << "session changes hung";
        // Returning would not help: the destructor of a future from std::async waits for its
        // thread, so a deadlock would hang the test there for good.
        std::abort();
    }
    EXPECT_EQ(sync->setSession(nullptr), 0u);
}

} // namespace
