#include "app/CurrentSceneAutosave.h"
#include "app/TerminationSignals.h"

#include "mixer/device/DeviceRegistry.h"
#include "mixer/device/TK46VirtualDevice.h"
#include "mixer/model/SmdItemTable.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

const Pexa::ParameterKey kPan{static_cast<uint16_t>(SmdItem::MicPan), 0};

struct ConnectedMixer : TK46::TK46AbstractDevice {
    ConnectedMixer(std::string id, SoundPadIO::SoundDataList* sound)
        : TK46AbstractDevice(std::move(id), Pexa::type_id<ConnectedMixer>(), sound) {}
};

bool waitFor(const std::function<bool()>& condition, int timeoutMs = 30000) {
    QElapsedTimer waited;
    waited.start();
    while (!condition()) {
        if (waited.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

class CurrentSceneAutosaveTest : public ::testing::Test {
protected:
    int argc = 1;
    char name[8] = "test";
    char* argv[2] = {name, nullptr};
    QCoreApplication app{argc, argv};
    Pexa::DeviceRegistry registry;
    std::shared_ptr<TK46::TK46VirtualDevice> mixer =
        registry.emplace<TK46::TK46VirtualDevice>("tk46-virtual-device", nullptr).first;
    std::vector<int> saves;  // the pan each save saw
    void change(TK46::TK46AbstractDevice& device, int pan) {
        ASSERT_TRUE(device.parameterDB().setValue(kPan, RVariant(pan), true, nullptr).ok);
    }
    std::function<void()> recorder() {
        return [this] { saves.push_back(mixer->parameterDB().getValue(kPan).toInt32()); };
    }
};

}  // namespace

// A run of changes is saved once, after it, with its last value; with nothing changed nothing
// is armed, so an idle program is never woken.
TEST_F(CurrentSceneAutosaveTest, ABurstOfChangesIsSavedOnceAfterIt) {
    CurrentSceneAutosave autosave(recorder(), 50ms, 10s);
    autosave.attach(registry);
    QCoreApplication::processEvents();
    EXPECT_FALSE(autosave.pending());

    for (int pan = -20; pan <= -10; ++pan)
        change(*mixer, pan);
    ASSERT_TRUE(waitFor([&] { return !saves.empty(); }));
    EXPECT_EQ(saves, std::vector<int>{-10});
    EXPECT_FALSE(autosave.pending());
}

// Changes that never pause long enough for the quiet interval are still saved, once the
// longest delay since the first of them has passed; a pure "after the last change" timer
// would wait forever here.
TEST_F(CurrentSceneAutosaveTest, ChangesThatKeepComingAreSavedAnyway) {
    CurrentSceneAutosave autosave(recorder(), 1h, 100ms);
    autosave.attach(registry);
    int pan = 0;
    ASSERT_TRUE(waitFor([&] {
        change(*mixer, (pan++ % 40) - 20);
        return !saves.empty();
    }));
}

// Changes come from the session's worker thread for a connected mixer, and from mixers added
// after the start; a mixer taken out of the registry is no longer listened to, and neither
// the registry's end nor the autosave's own end leaves anything dangling.
TEST_F(CurrentSceneAutosaveTest, MixersComingAndGoingAndChangesFromOtherThreads) {
    auto autosave = std::make_unique<CurrentSceneAutosave>(recorder(), 20ms, 10s);
    autosave->attach(registry);
    auto connected = registry.emplace<ConnectedMixer>("usb-1", nullptr).first;
    std::thread worker([&] { change(*connected, 7); });
    worker.join();
    ASSERT_TRUE(waitFor([&] { return saves.size() == 1; }));

    registry.remove("usb-1");
    change(*connected, 8);
    QCoreApplication::processEvents();
    EXPECT_FALSE(autosave->pending());

    change(*mixer, 9);
    ASSERT_TRUE(waitFor([&] { return saves.size() == 2; }));

    // Gone before the registry, and a second one outliving another registry.
    autosave.reset();
    change(*mixer, 10);
    auto other = std::make_unique<Pexa::DeviceRegistry>();
    auto otherMixer = other->emplace<TK46::TK46VirtualDevice>("tk46-virtual-device", nullptr).first;
    CurrentSceneAutosave outliving(recorder(), 20ms, 10s);
    outliving.attach(*other);
    otherMixer.reset();
    other.reset();
    QCoreApplication::processEvents();
    EXPECT_FALSE(outliving.pending());
    EXPECT_EQ(saves.size(), 2u);
}

// The three signals that end a session reach the event loop as numbers, and the handlers in
// place before come back afterwards.
TEST(TerminationSignalsTest, EachSignalArrivesThroughTheLoop) {
    int argc = 1;
    char name[8] = "test";
    char* argv[2] = {name, nullptr};
    QCoreApplication app(argc, argv);
    struct sigaction before {};
    ASSERT_EQ(::sigaction(SIGHUP, nullptr, &before), 0);
    {
        TerminationSignals handlers;
        ASSERT_TRUE(handlers.installed());
        QSignalSpy received(&handlers, &TerminationSignals::received);
        for (int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
            SCOPED_TRACE(signalNumber);
            received.clear();
            ASSERT_EQ(::raise(signalNumber), 0);
            ASSERT_TRUE(waitFor([&] { return !received.isEmpty(); }));
            EXPECT_EQ(received.takeFirst().value(0).toInt(), signalNumber);
        }
    }
    struct sigaction after {};
    ASSERT_EQ(::sigaction(SIGHUP, nullptr, &after), 0);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
}
