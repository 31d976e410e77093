// The firmware updater against the simulated mixer's loader over a fake session, at
// shortened timings: whole transfers, version selection, the loader's faults, and the
// attach, detach and finalize edges.
#include "SimPeer.h"

#include "firmware/FirmwareUpdater.h"
#include "firmware/FirmwareUpdaterAPI.h"
#include "mixer/protocol/TK46Message.h"

#include "UdfGenerator.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <map>
#include <thread>

using namespace FIRMWAREUPDATE;
using TK46Sim::SimMode;

namespace {

// Rounds up to whole 32-bit words, since the updater takes its file as a word buffer that it is
// handed to own. The byte length is passed separately because the last word may be only partly
// filled.
std::unique_ptr<unsigned[]> words(const UdfGen::Bytes& bytes)
{
    std::unique_ptr<unsigned[]> buffer(new unsigned[bytes.size() / 4 + 1]);
    std::memcpy(buffer.get(), bytes.data(), bytes.size());
    return buffer;
}

// Short enough for quick tests of the time-outs, long enough that a loaded machine under a
// sanitizer never misses an answer. Tests of the way through keep the real timings.
UpdaterTimings quick()
{
    UpdaterTimings t;
    t.tick = 10;
    t.modelInfo = 500;
    // Forty times the ordinary model-info wait, so that a test can look well after the 500 ms have
    // passed and still find a resuming updater waiting.
    t.modelInfoResume = 20000;
    t.metadata = t.setTargetSector = t.updateData = 1000;
    t.targetSectorStatus = t.eraseAndProgram = t.verifyChecksum = t.reboot = 1000;
    t.updateModeTransition = 1000;
    return t;
}

// Keeps the whole history of what the updater reports, under a lock because reports arrive on
// other threads than the test's. A state that lasted only an instant can therefore still be found
// afterwards.
class Recorder : public IFirmwareUpdaterObserver {
public:
    void onProgressChanged(double p) override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_progress.push_back(p);
    }
    void onStateChanged(eUpdaterState s) override
    {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_states.push_back(s);
        }
        // Notified after the inner block has released the lock, so a woken waiter can take it at
        // once.
        m_changed.notify_all();
    }
    // Searches the history, not just the latest state: it returns at once if the state was ever
    // reported, even if the updater has since moved on. To wait for a second visit to the same
    // state, it is of no use.
    bool waitFor(eUpdaterState s, int ms = 10000)
    {
        std::unique_lock<std::mutex> lock(m_lock);
        return m_changed.wait_for(lock, std::chrono::milliseconds(ms),
                                  [&] { return std::find(m_states.begin(), m_states.end(), s) != m_states.end(); });
    }
    std::vector<eUpdaterState> states()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_states;
    }
    std::vector<double> progress()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_progress;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<eUpdaterState> m_states;
    std::vector<double> m_progress;
};

std::map<uint32_t, int> countByType(std::vector<std::unique_ptr<Pexa::Communication::AbstractMessage>> const& sent)
{
    std::map<uint32_t, int> counts;
    // A type seen for the first time starts from zero. Callers read the result with at(), which
    // throws for a type that was never sent, so a missing request fails the test instead of
    // reading as zero.
    for (auto const& m : sent) ++counts[static_cast<TK46::TK46Message const&>(*m).messageType()];
    return counts;
}

// One connection: a session with the simulated mixer behind it and a new updater on it.
struct Line {
    Line(UdfGen::Bytes const& file, SimPeer::Replies replies, SimMode mode, bool resume = false,
         UpdaterTimings timings = quick())
        : peer(session, replies, mode), updater(timings), bytes(file)
    {
        // Registered before initialize, so the history also holds the state the updater was in
        // before it had a file.
        updater.registerObserver(&recorder);
        initResult = updater.initialize(words(file), static_cast<unsigned>(file.size()), resume);
    }
    // Attaches and reports the mixer's versions, as the mixer object does.
    void connect(FirmwareUpdater::Versions const& versions)
    {
        // The session comes first: without one, setVersion returns 0 but changes nothing. A failed
        // ASSERT leaves only this helper, not the test that called it, which then goes on and
        // fails at its next state check.
        ASSERT_EQ(updater.setSession(&session), 0u);
        ASSERT_EQ(updater.setVersion(&versions), 0u);
    }
    eUpdaterState settle(eUpdaterState expected, int ms = 10000)
    {
        // The wait's own result is dropped on purpose of the return value: the caller compares the
        // state the updater is in now, so a time-out shows up as the actual state. If the expected
        // state was passed through already, the later one is returned.
        recorder.waitFor(expected, ms);
        return updater.state();
    }

    // The order of these members matters. The peer is built on the session, and destruction runs
    // backwards, so the updater goes first, while the recorder, the peer and the session it may
    // still call are alive.
    FakeSession session;
    SimPeer peer;
    Recorder recorder;
    FirmwareUpdater updater;
    UdfGen::Bytes bytes;
    uint32_t initResult = 1;
};

UdfGen::Bytes builtIn()
{
    // Built once and handed out as copies, so a test may damage its own bytes without spoiling the
    // file for the others.
    static const UdfGen::Bytes bytes = UdfGen::build(UdfGen::builtInGeometry());
    return bytes;
}

UdfGen::Bytes small()
{
    return UdfGen::variant(UdfGen::Variant::Small);
}

// The generated files carry MAIN as V2.00, so reporting V1.00 is enough to have that area
// selected.
const FirmwareUpdater::Versions kOld{{"MAIN", "V1.00"}};

TEST(FirmwareUpdaterTest, WholeBuiltInFileGoesIntoTheFlashAndTheMixerRebootsWithTheNewVersion)
{
    // With answers inside the send, the response comes back before the send call has returned, so
    // the updater is re-entered in the middle of a step. Both orders must lead to the same
    // transfer.
    for (auto replies : {SimPeer::Replies::Inside, SimPeer::Replies::Later}) {
        SCOPED_TRACE(replies == SimPeer::Replies::Inside ? "answers inside the send" : "answers later");
        Line line(builtIn(), replies, SimMode::Update, false, UpdaterTimings());
        ASSERT_EQ(line.initResult, 0u);
        line.connect(kOld);
        ASSERT_EQ(line.settle(WaitForReboot, 60000), WaitForReboot);

        // The state is set before the request goes out: wait for the last one to be kept.
        EXPECT_EQ(line.session.waitForSent(3448), 3448u);
        // The 3448 messages add up from the counts below: 1 model name, 4 metadata, 191 target
        // sectors, 191 x 16 = 3056 packets, 191 program requests, 4 checksums and 1 reboot.
        auto const counts = countByType(line.session.takeSent());
        EXPECT_EQ(counts.at(TK46::kModelNameRequest), 1);
        EXPECT_EQ(counts.at(TK46::kMetadataRequest), 4);
        EXPECT_EQ(counts.at(TK46::kSetTargetSectorRequest), 191);
        EXPECT_EQ(counts.at(TK46::kUpdateDataRequest), 3056);
        EXPECT_EQ(counts.at(TK46::kEraseAndProgramSectorRequest), 191);
        EXPECT_EQ(counts.at(TK46::kNotifyChecksumRequest), 4);
        EXPECT_EQ(counts.at(TK46::kRebootRequest), 1);
        EXPECT_EQ(line.peer.engine.counts().refused, 0u);

        auto const progress = line.recorder.progress();
        // One report for each of the 191 sectors and one for each of the 4 areas. An area report
        // repeats the value of its last sector, so the sequence is sorted but not strictly rising.
        ASSERT_EQ(progress.size(), 195u);
        EXPECT_EQ(progress.back(), 1.0);
        EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));

        // The file is parsed again to get the expected images and sector numbers. The simulated
        // flash is then read back sector by sector in the file's order and joined, which also
        // catches data written to the wrong sector.
        UDFFile::UpdateDataFile file;
        auto buffer = words(line.bytes);
        ASSERT_TRUE(file.load(buffer, static_cast<unsigned>(line.bytes.size())));
        for (unsigned n = 0; n < file.numberOfAreas(); ++n) {
            auto const* area = file.areaInformation(n);
            std::vector<uint8_t> flash;
            for (unsigned k = 0; k < area->numOfSectors(); ++k) {
                auto const s = line.peer.engine.sector(UDFFile::AreaInformation::sectorNumber(*area->sectorInfo(k)));
                flash.insert(flash.end(), s.begin(), s.end());
            }
            EXPECT_TRUE(flash == area->imageBytes()) << "area " << n;
        }
        EXPECT_EQ(line.peer.restarts.load(), 1);
        EXPECT_EQ(line.peer.restartMode.load(), SimMode::Normal);
        auto const versions = line.peer.sim.versions(SimMode::Normal);
        EXPECT_NE(std::find(versions.begin(), versions.end(), std::make_pair(std::string("MAIN"), std::string("V2.00"))),
                  versions.end());
    }
}

TEST(FirmwareUpdaterTest, OnlyReportedAreasWhoseVersionsDifferAreSelected)
{
    struct Case {
        FirmwareUpdater::Versions mixer;
        bool updatable;
        FirmwareUpdater::Versions target;
    };
    // Versions are compared by their first two numbers, ignoring case: V2.0.7 equals V2.00. A
    // missing or unreadable second part counts as different. Being different is enough, so a mixer
    // at V3.00 is offered V2.00. V258.00 counts as 2.00, since 258 - 256 = 2. The last two rows
    // report no name that the built-in file holds.
    const Case cases[] = {
        {{{"MAIN", "V2.00"}}, false, {}},
        {{{"main", "v2.00"}}, false, {}},
        {{{"MAIN", "V2.0.7"}}, false, {}},
        {{{"MAIN", "V1.20"}}, true, {{"MAIN", "V2.00"}}},
        {{{"MAIN", "V3.00"}}, true, {{"MAIN", "V2.00"}}},
        {{{"MAIN", "V2"}}, true, {{"MAIN", "V2.00"}}},
        {{{"MAIN", "V2.x"}}, true, {{"MAIN", "V2.00"}}},
        {{{"MAIN", "V258.00"}}, false, {}}, // parts are kept modulo 256
        {{{"BOOT", "V1.00"}}, false, {}},
        {{}, false, {}},
    };
    for (auto const& c : cases) {
        // An empty map has no first entry to read, hence the separate word for it.
        SCOPED_TRACE(c.mixer.empty() ? std::string("nothing") : c.mixer.begin()->second);
        Line line(builtIn(), SimPeer::Replies::Inside, SimMode::Normal, false, UpdaterTimings());
        line.connect(c.mixer);
        // Asked straight after connect, with no wait: the selection is expected to be complete
        // when setVersion returns, whatever the model-name exchange does.
        EXPECT_EQ(line.updater.isUpdatable(), c.updatable);
        FirmwareUpdater::Versions current, target;
        line.updater.getVersions(current, target);
        EXPECT_EQ(target, c.target);
        EXPECT_EQ(line.settle(WaitForAction), WaitForAction) << "offered or not, the mixer may be asked";
    }

    // Several names: each is compared on its own, in order; a name the mixer does not
    // report is never written even though the file holds it.
    Line three(UdfGen::variant(UdfGen::Variant::ThreeNames), SimPeer::Replies::Inside, SimMode::Update);
    three.connect({{"BOOT", "V1.00"}, {"MAIN", "V2.00"}});
    FirmwareUpdater::Versions current, target;
    three.updater.getVersions(current, target);
    EXPECT_EQ(target, (FirmwareUpdater::Versions{{"BOOT", "V2.00"}}));
    ASSERT_EQ(three.settle(WaitForReboot), WaitForReboot);
    // Taken from the simulated loader, so this shows what was really written, not only what the
    // updater said it would select.
    auto const areas = three.peer.engine.areas();
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0].name, "BOOT");
}

// Areas go by name, whatever their order in the file; an image's spare bytes after its last
// sector are neither sent nor counted, and the loader verifies what it was sent.
TEST(FirmwareUpdaterTest, AreasAreWrittenByNameAndSpareImageBytesStayBehind)
{
    // The mixer reports old versions for these three names, so they are all selected and only the
    // order is in question. The loader has to see them alphabetically.
    Line mixed(UdfGen::variant(UdfGen::Variant::NamesOutOfOrder), SimPeer::Replies::Inside, SimMode::Update);
    mixed.connect({{"BOOT", "V1.00"}, {"MAIN", "V1.00"}, {"SOUNDPAD", "V1.00"}});
    ASSERT_EQ(mixed.settle(WaitForReboot), WaitForReboot);
    std::vector<std::string> order;
    for (auto const& a : mixed.peer.engine.areas()) order.push_back(a.name);
    EXPECT_EQ(order, (std::vector<std::string>{"BOOT", "MAIN", "SOUNDPAD"}));

    Line spare(UdfGen::variant(UdfGen::Variant::SpareImageBytes), SimPeer::Replies::Inside, SimMode::Update);
    spare.connect(kOld);
    ASSERT_EQ(spare.settle(WaitForReboot), WaitForReboot);
    EXPECT_EQ(spare.peer.engine.counts().refused, 0u) << "every sector and area checksum verified";
    EXPECT_EQ(spare.peer.engine.counts().packets, 3u * 64 / 16) << "three sectors of four packets";
    auto const progress = spare.recorder.progress();
    // Two sectors in the first area and one in the second: 1/3 and 2/3 for the sectors, 2/3 again
    // for the finished area, then 1 for the last sector and 1 for its area. Counting the spare
    // bytes would make these fractions smaller.
    EXPECT_EQ(progress, (std::vector<double>{1.0 / 3, 2.0 / 3, 2.0 / 3, 1.0, 1.0}));
}

TEST(FirmwareUpdaterTest, LoaderFaultsEndInAnErrorAndNeverInAHang)
{
    struct Case {
        const char* name;
        TK46Sim::SimFlashFaults faults;
        eUpdaterState outcome;
    };
    // Makes the nth response of one type report a failure. With 2, the first metadata or checksum
    // exchange succeeds and the second area's fails, so the error strikes in the middle of a
    // transfer.
    auto fail = [](uint32_t response, uint32_t nth = 1) {
        TK46Sim::SimFlashFaults f;
        f.failResponse = response;
        f.failOnNth = nth;
        return f;
    };
    // The loader stops answering from the given request on, so the updater has no bad answer to
    // judge and only its own time limit can end the step.
    auto silent = [](uint32_t request) {
        TK46Sim::SimFlashFaults f;
        f.silentAfter = request;
        return f;
    };
    TK46Sim::SimFlashFaults noStatus, early, duplicate;
    noStatus.noSectorStatus = true;
    early.updateModeFirst = true;
    duplicate.duplicateDataAck = true;
    // Bad or untimely answers must end in OtherErrors and missing ones in TimeoutError. The last
    // row is the exception: a repeated acknowledgement of a packet is tolerated and the transfer
    // runs to its end.
    const Case cases[] = {
        {"model name refused", fail(0x1004), OtherErrors},
        {"target sector refused", fail(0x1005, 2), OtherErrors},
        {"sector status bad", fail(0x1006, 3), OtherErrors},
        {"packet refused", fail(0x1007, 5), OtherErrors},
        {"metadata refused", fail(0x1008, 2), OtherErrors},
        {"programming failed", fail(0x100C), OtherErrors},
        {"checksum wrong", fail(0x100E, 2), OtherErrors},
        {"update mode refused", fail(0x100F), OtherErrors},
        {"silent after metadata", silent(12), TimeoutError},
        {"silent after target", silent(9), TimeoutError},
        {"silent after a packet", silent(11), TimeoutError},
        {"no sector status", noStatus, TimeoutError},
        {"silent after programming", silent(16), TimeoutError},
        {"silent after the checksum", silent(17), TimeoutError},
        {"update mode before model name", early, OtherErrors},
        {"every packet acknowledged twice", duplicate, WaitForReboot},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        Line line(small(), SimPeer::Replies::Later, SimMode::Update);
        // Set before connecting, because attaching and reporting the versions already sends the
        // first request, and the earliest faults concern its answer.
        line.peer.engine.setFaults(c.faults);
        line.connect(kOld);
        EXPECT_EQ(line.settle(c.outcome), c.outcome);
        if (c.outcome != WaitForReboot) {
            EXPECT_EQ(line.peer.restarts.load(), 0) << "no reboot after a failure";
        }
    }
}

TEST(FirmwareUpdaterTest, SilenceAfterTheRebootRequestTimesOutWithTheTransferComplete)
{
    TK46Sim::SimFlashFaults faults;
    faults.silentAfter = 20;
    Line line(small(), SimPeer::Replies::Later, SimMode::Update);
    line.peer.engine.setFaults(faults);
    line.connect(kOld);
    EXPECT_EQ(line.settle(TimeoutError), TimeoutError);
    // back() on an empty vector is undefined, so an empty history has to stop the test here.
    ASSERT_FALSE(line.recorder.progress().empty());
    // Progress reached 1.0 with the last area, before the reboot request, and the time-out does
    // not take it back.
    EXPECT_EQ(line.recorder.progress().back(), 1.0);
}

TEST(FirmwareUpdaterTest, MixerInUpdateModeWithNothingToWriteIsAnError)
{
    Line line(small(), SimPeer::Replies::Later, SimMode::Update);
    // The versions match, so no area is selected. The loader still announces update mode, and the
    // updater has to end with an error instead of starting; the zero metadata count shows that the
    // flash was left alone.
    line.connect({{"MAIN", "V2.00"}});
    EXPECT_EQ(line.settle(OtherErrors), OtherErrors);
    EXPECT_EQ(line.peer.engine.counts().metadata, 0u);
}

TEST(FirmwareUpdaterTest, StartAsksForUpdateModeAndWaitsForTheMixerToLeave)
{
    Line line(small(), SimPeer::Replies::Later, SimMode::Normal);
    EXPECT_EQ(line.updater.startUpdating(), FirmwareUpdater::kFailure) << "not before WaitForAction";
    TK46Sim::SimFlashFaults faults;
    faults.ackUpdateModeRequest = true;
    line.peer.engine.setFaults(faults);
    line.connect(kOld);
    ASSERT_EQ(line.settle(WaitForAction), WaitForAction);
    EXPECT_TRUE(line.updater.isUpdatable());
    ASSERT_EQ(line.updater.startUpdating(), 0u);
    // The mixer acknowledges before it restarts: a late answer of the old connection.
    ASSERT_EQ(line.settle(WaitForReboot), WaitForReboot);
    // The two messages are the model-name request and the request for update mode. The state
    // changes before the second goes out, so the restart can be checked only once it has been
    // sent.
    line.session.waitForSent(2);
    EXPECT_EQ(line.peer.restartMode.load(), SimMode::Update);
    EXPECT_EQ(line.updater.startUpdating(), FirmwareUpdater::kFailure);
    // It never goes: the updater gives up rather than wait for ever.
    EXPECT_EQ(line.settle(TimeoutError), TimeoutError);
    // The whole history is searched, since an acknowledgement wrongly taken for an error could be
    // hidden by the time-out that follows.
    auto const states = line.recorder.states();
    EXPECT_EQ(std::count(states.begin(), states.end(), OtherErrors), 0);
}

TEST(FirmwareUpdaterTest, MixerThatDoesNotNameItselfIsOfferedTheUpdateAfterTheWait)
{
    TK46Sim::SimFlashFaults faults;
    faults.noModelName = true;
    Line plain(small(), SimPeer::Replies::Later, SimMode::Update);
    Line resuming(small(), SimPeer::Replies::Later, SimMode::Update, true);
    plain.peer.engine.setFaults(faults);
    resuming.peer.engine.setFaults(faults);
    plain.connect(kOld);
    resuming.connect(kOld);
    EXPECT_EQ(plain.settle(WaitForAction), WaitForAction);
    // Twice the 500 ms after which the plain updater gives up on the name, and far below the 20000
    // ms granted when resuming.
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    EXPECT_EQ(resuming.updater.state(), WaitForModelInfo) << "a restarting mixer gets the long wait";
}

// Each answer waits until its request is out and the matching state has been reported. Delivered
// sooner, it would be judged against the previous step.
TEST(FirmwareUpdaterTest, ResponsesAreCheckedAgainstWhatWasSent)
{
    // Driven by hand: the test answers for the mixer.
    FakeSession session;
    Recorder recorder;
    FirmwareUpdater updater(quick());
    auto const bytes = small();
    ASSERT_EQ(updater.initialize(words(bytes), static_cast<unsigned>(bytes.size()), false), 0u);
    updater.registerObserver(&recorder);
    ASSERT_EQ(updater.setSession(&session), 0u);
    ASSERT_EQ(updater.setVersion(&kOld), 0u);
    ASSERT_EQ(session.waitForSent(1), 1u);
    session.deliver(TK46::TK46ModelNameResponseMessage(0, "TK46"));
    ASSERT_EQ(updater.state(), WaitForAction);
    session.deliver(TK46::TK46GetTargetSectorResponseMessage(0, 10, 64, 0));
    EXPECT_EQ(updater.state(), WaitForAction) << "a sector status nobody waits for changes nothing";
    session.deliver(TK46::TK46UpdateModeResponseMessage(0));
    ASSERT_EQ(session.waitForSent(2), 2u);
    ASSERT_TRUE(recorder.waitFor(WaitForMetaDataResponse));
    session.deliver(TK46::TK46MetadataResponseMessage(0));
    ASSERT_EQ(session.waitForSent(3), 3u);
    ASSERT_TRUE(recorder.waitFor(WaitForUpdateAreaResponse));
    // The response repeats the sector number, which must be the one asked for: 10 is the first
    // sector of the small file.
    session.deliver(TK46::TK46SetTargetSectorResponseMessage(0, 10));
    ASSERT_EQ(session.waitForSent(4), 4u);
    ASSERT_TRUE(recorder.waitFor(WaitForUpdateDataResponse));
    session.deliver(TK46::TK46UpdateDataResponseMessage(0, 0));
    ASSERT_EQ(session.waitForSent(5), 5u);
    session.deliver(TK46::TK46UpdateDataResponseMessage(0, 0));
    EXPECT_EQ(updater.state(), WaitForUpdateDataResponse) << "the previous packet's ack once more";
    // Packets 0 and 1 are out and only 0 is acknowledged. Another 0 is a harmless repeat and 1
    // would be the answer awaited; 3 fits neither, so the step fails.
    session.deliver(TK46::TK46UpdateDataResponseMessage(0, 3));
    EXPECT_EQ(updater.state(), OtherErrors) << "an ack for a packet never sent";
    auto const sent = session.takeSent();
    // The model-name request, one metadata, one target sector and two data packets.
    EXPECT_EQ(sent.size(), 5u) << "nothing more goes out after the error";
}

TEST(FirmwareUpdaterTest, SectorEchoOfAnotherSectorIsAnError)
{
    FakeSession session;
    Recorder recorder;
    FirmwareUpdater updater(quick());
    auto const bytes = small();
    ASSERT_EQ(updater.initialize(words(bytes), static_cast<unsigned>(bytes.size()), false), 0u);
    updater.registerObserver(&recorder);
    updater.setSession(&session);
    updater.setVersion(&kOld);
    session.waitForSent(1);
    session.deliver(TK46::TK46ModelNameResponseMessage(0, "TK46"));
    session.deliver(TK46::TK46UpdateModeResponseMessage(0));
    ASSERT_TRUE(recorder.waitFor(WaitForMetaDataResponse));
    session.deliver(TK46::TK46MetadataResponseMessage(0));
    ASSERT_TRUE(recorder.waitFor(WaitForUpdateAreaResponse));
    // The first sector requested is 10, so an answer naming 11 means that the two sides disagree
    // about where the data would go. It must stop the transfer before a packet is sent.
    session.deliver(TK46::TK46SetTargetSectorResponseMessage(0, 11));
    EXPECT_EQ(updater.state(), OtherErrors);
}

TEST(FirmwareUpdaterTest, ModelNameAfterItsWaitRanOutChangesNothing)
{
    FakeSession session;
    Recorder recorder;
    FirmwareUpdater updater(quick());
    auto const bytes = small();
    ASSERT_EQ(updater.initialize(words(bytes), static_cast<unsigned>(bytes.size()), false), 0u);
    updater.registerObserver(&recorder);
    updater.setSession(&session);
    updater.setVersion(&kOld);
    session.waitForSent(1);
    // No answer is given, so the 500 ms wait runs out and the update is offered without a name.
    // From here on, a late name must neither restart nor fail anything, while the update-mode
    // response still begins the transfer.
    ASSERT_TRUE(recorder.waitFor(WaitForAction));
    session.deliver(TK46::TK46ModelNameResponseMessage(0, "TK46"));
    EXPECT_EQ(updater.state(), WaitForAction);
    session.deliver(TK46::TK46UpdateModeResponseMessage(0));
    EXPECT_TRUE(recorder.waitFor(WaitForMetaDataResponse)) << "a loader answering late still starts";
}

TEST(FirmwareUpdaterTest, OtherModelIsNotOffered)
{
    FakeSession session;
    FirmwareUpdater updater(quick());
    auto const bytes = small();
    ASSERT_EQ(updater.initialize(words(bytes), static_cast<unsigned>(bytes.size()), false), 0u);
    updater.setSession(&session);
    updater.setVersion(&kOld);
    session.waitForSent(1);
    // The reported version alone would qualify for the update; the name is what rules it out.
    session.deliver(TK46::TK46ModelNameResponseMessage(0, "TK47"));
    EXPECT_EQ(updater.state(), OtherErrors);
}

TEST(FirmwareUpdaterTest, AttachAndDetachFollowTheConnection)
{
    // Detaching before the versions are in keeps the state and refuses a later attach.
    {
        FakeSession session;
        FirmwareUpdater updater(quick());
        auto const bytes = small();
        ASSERT_EQ(updater.initialize(words(bytes), static_cast<unsigned>(bytes.size()), false), 0u);
        ASSERT_EQ(updater.setSession(&session), 0u);
        EXPECT_EQ(updater.state(), WaitForVersion);
        // Returns a failure although the session is in fact released, as the registration count
        // shows. The state does not go back to Initialized, so this updater cannot be attached
        // again.
        EXPECT_EQ(updater.setSession(nullptr), FirmwareUpdater::kFailure);
        EXPECT_EQ(updater.state(), WaitForVersion);
        EXPECT_EQ(session.registrations, 0);
        EXPECT_EQ(updater.setSession(&session), FirmwareUpdater::kFailure);
        EXPECT_EQ(updater.setVersion(&kOld), 0u) << "no session: nothing happens";
        EXPECT_EQ(updater.state(), WaitForVersion);
    }
    // Detaching later goes back to Initialized; attaching while a session is still held
    // (the mixer restarting) fails once, releasing it, and then succeeds.
    {
        Line line(small(), SimPeer::Replies::Later, SimMode::Normal);
        line.connect(kOld);
        ASSERT_EQ(line.settle(WaitForAction), WaitForAction);
        line.updater.startUpdating();
        ASSERT_EQ(line.settle(WaitForReboot), WaitForReboot);
        // Destroyed before the updater in line, which was declared earlier. The updater must
        // therefore have let go of it by the end of the block, which the final setSession(nullptr)
        // ensures.
        FakeSession next;
        // A caller that reconnects during the restart has to attach twice: the first call only
        // drops the old session and reports failure, the second takes the new one and asks for the
        // versions afresh.
        EXPECT_EQ(line.updater.setSession(&next), FirmwareUpdater::kFailure);
        EXPECT_EQ(line.session.registrations, 0);
        EXPECT_EQ(line.updater.setSession(&next), 0u);
        EXPECT_EQ(line.updater.state(), WaitForVersion);
        EXPECT_EQ(next.registrations, 1);
        EXPECT_EQ(line.updater.setVersion(&kOld), 0u);
        ASSERT_EQ(line.updater.setSession(nullptr), 0u);
        EXPECT_EQ(line.updater.state(), Initialized);
        EXPECT_EQ(next.registrations, 0);
        FirmwareUpdater::Versions current, target;
        line.updater.getVersions(current, target);
        // The reported versions belong to the connection and are forgotten when it is detached.
        EXPECT_TRUE(current.empty());
    }
}

TEST(FirmwareUpdaterTest, FinalizeDuringATransferStopsIt)
{
    // The built-in file has 191 sectors, so plenty of the transfer is still to come when the first
    // sector-update state is reported and finalize cuts in.
    Line line(builtIn(), SimPeer::Replies::Later, SimMode::Update, false, UpdaterTimings());
    line.connect(kOld);
    ASSERT_TRUE(line.recorder.waitFor(WaitForUpdatingSector));
    EXPECT_EQ(line.updater.finalize(), 0u);
    EXPECT_EQ(line.updater.state(), Finalized);
    // Taking the messages also empties the session's list, so the second count, after the pause,
    // covers only what was sent after this point.
    auto const sent = line.session.takeSent().size();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(line.session.takeSent().size(), 0u) << sent << " sent before";
    EXPECT_EQ(line.recorder.states().back(), Finalized);
    EXPECT_EQ(line.session.registrations, 0);
}

TEST(FirmwareUpdaterTest, ObserversHearTheCurrentStateOnceRegistered)
{
    FirmwareUpdater updater(quick());
    Recorder recorder;
    EXPECT_EQ(updater.registerObserver(&recorder), 0u);
    EXPECT_EQ(updater.registerObserver(&recorder), FirmwareUpdater::kFailure);
    // Registering reports the current state before it returns, so no wait is needed. The single
    // entry also shows that the refused second registration reported nothing.
    EXPECT_EQ(recorder.states(), std::vector<eUpdaterState>{Uninitialized});
    EXPECT_EQ(updater.unregisterObserver(&recorder), 0u);
    EXPECT_EQ(updater.unregisterObserver(&recorder), FirmwareUpdater::kFailure);
}

TEST(FirmwareUpdaterTest, DamagedUpdateDataLeavesTheUpdaterUninitialized)
{
    FakeSession session;
    FirmwareUpdater updater(quick());
    auto bytes = builtIn();
    // One flipped bit inside the file is enough for initialize to refuse it.
    bytes[1000] ^= 0x40;
    EXPECT_EQ(updater.initialize(words(bytes), static_cast<unsigned>(bytes.size()), false), FirmwareUpdater::kFailure);
    EXPECT_EQ(updater.state(), Uninitialized);
    EXPECT_EQ(FirmwareUpdaterAPI::getInstance()->updater(), &updater) << "the screens still see it";
    EXPECT_EQ(updater.setSession(&session), FirmwareUpdater::kFailure);
    EXPECT_EQ(session.registrations, 0);
    // Even sound data is refused now: a failed attempt uses up the one initialization, so a new
    // updater object is needed to try again.
    EXPECT_EQ(updater.initialize(words(builtIn()), static_cast<unsigned>(builtIn().size()), false),
              FirmwareUpdater::kFailure) << "initialized once";
}

TEST(FirmwareUpdaterTest, FailedSendsEndOrHoldTheStepAsItsOutcomeSays)
{
    // The model-name request fails: OtherErrors.
    {
        Line line(small(), SimPeer::Replies::Later, SimMode::Update);
        // Set before connecting, so the one failing send is the model-name request, the first to
        // go out.
        line.session.failSends = 1;
        line.connect(kOld);
        EXPECT_EQ(line.settle(OtherErrors), OtherErrors);
    }
    // The first metadata fails: the mixer stays offered the update.
    {
        FakeSession session;
        Recorder recorder;
        FirmwareUpdater updater(quick());
        auto const bytes = small();
        ASSERT_EQ(updater.initialize(words(bytes), static_cast<unsigned>(bytes.size()), false), 0u);
        updater.registerObserver(&recorder);
        updater.setSession(&session);
        updater.setVersion(&kOld);
        session.waitForSent(1);
        session.deliver(TK46::TK46ModelNameResponseMessage(0, "TK46"));
        // Set only after the model-name request has gone out, so that the failure falls on the
        // metadata request which the next response sets off.
        session.failSends = 1;
        session.deliver(TK46::TK46UpdateModeResponseMessage(0));
        ASSERT_TRUE(recorder.waitFor(WaitForMetaDataResponse));
        // A pause, because waitFor(WaitForAction) would find the earlier visit to that state and
        // return at once. The metadata state is reported before its send is tried; the failure
        // then takes the updater back.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_EQ(updater.state(), WaitForAction);
    }
}

} // namespace
