// The updater's process-wide API: what it passes on to the GUI thread, and which updater it
// follows as connections come and go.
#include "SimPeer.h"

#include "firmware/FirmwareUpdaterAPI.h"

#include "UdfGenerator.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <cstring>

using namespace FIRMWAREUPDATE;
using Status = FirmwareUpdaterAPI::FirmwareUpdaterStatus;

namespace {

// Sized in 32-bit words and rounded up: 10 bytes need 10 / 4 + 1 = 3 words, while 12 bytes get 4,
// one to spare. What lies past the copied bytes is left unset, so the exact length in bytes has to
// travel beside the buffer.
std::unique_ptr<unsigned[]> words(const UdfGen::Bytes& bytes)
{
    std::unique_ptr<unsigned[]> buffer(new unsigned[bytes.size() / 4 + 1]);
    std::memcpy(buffer.get(), bytes.data(), bytes.size());
    return buffer;
}

uint32_t initialize(FirmwareUpdater& updater)
{
    auto const bytes = UdfGen::variant(UdfGen::Variant::Small);
    return updater.initialize(words(bytes), static_cast<unsigned>(bytes.size()), false);
}

// The test body never enters an event loop, so signals queued for this thread arrive only while
// processEvents runs here. The condition is tested once more after the time runs out, and that
// last test is the result.
bool spinUntil(std::function<bool()> const& done, int ms = 10000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

TEST(FirmwareUpdaterAPITest, PassesProgressAndTheScreensStatesToTheGuiThread)
{
    FirmwareUpdaterAPI* api = FirmwareUpdaterAPI::getInstance();
    std::vector<Status> states;
    std::vector<double> progress;
    bool offGuiThread = false;
    // Declared after the vectors and the flag, so it is destroyed before them. Its connections to
    // the process-wide API end with it, and no later signal can reach a lambda whose captured
    // locals are gone.
    QObject receiver;
    // Naming the receiver as context makes Qt run the lambda on the receiver's thread: a signal
    // emitted on another thread is queued there. The flag would catch a direct call from the
    // updater's side.
    QObject::connect(api, &FirmwareUpdaterAPI::stateChangedSignal, &receiver, [&](Status s) {
        offGuiThread = offGuiThread || QThread::currentThread() != receiver.thread();
        states.push_back(s);
    });
    QObject::connect(api, &FirmwareUpdaterAPI::progressChangedSignal, &receiver, [&](qreal p) {
        offGuiThread = offGuiThread || QThread::currentThread() != receiver.thread();
        progress.push_back(p);
    });

    FakeSession session;
    SimPeer peer(session, SimPeer::Replies::Later);
    FirmwareUpdater updater;
    ASSERT_EQ(initialize(updater), 0u);
    EXPECT_EQ(api->updater(), &updater);
    ASSERT_EQ(updater.setSession(&session), 0u);
    FirmwareUpdater::Versions const old{{"MAIN", "V1.00"}};
    ASSERT_EQ(updater.setVersion(&old), 0u);
    ASSERT_TRUE(spinUntil([&] { return !states.empty() && states.back() == Status::UpdaterStatus_WaitForReboot; }));

    // Two sectors in the first area, one in the second: 3 sector reports and 2 area reports.
    EXPECT_EQ(states, (std::vector<Status>{Status::UpdaterStatus_Connected, Status::UpdaterStatus_WaitForAction,
                                           Status::UpdaterStatus_WaitForUpdatingSector,
                                           Status::UpdaterStatus_WaitForUpdatingSector,
                                           Status::UpdaterStatus_WaitForUpdatingSector,
                                           Status::UpdaterStatus_WaitForReboot}));
    // Progress comes through a signal of its own, so having seen the last state does not prove
    // that the fifth report has been delivered.
    ASSERT_TRUE(spinUntil([&] { return progress.size() == 5; }));
    EXPECT_EQ(progress.back(), 1.0);
    EXPECT_FALSE(offGuiThread);
    EXPECT_EQ(api->state(), Status::UpdaterStatus_WaitForReboot);
    EXPECT_EQ(api->progress(), 1.0);

    FirmwareUpdater::Versions current, target;
    api->getVersions(current, target);
    // The current versions stay those the mixer reported before the transfer; writing the areas
    // only empties the target list.
    EXPECT_EQ(current, old);
    EXPECT_TRUE(target.empty()) << "every area was written";

    api->clearUpdate();
    EXPECT_EQ(api->progress(), 0.0) << "the next update starts from nothing";
}

TEST(FirmwareUpdaterAPITest, FollowsTheUpdaterInitializedLast)
{
    FirmwareUpdaterAPI* api = FirmwareUpdaterAPI::getInstance();
    auto old = std::make_unique<FirmwareUpdater>();
    ASSERT_EQ(initialize(*old), 0u);
    EXPECT_EQ(api->updater(), old.get());
    FirmwareUpdater next;
    ASSERT_EQ(initialize(next), 0u);
    EXPECT_EQ(api->updater(), &next);
    // The old connection's mixer object goes after the new one is up: the new stays followed.
    old.reset();
    EXPECT_EQ(api->updater(), &next);
    // Registering the same observer twice is refused, which serves as a probe here: a failure
    // means the API is still on this updater's list.
    EXPECT_EQ(next.registerObserver(api), FirmwareUpdater::kFailure) << "still registered with the new one";
    next.finalize();
    EXPECT_EQ(api->updater(), nullptr);

    // Both maps start filled, so finding them empty shows that getVersions clears its outputs when
    // no updater is followed, rather than leaving them alone.
    FirmwareUpdater::Versions current{{"MAIN", "V1.00"}}, target{{"MAIN", "V2.00"}};
    api->getVersions(current, target);
    EXPECT_TRUE(current.empty());
    EXPECT_TRUE(target.empty());
}

} // namespace
