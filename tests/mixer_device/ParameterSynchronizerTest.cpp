#include "mixer/device/ChangeSource.h"
#include "mixer/device/ParameterSynchronizer.h"
#include "mixer/device/TK46ParameterDB.h"
#include "mixer/model/SmdItemTable.h"
#include "mixer/protocol/TK46Message.h"

#include "DBRecorder.h"
#include "FakeSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

using Pexa::ParameterKey;
using TK46::ChangeSource;
using TK46::TK46ParameterDB;

namespace {

ParameterKey key(SmdItem item, uint16_t channel = 0) { return {static_cast<uint16_t>(item), channel}; }

ParameterKey const kLevel0 = key(SmdItem::MicLevel, 0);
ParameterKey const kLevel1 = key(SmdItem::MicLevel, 1);
ParameterKey const kPan0 = key(SmdItem::MicPan, 0);
ParameterKey const kName = key(SmdItem::Mic1EqName);
ParameterKey const kPair0 = key(SmdItem::MicPair, 0);

// Retries of the dump request would add "dump?" lines to the sequences below on a slow run;
// the test that is about them sets its own interval.
bool const kNoDumpRetries = (TK46::ParameterSynchronizer::setDumpRetryInterval(std::chrono::hours(1)), true);

// Lets a test wait until every queued send has been handed on (or released).
struct Synchronizer : TK46::ParameterSynchronizer {
    using ParameterSynchronizer::ParameterSynchronizer;
    void drain()
    {
        auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (queuedMessages() != 0 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_EQ(queuedMessages(), 0u);
    }
};

// One line per message: "dump?", "p item/channel/element=value", "chunk id:size".
std::vector<std::string> describe(std::vector<std::unique_ptr<Pexa::Communication::AbstractMessage>> const& sent)
{
    std::vector<std::string> out;
    for (auto const& m : sent) {
        auto const& tk = dynamic_cast<TK46::TK46Message const&>(*m);
        if (TK46::message_cast<TK46::TK46SyncRequestMessage>(tk)) {
            out.push_back("dump?");
        } else if (auto const* p = TK46::message_cast<TK46::TK46WriteParamMessage>(tk)) {
            out.push_back("p " + std::to_string(p->itemNumber) + "/" + std::to_string(p->channel) + "/" +
                          std::to_string(p->elementIndex) + "=" + std::to_string(p->value));
        } else if (auto const* c = TK46::message_cast<TK46::TK46WriteParamsMessage>(tk)) {
            out.push_back("chunk " + std::to_string(c->chunkId) + ":" + std::to_string(c->size));
        } else {
            out.push_back("other " + std::to_string(tk.messageType()));
        }
    }
    return out;
}

std::string change(ParameterKey k, uint32_t element, uint32_t value)
{
    return "p " + std::to_string(k.item) + "/" + std::to_string(k.channel) + "/" + std::to_string(element) + "=" +
           std::to_string(value);
}

struct SynchronizerTest : ::testing::Test {
    void SetUp() override
    {
        sync.setSession(&session);
        db.addObserver(&others);
    }
    void TearDown() override { db.removeObserver(&others); }

    // Waits for the queue to drain and returns what the session got since the last call.
    std::vector<std::string> sent()
    {
        sync.drain();
        return describe(session.takeSent());
    }

    TK46ParameterDB db;
    FakeSession session;
    Synchronizer sync{&db};
    DBRecorder others;
};

TEST_F(SynchronizerTest, AttachingAsksForTheDumpAndUserEditsGoOutAsSingleChanges)
{
    EXPECT_EQ(session.registrations, 1);
    db.setValue(kLevel0, RVariant(5u), true, nullptr);
    db.setValue(kPan0, RVariant(-5), true, nullptr);
    EXPECT_EQ(sent(), (std::vector<std::string>{"dump?", change(kLevel0, 0, 5), change(kPan0, 0, 0xFFFFFFFBu)}));
}

TEST_F(SynchronizerTest, NothingReceivedRecalledOrSetOffIsEchoedBack)
{
    sent();
    // From the mixer: written with the synchroniser as sender, seen by others, not sent back.
    session.deliver(TK46::TK46WriteParamMessage(kLevel0.item, kLevel0.channel, 3, 77));
    EXPECT_EQ(show(db.getValue(kLevel0)), "u:77");
    EXPECT_EQ(others.take(), (std::vector<Report>{{kLevel0, "u:77", &sync, 0}}));
    // Texts and unknown keys from the mixer are ignored.
    session.deliver(TK46::TK46WriteParamMessage(kName.item, 0, 0, 'Z'));
    session.deliver(TK46::TK46WriteParamMessage(1152, 0, 0, 1));
    session.deliver(TK46::TK46WriteParamMessage(kLevel0.item, 2, 0, 1));
    EXPECT_EQ(show(db.getValue(kName)), "t:");
    EXPECT_TRUE(others.take().empty());

    // Someone else's recall report and a write's side effects stay home as well.
    int dataFile = 0;
    ChangeSource recall{&dataFile, ChangeSource::Recall};
    db.setValue(kPan0, RVariant(20), false, nullptr);
    db.notifyDirtyParameters(&recall);
    db.setValue(kPair0, RVariant(1u), true, nullptr);
    db.setValue(kLevel0, RVariant(60u), true, nullptr);
    EXPECT_EQ(show(db.getValue(kLevel1)), "u:60");
    EXPECT_EQ(sent(), (std::vector<std::string>{change(kPair0, 0, 1), change(kLevel0, 0, 60)}));
}

TEST_F(SynchronizerTest, TextsSendTheirCharactersAndTerminatorButNeverPastTheItem)
{
    sent();
    struct Row {
        std::string text;
        std::vector<uint32_t> elements;
    };
    std::string const full(64, 'N');
    std::vector<uint32_t> fullElements(64, 'N');
    Row const rows[] = {
        {"ABC", {'A', 'B', 'C', 0}},
        {"", {0}},
        {full, fullElements},               // fills the item: no terminator travels
        {full + "tail", fullElements},      // cut to the item
    };
    for (Row const& row : rows) {
        db.setValue(kName, RVariant("x"), false, nullptr); // so that every row is a change
        db.setValue(kName, RVariant(row.text.c_str()), true, nullptr);
        std::vector<std::string> expected;
        for (uint32_t e = 0; e < row.elements.size(); ++e) {
            expected.push_back(change(kName, e, row.elements[e]));
        }
        EXPECT_EQ(sent(), expected) << row.text;
    }
}

TEST_F(SynchronizerTest, LibraryChunksGoOutByTheirIdsAndOthersStayHome)
{
    sent();
    TK46ParameterDB library;
    struct Row {
        char const* chunk;
        int id; // -1: not sent
    };
    Row const rows[] = {{"FX1Lib", 11}, {"Scene", 2},    {"SPLib", 14},     {"CH2MIAmpLib", 10},
                        {"CurScene", -1}, {"CH1IntLib2", -1}, {"Backup", -1}};
    for (Row const& row : rows) {
        std::vector<uint8_t> const data = library.getChunkData(row.chunk);
        ASSERT_FALSE(data.empty()) << row.chunk;
        ASSERT_TRUE(db.recallChunkData(data, row.chunk, nullptr)) << row.chunk;
        sync.drain();
        auto messages = session.takeSent();
        if (row.id < 0) {
            EXPECT_TRUE(messages.empty()) << row.chunk;
            continue;
        }
        ASSERT_EQ(messages.size(), 1u) << row.chunk;
        auto const* write = dynamic_cast<TK46::TK46WriteParamsMessage const*>(messages[0].get());
        ASSERT_NE(write, nullptr);
        EXPECT_EQ(write->chunkId, static_cast<uint32_t>(row.id));
        ASSERT_EQ(write->size, data.size());
        EXPECT_EQ(std::memcmp(write->data.get(), data.data(), data.size()), 0);
    }
}

TEST_F(SynchronizerTest, TheMixersDumpIsRecalledAsCommAndReportedAsARecall)
{
    sent();
    TK46ParameterDB mixer;
    mixer.setValue(kPan0, RVariant(-30), false, nullptr);
    mixer.setValue(kName, RVariant("Dump"), false, nullptr);
    std::vector<uint8_t> const dump = mixer.getChunkData("Comm");
    TK46::OwnedBytes bytes(new uint8_t[dump.size()]);
    std::memcpy(bytes.get(), dump.data(), dump.size());

    struct Chunks : TK46::ITK46ParameterDBObserver {
        void onChunkDataLoaded(char const* name, std::vector<uint8_t> const&, void* source) override
        {
            seen.push_back({name, *static_cast<ChangeSource const*>(source)});
        }
        std::vector<std::pair<std::string, ChangeSource>> seen;
    } chunks;
    db.chunkObservers().add(&chunks);
    session.deliver(TK46::TK46SyncResponseMessage(1, std::move(bytes), static_cast<uint32_t>(dump.size())));
    db.chunkObservers().remove(&chunks);

    ASSERT_EQ(chunks.seen.size(), 1u);
    EXPECT_EQ(chunks.seen[0].first, "Comm");
    EXPECT_EQ(chunks.seen[0].second.sender, &sync);
    EXPECT_EQ(chunks.seen[0].second.reason, 1u);
    EXPECT_EQ(show(db.getValue(kPan0)), "s:-30");
    auto const reports = others.take();
    EXPECT_NE(std::find(reports.begin(), reports.end(), Report{kPan0, "s:-30", &sync, 1}), reports.end());
    EXPECT_NE(std::find(reports.begin(), reports.end(), Report{kName, "t:Dump", &sync, 1}), reports.end());
    EXPECT_TRUE(sent().empty());

    // A dump the database cannot recall changes and reports nothing.
    TK46::OwnedBytes junk(new uint8_t[40]());
    session.deliver(TK46::TK46SyncResponseMessage(1, std::move(junk), 40));
    session.deliver(TK46::TK46SyncResponseMessage(1, nullptr, 0));
    EXPECT_TRUE(others.take().empty());
}

// The mixer's dump of what db holds, as it arrives.
TK46::TK46SyncResponseMessage dumpOf(TK46ParameterDB& mixer)
{
    std::vector<uint8_t> const dump = mixer.getChunkData("Comm");
    TK46::OwnedBytes bytes(new uint8_t[dump.size()]);
    std::memcpy(bytes.get(), dump.data(), dump.size());
    return TK46::TK46SyncResponseMessage(1, std::move(bytes), static_cast<uint32_t>(dump.size()));
}

// The mixer makes its dump on taking the request; what was sent after the request reaches
// it after that, so the database keeps it through the dump's recall.
TEST_F(SynchronizerTest, ADumpKeepsWhatWasSentAfterItsRequest)
{
    sent();
    TK46ParameterDB mixer; // as the mixer stood when it took the request
    mixer.setValue(kPan0, RVariant(-30), false, nullptr);
    mixer.setValue(kLevel0, RVariant(77u), false, nullptr);
    mixer.setValue(kLevel1, RVariant(33u), false, nullptr);

    // Sent after the attach's request: a scene (which carries the pan), then an edit.
    TK46ParameterDB library;
    library.setValue(kPan0, RVariant(25), false, nullptr);
    ASSERT_TRUE(db.recallChunkData(library.getChunkData("Scene"), "Scene", nullptr));
    ASSERT_EQ(show(db.getValue(kPan0)), "s:25");
    db.setValue(kLevel0, RVariant(50u), true, nullptr);
    ASSERT_EQ(sent().size(), 2u);
    others.take();
    session.deliver(dumpOf(mixer));
    EXPECT_EQ(show(db.getValue(kPan0)), "s:25");
    EXPECT_EQ(show(db.getValue(kLevel0)), "u:50");
    EXPECT_EQ(show(db.getValue(kLevel1)), "u:33") << "the rest is the mixer's";
    auto const reports = others.take();
    EXPECT_NE(std::find(reports.begin(), reports.end(), Report{kLevel1, "u:33", &sync, 1}), reports.end());
    for (Report const& report : reports) {
        EXPECT_TRUE(report.value != "s:-30" && report.value != "u:77") << "never shown the dump's stale values";
    }
    EXPECT_TRUE(sent().empty()) << "nothing kept is sent again";

    // With no request open, nothing sent is known to be newer than a dump.
    session.deliver(dumpOf(mixer));
    EXPECT_EQ(show(db.getValue(kPan0)), "s:-30");

    // Two requests open: each dump keeps what went out after its own request.
    sync.requestDump();
    db.setValue(kPan0, RVariant(-7), true, nullptr);
    sync.requestDump();
    db.setValue(kLevel0, RVariant(60u), true, nullptr);
    EXPECT_EQ(sent(), (std::vector<std::string>{"dump?", change(kPan0, 0, 0xFFFFFFF9u), "dump?", change(kLevel0, 0, 60)}));
    session.deliver(dumpOf(mixer));
    EXPECT_EQ(show(db.getValue(kPan0)), "s:-7");
    EXPECT_EQ(show(db.getValue(kLevel0)), "u:60");
    mixer.setValue(kPan0, RVariant(-7), false, nullptr); // taken before the second request
    mixer.setValue(kName, RVariant("Later"), false, nullptr);
    session.deliver(dumpOf(mixer));
    EXPECT_EQ(show(db.getValue(kPan0)), "s:-7");
    EXPECT_EQ(show(db.getValue(kLevel0)), "u:60");
    EXPECT_EQ(show(db.getValue(kName)), "t:Later");

    // A new session's dump keeps nothing sent to the one before.
    sync.requestDump();
    db.setValue(kPan0, RVariant(-9), true, nullptr);
    FakeSession second;
    sync.setSession(&second);
    second.deliver(dumpOf(mixer));
    EXPECT_EQ(show(db.getValue(kPan0)), "s:-7");
    sync.setSession(&session);
}

// A dump answer that never comes, or that the database cannot recall, is asked for again on
// the retry interval; a recalled one ends the retries, and each new attachment starts again.
TEST(SynchronizerDumpRetryTest, AsksAgainUntilADumpIsRecalled)
{
    using namespace std::chrono_literals;
    struct Restore {
        ~Restore() { TK46::ParameterSynchronizer::setDumpRetryInterval(1h); }
    } restore;
    TK46::ParameterSynchronizer::setDumpRetryInterval(10ms);
    TK46ParameterDB db;
    FakeSession session;
    Synchronizer sync{&db};
    auto onlyDumpRequests = [](std::vector<std::string> const& lines) {
        return !lines.empty() && std::all_of(lines.begin(), lines.end(), [](auto const& l) { return l == "dump?"; });
    };

    sync.setSession(&session);
    ASSERT_GE(session.waitForSent(3), 3u) << "the first request and two retries";
    EXPECT_FALSE(sync.dumpRecalled());
    session.deliver(TK46::TK46SyncResponseMessage(1, TK46::OwnedBytes(new uint8_t[40]()), 40));
    EXPECT_FALSE(sync.dumpRecalled()) << "a dump that cannot be recalled";
    session.takeSent();
    ASSERT_GE(session.waitForSent(1), 1u) << "still asking";

    TK46ParameterDB mixer;
    std::vector<uint8_t> const dump = mixer.getChunkData("Comm");
    TK46::OwnedBytes bytes(new uint8_t[dump.size()]);
    std::memcpy(bytes.get(), dump.data(), dump.size());
    session.deliver(TK46::TK46SyncResponseMessage(1, std::move(bytes), static_cast<uint32_t>(dump.size())));
    EXPECT_TRUE(sync.dumpRecalled());
    session.takeSent(); // a retry may have been on its way
    std::this_thread::sleep_for(100ms);
    EXPECT_TRUE(session.takeSent().empty()) << "no request once the dump is in";

    // A new attachment has no dump yet; the old one's retries end with it.
    FakeSession second;
    sync.setSession(&second);
    EXPECT_FALSE(sync.dumpRecalled());
    ASSERT_GE(second.waitForSent(3), 3u);
    EXPECT_TRUE(onlyDumpRequests(describe(second.takeSent())));
    EXPECT_TRUE(session.takeSent().empty());
    sync.setSession(nullptr);
    second.takeSent();
    std::this_thread::sleep_for(50ms);
    EXPECT_TRUE(second.takeSent().empty()) << "nothing once detached";
}

TEST_F(SynchronizerTest, EditsReachTheMixerInTheOrderMade)
{
    sent();
    std::vector<std::string> expected;
    for (uint32_t i = 1; i <= 200; ++i) {
        ParameterKey const k = i % 2 ? kLevel0 : kLevel1;
        db.setValue(k, RVariant(i % 128), true, nullptr);
        expected.push_back(change(k, 0, i % 128));
    }
    EXPECT_EQ(sent(), expected);
}

TEST_F(SynchronizerTest, DetachedChangesAreDroppedAndARenewedAttachAsksForTheDumpFirst)
{
    sent();
    sync.setSession(nullptr);
    EXPECT_EQ(session.registrations, 0);
    db.setValue(kLevel0, RVariant(11u), true, nullptr);
    sync.drain();

    FakeSession second;
    sync.setSession(&second);
    db.setValue(kLevel0, RVariant(12u), true, nullptr);
    sync.drain();
    EXPECT_TRUE(session.takeSent().empty());
    EXPECT_EQ(describe(second.takeSent()), (std::vector<std::string>{"dump?", change(kLevel0, 0, 12)}));
    sync.setSession(&session);
    EXPECT_EQ(second.registrations, 0);
    EXPECT_EQ(session.registrations, 1);
}

// A session whose first parameter change blocks until the test lets it go.
struct GatedSession : FakeSession {
    int32_t sendMessage(Pexa::Communication::AbstractMessage* message) override
    {
        {
            std::unique_lock<std::mutex> lock(gateLock);
            if (!entered) {
                entered = true;
                gate.notify_all();
                gate.wait(lock, [&] { return open; });
            }
        }
        return FakeSession::sendMessage(message);
    }
    std::mutex gateLock;
    std::condition_variable gate;
    bool entered = false;
    bool open = false;
};

TEST(SynchronizerReattachTest, TheDumpRequestOvertakesEverythingStillQueued)
{
    TK46ParameterDB db;
    Synchronizer sync(&db);
    GatedSession first;
    {
        // Let the attach's own dump request through the gate first.
        std::lock_guard<std::mutex> lock(first.gateLock);
        first.entered = true;
    }
    sync.setSession(&first);
    {
        std::lock_guard<std::mutex> lock(first.gateLock);
        first.entered = false;
    }
    // The first change is held in the first session's hands while the editor goes on.
    std::thread editor([&] {
        for (uint32_t v = 1; v <= 5; ++v) {
            db.setValue(kLevel0, RVariant(v), true, nullptr);
        }
    });
    {
        std::unique_lock<std::mutex> lock(first.gateLock);
        first.gate.wait(lock, [&] { return first.entered; });
    }
    FakeSession second;
    std::thread attach([&] { sync.setSession(&second); });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    {
        std::lock_guard<std::mutex> lock(first.gateLock);
        first.open = true;
    }
    first.gate.notify_all();
    attach.join();
    editor.join();
    sync.drain();
    sync.setSession(nullptr);

    auto const a = describe(first.takeSent());
    auto const b = describe(second.takeSent());
    ASSERT_FALSE(b.empty());
    EXPECT_EQ(b.front(), "dump?");
    // Every change arrived exactly once, in order, split between the two sessions.
    std::vector<std::string> all(a.begin() + 1, a.end());
    all.insert(all.end(), b.begin() + 1, b.end());
    std::vector<std::string> expected;
    for (uint32_t v = 1; v <= 5; ++v) {
        expected.push_back(change(kLevel0, 0, v));
    }
    EXPECT_EQ(all, expected);
}

TEST(SynchronizerThreadTest, MixerChangesAndUserEditsCrossSafely)
{
    TK46ParameterDB db;
    FakeSession session;
    std::size_t sentCount = 0;
    {
        Synchronizer sync(&db);
        sync.setSession(&session);
        std::thread worker([&] {
            for (uint32_t i = 0; i < 300; ++i) {
                session.deliver(TK46::TK46WriteParamMessage(kLevel1.item, kLevel1.channel, 0, i % 100));
            }
        });
        for (int i = 0; i < 300; ++i) {
            db.setValue(kPan0, RVariant(i % 2 ? 10 : -10), true, nullptr);
        }
        worker.join();
        sync.drain();
        sentCount = session.takeSent().size();
    }
    // The dump request and one change per user edit; nothing from the worker's writes.
    EXPECT_EQ(sentCount, 301u);
    EXPECT_EQ(session.registrations, 0);
}

TEST(SynchronizerLifetimeTest, DestructionLeavesSessionAndDatabaseAndReleasesWhatIsQueued)
{
    TK46ParameterDB db;
    FakeSession session;
    {
        Synchronizer sync(&db);
        sync.setSession(&session);
        for (uint32_t v = 0; v < 100; ++v) {
            db.setValue(kLevel0, RVariant(v), true, nullptr);
        }
    }
    EXPECT_EQ(session.registrations, 0);
    // The database no longer knows it: another edit reaches nobody.
    db.setValue(kLevel0, RVariant(101u), true, nullptr);
    db.recallChunkData(db.getChunkData("FX1Lib"), "FX1Lib", nullptr);
    EXPECT_LE(session.takeSent().size(), 101u);
}

TEST(SynchronizerDeathTest, ADatabaseIsRequired)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(TK46::ParameterSynchronizer(nullptr), "m_pDB != nullptr");
}

} // namespace
