// The mixer's updater implementation over the real updater and the simulated mixer: what the
// screens are told across the connections of an update, and how every way it ends is reported.
#include "SimPeer.h"

#include "firmware/FirmwareUpdaterAPI.h"
#include "mixer/impl/RQFirmwareUpdaterImpl_TK46.h"

#include "UdfGenerator.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>

#include <cstring>

using namespace FIRMWAREUPDATE;
using TK46Sim::SimMode;
using Impl = RQFirmwareUpdaterImpl_TK46;
using Result = RQFirmwareUpdaterEnums::UpdateResult;

namespace {

// Time-outs that never fire on a working line, even in a sanitizer build on a busy machine:
// a reply that came late would end the update as failed and the test would blame the screens.
UpdaterTimings patient()
{
    UpdaterTimings t;
    t.tick = 10;
    t.modelInfo = t.modelInfoResume = 20000;
    t.metadata = t.setTargetSector = t.updateData = 20000;
    t.targetSectorStatus = t.eraseAndProgram = t.verifyChecksum = 20000;
    t.updateModeTransition = 20000;
    // Each connection here ends before its mixer would have to leave the bus.
    t.reboot = 30000;
    return t;
}

bool spinUntil(std::function<bool()> const& done, int ms = 40000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

void drain()
{
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// One connection of the mixer: session, simulated mixer and a new updater on the given data.
struct Connection {
    Connection(UdfGen::Bytes const& file, SimMode mode, TK46Sim::SimFlashFaults faults = {},
               UpdaterTimings timings = patient())
        : peer(session, SimPeer::Replies::Later, mode), updater(timings)
    {
        peer.engine.setFaults(faults);
        std::unique_ptr<unsigned[]> buffer(new unsigned[file.size() / 4 + 1]);
        std::memcpy(buffer.get(), file.data(), file.size());
        updater.initialize(std::move(buffer), static_cast<unsigned>(file.size()),
                           FirmwareUpdaterAPI::getInstance()->isUpdateRequested());
    }
    ~Connection() { updater.finalize(); }
    void report(FirmwareUpdater::Versions const& versions)
    {
        updater.setSession(&session);
        updater.setVersion(&versions);
    }
    FakeSession session;
    SimPeer peer;
    FirmwareUpdater updater;
};

const FirmwareUpdater::Versions kOld{{"MAIN", "V1.00"}};
const FirmwareUpdater::Versions kNew{{"MAIN", "V2.00"}};

UdfGen::Bytes small()
{
    return UdfGen::variant(UdfGen::Variant::Small);
}

// START on a mixer on old firmware, then the loader's whole transfer up to its reboot request.
void startAndTransfer(Impl& screens)
{
    FirmwareUpdaterAPI* api = FirmwareUpdaterAPI::getInstance();
    {
        Connection normal(small(), SimMode::Normal);
        normal.report(kOld);
        ASSERT_TRUE(spinUntil([&] { return screens.updateStatusMessage() == "Ready."; }));
        screens.update();
        EXPECT_TRUE(screens.isUpdating());
        EXPECT_TRUE(api->isUpdateRequested());
        ASSERT_TRUE(spinUntil([&] { return normal.peer.restarts.load() == 1; }));
    }
    Connection update(small(), SimMode::Update);
    // Made while the update runs (the screens rebinding during the restart).
    Impl rebound("tk46-virtual");
    EXPECT_TRUE(rebound.isUpdating());
    update.report(kOld);
    ASSERT_TRUE(spinUntil([&] { return rebound.updateStatusMessage() == "Rebooting..."; }));
    EXPECT_EQ(rebound.updatingProgress(), 1.0);
    EXPECT_EQ(screens.updatingProgress(), 1.0);
    EXPECT_TRUE(screens.isUpdating());
    EXPECT_TRUE(api->isTransferFinished());
    EXPECT_GT(update.peer.engine.counts().metadata, 0u);
}

class RQFirmwareUpdaterImplTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FirmwareUpdaterAPI::getInstance()->clearUpdate();
        // Far longer than a loader takes to announce itself here, far shorter than the
        // program's wait.
        grace = Impl::returnGrace();
        Impl::setReturnGrace(5000);
    }
    void TearDown() override
    {
        drain();
        FirmwareUpdaterAPI::getInstance()->clearUpdate();
        Impl::setReturnGrace(grace);
    }
    int grace = 0;
    static std::vector<Result> results(QSignalSpy const& spy)
    {
        std::vector<Result> out;
        for (auto const& args : spy) out.push_back(args.at(0).value<Result>());
        return out;
    }
};

TEST_F(RQFirmwareUpdaterImplTest, MixerWaitingForTheUserIsOfferedTheUpdateOnlyWhenItsFirmwareIsOlder)
{
    struct Row {
        const char* name;
        UdfGen::Bytes file;
        FirmwareUpdater::Versions versions;
        QString status;
        bool available;
        QStringList keys;
    };
    const std::vector<Row> rows{
        {"equal", small(), kNew, "Already updated.", false, {"currentMainVersion"}},
        {"older main", small(), kOld, "Ready.", true, {"currentMainVersion", "targetMainVersion"}},
        {"damaged data", UdfGen::variant(UdfGen::Variant::BadCrc), kOld, "Update data is damaged.", false, {}},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        Connection line(row.file, SimMode::Normal);
        Impl impl("tk46-1");
        QSignalSpy finished(&impl, &Impl::updateFinished);
        line.report(row.versions);
        ASSERT_TRUE(spinUntil(
            [&] { return impl.updateStatusMessage() == row.status && impl.updateVersion().keys() == row.keys; }))
            << impl.updateStatusMessage().toStdString();
        drain();
        EXPECT_EQ(impl.isUpdateAvailable(), row.available);
        EXPECT_EQ(impl.updateVersion().keys(), row.keys);
        EXPECT_FALSE(impl.isUpdating());
        if (row.keys.contains("targetMainVersion")) {
            EXPECT_EQ(impl.updateVersion()["targetMainVersion"], "V2.00");
        }

        if (!row.available) {
            line.session.takeSent();
            impl.update();
            drain();
            EXPECT_TRUE(line.session.takeSent().empty()) << "nothing asked of the mixer";
            EXPECT_FALSE(impl.isUpdating());
            EXPECT_FALSE(FirmwareUpdaterAPI::getInstance()->isUpdateRequested());
            ASSERT_EQ(finished.count(), 1);
            EXPECT_EQ(results(finished)[0], Result::UpdateUnavailable);
        }
    }
}

// A whole update over three connections, and the returning mixer deciding the outcome.
TEST_F(RQFirmwareUpdaterImplTest, UpdateIsFollowedAcrossTheRestartsAndJudgedByTheReturningMixer)
{
    struct Row {
        const char* name;
        FirmwareUpdater::Versions afterReboot;
        Result result;
        QString status;
    };
    for (Row const& row : {Row{"new firmware", kNew, Result::UpdateSuccess, "Already updated."},
                           Row{"still old", kOld, Result::UpdateFail, "Ready."},
                           Row{"back in its loader first", kNew, Result::UpdateSuccess, "Already updated."}}) {
        SCOPED_TRACE(row.name);
        FirmwareUpdaterAPI* api = FirmwareUpdaterAPI::getInstance();
        Impl screens("tk46-1");
        QSignalSpy finished(&screens, &Impl::updateFinished);
        startAndTransfer(screens);
        if (HasFatalFailure()) return;
        EXPECT_TRUE(finished.isEmpty()) << "nothing decided while the mixer restarts";
        if (std::string(row.name) == "back in its loader first") {
            // Unplugged before its restart and plugged in again: the loader, still on the old
            // version, takes the whole file again by itself; nothing is decided meanwhile.
            Connection loader(small(), SimMode::Update);
            loader.report(kOld);
            ASSERT_TRUE(spinUntil([&] { return loader.updater.state() == WaitForReboot; }));
            ASSERT_TRUE(spinUntil([&] { return screens.updateStatusMessage() == "Rebooting..."; }));
            EXPECT_TRUE(finished.isEmpty());
            EXPECT_TRUE(screens.isUpdating());
        }
        {
            Connection back(small(), SimMode::Normal);
            back.report(row.afterReboot);
            ASSERT_TRUE(spinUntil([&] { return !finished.isEmpty(); }));
            drain();
            EXPECT_EQ(results(finished), std::vector<Result>{row.result});
            EXPECT_FALSE(screens.isUpdating());
            EXPECT_EQ(screens.updateStatusMessage(), row.status);
            EXPECT_FALSE(api->isUpdateRequested());
            EXPECT_FALSE(api->isTransferFinished());
        }
    }
}

// The screens may ask for the mixer's updater only after the returning mixer has reported:
// the outcome is still told, once, to the object they then hold.
TEST_F(RQFirmwareUpdaterImplTest, ObjectMadeAfterTheReturningMixerReportedStillTellsTheOutcome)
{
    FirmwareUpdaterAPI* api = FirmwareUpdaterAPI::getInstance();
    {
        Impl screens("tk46-1");
        startAndTransfer(screens);
        if (HasFatalFailure()) return;
    }
    Connection back(small(), SimMode::Normal);
    back.report(kNew);
    ASSERT_TRUE(spinUntil([&] { return api->state() == FirmwareUpdaterAPI::UpdaterStatus_WaitForAction; }));
    drain();
    Impl late("tk46-1");
    QSignalSpy finished(&late, &Impl::updateFinished);
    ASSERT_TRUE(spinUntil([&] { return !finished.isEmpty(); }));
    drain();
    EXPECT_EQ(results(finished), std::vector<Result>{Result::UpdateSuccess});
    EXPECT_FALSE(late.isUpdating());
    EXPECT_EQ(late.updateStatusMessage(), "Already updated.");
    EXPECT_FALSE(api->isUpdateRequested());
}

// START, but the mixer comes back running its normal firmware: unplugged before it left for
// its loader, or a loader that would not start. The update did not run, and is said so.
TEST_F(RQFirmwareUpdaterImplTest, MixerBackInNormalModeEndsTheRequestedUpdateAsNotRun)
{
    for (bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "the loader refuses" : "unplugged before it left");
        FirmwareUpdaterAPI* api = FirmwareUpdaterAPI::getInstance();
        Impl screens("tk46-1");
        QSignalSpy finished(&screens, &Impl::updateFinished);
        {
            TK46Sim::SimFlashFaults faults;
            faults.refuseUpdateMode = refused;
            Connection normal(small(), SimMode::Normal, faults);
            normal.report(kOld);
            ASSERT_TRUE(spinUntil([&] { return screens.updateStatusMessage() == "Ready."; }));
            screens.update();
            if (refused) {
                ASSERT_TRUE(spinUntil([&] { return normal.peer.restarts.load() == 1; }));
                EXPECT_EQ(normal.peer.restartMode.load(), SimMode::Normal);
            }
        }
        Connection back(small(), SimMode::Normal);
        back.report(kOld);
        ASSERT_TRUE(spinUntil([&] { return screens.updateStatusMessage() == "Executing..."; }));
        EXPECT_TRUE(finished.isEmpty()) << "a loader would take over at once: wait for it first";
        ASSERT_TRUE(spinUntil([&] { return !finished.isEmpty(); }));
        drain();
        EXPECT_EQ(results(finished), std::vector<Result>{Result::UpdateFail});
        EXPECT_EQ(screens.updateStatusMessage(), Impl::kNotRun);
        EXPECT_FALSE(screens.isUpdating());
        EXPECT_TRUE(screens.isUpdateAvailable()) << "START again";
        EXPECT_FALSE(api->isUpdateRequested());
        EXPECT_EQ(back.peer.engine.counts().metadata, 0u);
        EXPECT_EQ(back.updater.state(), WaitForAction);
    }
}

TEST_F(RQFirmwareUpdaterImplTest, ErrorsWhileUpdatingEndTheUpdateAsFailedOnce)
{
    {
        // The mixer acknowledges the update request but never restarts.
        TK46Sim::SimFlashFaults faults;
        faults.ackUpdateModeRequest = true;
        UpdaterTimings shortWait = patient();
        shortWait.updateModeTransition = 1000;
        Connection line(small(), SimMode::Normal, faults, shortWait);
        Impl impl("tk46-1");
        QSignalSpy finished(&impl, &Impl::updateFinished);
        line.report(kOld);
        ASSERT_TRUE(spinUntil([&] { return impl.updateStatusMessage() == "Ready."; }));
        impl.update();
        ASSERT_TRUE(spinUntil([&] { return line.updater.state() == TimeoutError; }));
        ASSERT_TRUE(spinUntil([&] { return !finished.isEmpty(); }));
        drain();
        EXPECT_EQ(results(finished), std::vector<Result>{Result::UpdateFail});
        EXPECT_FALSE(impl.isUpdating());
        EXPECT_FALSE(FirmwareUpdaterAPI::getInstance()->isUpdateRequested());
    }
    {
        // A mixer in update mode with nothing to write: the updater ends in OtherErrors.
        FirmwareUpdaterAPI::getInstance()->setUpdateRequested(true);
        Connection line(small(), SimMode::Update);
        Impl impl("tk46-1");
        EXPECT_TRUE(impl.isUpdating());
        QSignalSpy finished(&impl, &Impl::updateFinished);
        line.report(kNew);
        ASSERT_TRUE(spinUntil([&] { return line.updater.state() == OtherErrors; }));
        ASSERT_TRUE(spinUntil([&] { return !finished.isEmpty(); }));
        drain();
        EXPECT_EQ(results(finished), std::vector<Result>{Result::UpdateFail});
        EXPECT_FALSE(impl.isUpdating());
        EXPECT_FALSE(FirmwareUpdaterAPI::getInstance()->isUpdateRequested());
    }
}

TEST_F(RQFirmwareUpdaterImplTest, WithoutUpdaterNothingStartsAndTheVersionsStay)
{
    QVariantMap versions;
    {
        Connection line(small(), SimMode::Normal);
        // Made before the mixer reports, so the queued state change reaches it: made after,
        // it starts with the empty status of an object that missed the report.
        Impl impl("tk46-1");
        line.report(kOld);
        ASSERT_TRUE(spinUntil([&] { return impl.updateStatusMessage() == "Ready."; }));
        versions = impl.updateVersion();
        line.updater.finalize();
        ASSERT_EQ(FirmwareUpdaterAPI::getInstance()->updater(), nullptr);

        QSignalSpy finished(&impl, &Impl::updateFinished);
        QSignalSpy updating(&impl, &Impl::updatingChanged);
        impl.update();
        EXPECT_EQ(results(finished), std::vector<Result>{Result::UpdateFail});
        EXPECT_FALSE(impl.isUpdating());
        EXPECT_TRUE(updating.isEmpty());
        EXPECT_FALSE(FirmwareUpdaterAPI::getInstance()->isUpdateRequested());
        EXPECT_EQ(impl.updateVersion(), versions) << "the last versions stay shown";

        QSignalSpy options(&impl, &Impl::optionsChanged);
        const QVariantMap map{{"a", 1}};
        impl.setOptions(map);
        impl.setOptions(map);
        EXPECT_EQ(options.count(), 1);
        EXPECT_TRUE(impl.isAvailable());
    }
    EXPECT_FALSE(Impl(QString()).isAvailable());
}

} // namespace
