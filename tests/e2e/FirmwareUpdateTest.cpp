// A whole firmware update through the real road: discovery, registrar, the connected mixer
// object and its session over the stand-in driver, and the simulated TK46 with its loader,
// which leaves the bus and comes back in update mode and again with the new firmware.
#include "MixerLine.h"

#include "sim/tk46/SimFlashEngine.h"
#include "sim/tk46/SimUsbDevice.h"

#include "firmware/FirmwareData.h"
#include "firmware/FirmwareUpdaterAPI.h"
#include "firmware/UpdateDataFile.h"
#include "mixer/impl/RQFirmwareUpdaterImpl_TK46.h"

#include <gtest/gtest.h>

#include <QFile>

#include <memory>

using namespace e2e;
using FIRMWAREUPDATE::FirmwareUpdaterAPI;
using Status = FirmwareUpdaterAPI::FirmwareUpdaterStatus;

namespace {

class FirmwareUpdateTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(transport_test::loadSimDriver()); }
    static void TearDownTestSuite() { USBBULK::UsbBulkProxy::instance().finalize(); }

    void SetUp() override
    {
        TK46Sim::SimConfig config;
        config.versions = {{"MAIN", "V1.00"}, {"BOOT", "V1.00"}};
        mixer = std::make_unique<TK46Sim::SimUsbDevice>(transport_test::sim(), "tk46-fw-1", config);
        mixer->mixer().setUpdateEngine(&engine);
        mixer->setRestartPresence(300);
        QObject::connect(api, &FirmwareUpdaterAPI::stateChangedSignal, &receiver,
                         [this](Status s) { states.push_back(s); });
        QObject::connect(api, &FirmwareUpdaterAPI::progressChangedSignal, &receiver,
                         [this](qreal p) { progress.push_back(p); });
        // How long a returning mixer may wait for START before it counts as running its
        // normal firmware: far longer than the loader takes to announce itself here.
        grace = RQFirmwareUpdaterImpl_TK46::returnGrace();
        RQFirmwareUpdaterImpl_TK46::setReturnGrace(5000);
    }
    void TearDown() override
    {
        RQFirmwareUpdaterImpl_TK46::setReturnGrace(grace);
        mixer.reset();
        waitUntil([&] { return api->updater() == nullptr; });
        api->clearUpdate();
    }

    bool saw(Status s) const { return std::find(states.begin(), states.end(), s) != states.end(); }
    FIRMWAREUPDATE::eUpdaterState updaterState() const
    {
        auto* u = api->updater();
        return u ? u->state() : FIRMWAREUPDATE::Finalized;
    }

    // Plugs the mixer in at its old firmware and starts the update once it is offered.
    void startUpdate()
    {
        ASSERT_TRUE(mixer->plug());
        ASSERT_TRUE(waitUntil([&] { return saw(Status::UpdaterStatus_WaitForAction); }, 20000));
        ASSERT_NE(api->updater(), nullptr);
        ASSERT_TRUE(api->updater()->isUpdatable());
        api->setUpdateRequested(true);
        ASSERT_EQ(api->updater()->startUpdating(), 0u);
        states.clear();
    }

    // Every sector of the built-in file is in the simulator's flash as the file has it.
    bool flashHoldsTheFile()
    {
        QFile resource(FIRMWAREUPDATE::kBuiltInUpdateFile);
        if (!resource.open(QIODevice::ReadOnly)) return false;
        QByteArray const bytes = resource.readAll();
        std::unique_ptr<unsigned[]> buffer(new unsigned[bytes.size() / 4]);
        std::memcpy(buffer.get(), bytes.data(), bytes.size());
        UDFFile::UpdateDataFile file;
        if (!file.load(buffer, static_cast<unsigned>(bytes.size()))) return false;
        for (unsigned n = 0; n < file.numberOfAreas(); ++n) {
            auto const* area = file.areaInformation(n);
            std::vector<uint8_t> flash;
            for (unsigned k = 0; k < area->numOfSectors(); ++k) {
                auto const s = engine.sector(UDFFile::AreaInformation::sectorNumber(*area->sectorInfo(k)));
                flash.insert(flash.end(), s.begin(), s.end());
            }
            if (flash != area->imageBytes()) return false;
        }
        return true;
    }
    void expectFlashHoldsTheFile() { EXPECT_TRUE(flashHoldsTheFile()); }

    MixerLine line;
    FirmwareUpdaterAPI* api = FirmwareUpdaterAPI::getInstance();
    QObject receiver;
    std::vector<Status> states;
    std::vector<double> progress;
    TK46Sim::SimFlashEngine engine;
    std::unique_ptr<TK46Sim::SimUsbDevice> mixer;
    int grace = 0;
};

TEST_F(FirmwareUpdateTest, MixerRestartsIntoUpdateModeTakesTheFileAndComesBackWithTheNewFirmware)
{
    for (bool newId : {false, true}) {
        SCOPED_TRACE(newId ? "the mixer comes back under a new device id" : "the same device id");
        if (newId) {
            mixer.reset();
            engine.setFaults({});
            TK46Sim::SimConfig config;
            config.versions = {{"MAIN", "V1.00"}};
            mixer = std::make_unique<TK46Sim::SimUsbDevice>(transport_test::sim(), "tk46-fw-2", config);
            mixer->mixer().setUpdateEngine(&engine);
            mixer->setRestartPresence(300, "tk46-fw-3");
            ASSERT_TRUE(waitUntil([&] { return api->updater() == nullptr; }));
            states.clear();
            progress.clear();
        }
        startUpdate();
        // Update mode, the transfer, the reboot, and back with the new firmware.
        ASSERT_TRUE(waitUntil([&] { return mixer->restarts() == 2 && saw(Status::UpdaterStatus_Connected); }, 60000))
            << "restarts " << mixer->restarts();
        ASSERT_TRUE(waitUntil([&] { return updaterState() == FIRMWAREUPDATE::WaitForAction; }, 20000));
        EXPECT_FALSE(api->updater()->isUpdatable()) << "nothing left to write";
        ASSERT_FALSE(progress.empty());
        EXPECT_EQ(progress.back(), 1.0);
        EXPECT_EQ(progress.size(), 195u);
        EXPECT_EQ(api->progress(), 1.0);
        EXPECT_EQ(engine.counts().refused, 0u);
        expectFlashHoldsTheFile();
        auto const versions = mixer->mixer().versions(TK46Sim::SimMode::Normal);
        EXPECT_EQ(versions.front(), std::make_pair(std::string("MAIN"), std::string("V2.00")));
        EXPECT_EQ(mixer->mixer().mode(), TK46Sim::SimMode::Normal);
        if (newId) {
            EXPECT_NE(line.registry->find("tk46-fw-3"), nullptr);
        }
    }
}

TEST_F(FirmwareUpdateTest, RefusedSectorEndsTheUpdateInAnError)
{
    TK46Sim::SimFlashFaults faults;
    faults.failResponse = 0x1005;
    faults.failOnNth = 3;
    engine.setFaults(faults);
    startUpdate();
    ASSERT_TRUE(waitUntil([&] { return mixer->restarts() == 1 && updaterState() == FIRMWAREUPDATE::OtherErrors; },
                          20000))
        << "state " << updaterState();
    EXPECT_EQ(engine.counts().reboots, 0u);
    EXPECT_EQ(engine.counts().eraseAndProgram, 2u) << "nothing programmed after the refusal";
}

TEST_F(FirmwareUpdateTest, UnplugMidTransferThenBackInUpdateModeStartsAgainFromTheFirstArea)
{
    startUpdate();
    ASSERT_TRUE(waitUntil([&] { return engine.counts().packets >= 300; }, 20000));
    mixer->unplug();
    ASSERT_TRUE(waitUntil([&] { return api->updater() == nullptr; }, 10000)) << "the object went with its mixer";
    EXPECT_EQ(mixer->mixer().mode(), TK46Sim::SimMode::Update);
    auto const metadataBefore = engine.counts().metadata;
    progress.clear();
    ASSERT_TRUE(mixer->plug());
    ASSERT_TRUE(waitUntil([&] { return mixer->restarts() == 2 && saw(Status::UpdaterStatus_Connected); }, 60000));
    ASSERT_TRUE(waitUntil([&] { return updaterState() == FIRMWAREUPDATE::WaitForAction; }, 20000));
    EXPECT_EQ(engine.counts().metadata - metadataBefore, 4u) << "all four areas again";
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.front(), 1.0 / 191) << "from the first sector";
    EXPECT_EQ(progress.back(), 1.0);
    expectFlashHoldsTheFile();
}

// The mixer takes the file, reboots and is never seen again: its updater goes with the device
// object, finalized rather than failed, so nothing reports an error that did not happen here.
TEST_F(FirmwareUpdateTest, MixerThatNeverReturnsAfterTheRebootLeavesNoError)
{
    startUpdate();
    ASSERT_TRUE(waitUntil([&] { return mixer->restarts() == 1; }, 20000));
    mixer->setRestartPresence(TK46Sim::SimUsbDevice::kNever);
    ASSERT_TRUE(waitUntil([&] { return engine.counts().reboots == 1; }, 60000));
    ASSERT_TRUE(waitUntil([&] { return api->updater() == nullptr; }, 10000)) << "the object went with its mixer";
    spin(500);
    EXPECT_FALSE(saw(Status::UpdaterStatus_TimeoutError));
    EXPECT_FALSE(saw(Status::UpdaterStatus_OtherErrors));
    EXPECT_EQ(progress.back(), 1.0);
    EXPECT_TRUE(api->isTransferFinished()) << "the next connection decides the outcome";
}

// The mixer reboots after a whole transfer but its firmware still reports the old version:
// the next updater finds the file's areas still to write, and the screens hear a failure.
TEST_F(FirmwareUpdateTest, MixerBackOnTheOldVersionFailsTheUpdate)
{
    TK46Sim::SimFlashFaults faults;
    faults.keepOldVersions = true;
    engine.setFaults(faults);
    std::vector<RQFirmwareUpdaterImpl_TK46::UpdateResult> results;
    // What the screens hold while they follow the update.
    RQFirmwareUpdaterImpl_TK46 impl(QStringLiteral("tk46-fw-1"));
    QObject::connect(&impl, &RQFirmwareUpdaterAbstractImpl::updateFinished, &receiver,
                     [&](RQFirmwareUpdaterImpl_TK46::UpdateResult r) { results.push_back(r); });
    startUpdate();
    ASSERT_TRUE(waitUntil([&] { return mixer->restarts() == 2 && !results.empty(); }, 60000));
    spin(300);
    ASSERT_TRUE(waitUntil([&] { return updaterState() == FIRMWAREUPDATE::WaitForAction; }, 20000))
        << "state " << updaterState();
    EXPECT_TRUE(api->updater()->isUpdatable()) << "the old version is still there to replace";
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results.front(), RQFirmwareUpdaterEnums::UpdateFail);
    EXPECT_FALSE(api->isUpdateRequested()) << "the outcome ends the update";
    EXPECT_EQ(mixer->mixer().versions(TK46Sim::SimMode::Normal).front().second, "V1.00");
}

// Where the user pulls the plug during an update (the n-th update request the mixer sees is
// dropped and the mixer leaves the bus), and what the screens are told once it is back. The
// first request is the update-mode request; in update mode come each area's metadata, then
// per sector its target, 16 packets and the erase-and-program, then the area's checksum; the
// 3,448th is the reboot request.
struct UnplugMoment {
    const char* name;
    uint32_t nth;             // 0: no unplug
    bool refuseUpdateMode;    // the loader will not start: back in normal mode
    bool updated;             // the flash holds the file in the end
};

std::ostream& operator<<(std::ostream& out, UnplugMoment const& m) { return out << m.name; }

class FirmwareUnplugTest : public FirmwareUpdateTest, public ::testing::WithParamInterface<UnplugMoment> {};

TEST_P(FirmwareUnplugTest, ScreensEndOnTheOutcomeTheFlashShows)
{
    UnplugMoment const& m = GetParam();
    TK46Sim::SimFlashFaults faults;
    faults.refuseUpdateMode = m.refuseUpdateMode;
    engine.setFaults(faults);
    if (m.nth != 0) mixer->unplugOn(TK46Sim::SimHostFrame::Kind::UpdateRequest, m.nth);
    std::vector<RQFirmwareUpdaterImpl_TK46::UpdateResult> results;
    // What the screens hold while they follow the update.
    RQFirmwareUpdaterImpl_TK46 screens(QStringLiteral("tk46-fw-1"));
    QObject::connect(&screens, &RQFirmwareUpdaterAbstractImpl::updateFinished, &receiver,
                     [&](RQFirmwareUpdaterImpl_TK46::UpdateResult r) { results.push_back(r); });
    ASSERT_TRUE(mixer->plug());
    ASSERT_TRUE(waitUntil([&] { return screens.isUpdateAvailable(); }, 20000));
    screens.update();
    ASSERT_TRUE(screens.isUpdating());
    if (m.nth != 0) {
        ASSERT_TRUE(waitUntil([&] { return mixer->pulls() == 1; }, 60000)) << "the plug is pulled";
        ASSERT_TRUE(waitUntil([&] { return api->updater() == nullptr; }, 10000));
        EXPECT_TRUE(results.empty()) << "nothing decided while the mixer is away";
        ASSERT_TRUE(mixer->plug());
    }
    // Once back, the update resumes, succeeds, or is found not to have run; the screens end
    // on it within the updater's own waits.
    ASSERT_TRUE(waitUntil([&] { return !results.empty() && !screens.isUpdating(); }, 120000))
        << "status " << screens.updateStatusMessage().toStdString();
    spin(300);
    bool const updated = flashHoldsTheFile();
    EXPECT_EQ(updated, m.updated);
    ASSERT_EQ(results.size(), 1u) << "one outcome";
    EXPECT_EQ(results.front(), updated ? RQFirmwareUpdaterEnums::UpdateSuccess : RQFirmwareUpdaterEnums::UpdateFail);
    if (!updated) {
        EXPECT_EQ(screens.updateStatusMessage(), RQFirmwareUpdaterImpl_TK46::kNotRun);
        EXPECT_TRUE(screens.isUpdateAvailable()) << "START again";
    }
    EXPECT_FALSE(screens.isUpdating());
    EXPECT_FALSE(api->isUpdateRequested());
    EXPECT_EQ(mixer->mixer().mode(), TK46Sim::SimMode::Normal);
}

INSTANTIATE_TEST_SUITE_P(Moments, FirmwareUnplugTest,
                         ::testing::Values(UnplugMoment{"before_leaving_for_update_mode", 1, false, false},
                                           UnplugMoment{"metadata", 2, false, true},
                                           UnplugMoment{"transfer", 10, false, true},
                                           UnplugMoment{"erase_and_program", 20, false, true},
                                           UnplugMoment{"verify", 165, false, true},
                                           UnplugMoment{"rebooting", 3448, false, true},
                                           UnplugMoment{"back_in_normal_mode", 0, true, false}),
                         [](auto const& info) { return std::string(info.param.name); });

} // namespace
