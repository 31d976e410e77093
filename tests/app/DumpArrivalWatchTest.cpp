/*
 * Checks when a mixer counts as having state: the virtual one at once, a connected one only after
 * its dump chunk was recalled. A DumpArrivalWatch is attached to a registry before mixers are
 * emplaced, and an arriving chunk is played by notifying the observers of the mixer's parameter
 * database. The same question is then asked across removal, renewed registration, a new object
 * under a known id and the end of the registry.
 */
#include "app/DumpArrivalWatch.h"

#include "mixer/device/DeviceRegistry.h"
#include "mixer/device/TK46VirtualDevice.h"
#include "mixer/model/SmdItemTable.h"

#include <gtest/gtest.h>

namespace {

// Stands in for the connected mixer's class.
struct ConnectedMixer : TK46::TK46AbstractDevice {
    ConnectedMixer(std::string id, SoundPadIO::SoundDataList* sound)
        : TK46AbstractDevice(std::move(id), Pexa::type_id<ConnectedMixer>(), sound) {}
};

// One whose dump was recalled while it was being built, before the registry reported it.
struct QuickMixer : TK46::TK46AbstractDevice {
    QuickMixer(std::string id, SoundPadIO::SoundDataList* sound)
        : TK46AbstractDevice(std::move(id), Pexa::type_id<QuickMixer>(), sound) {
        // The dump comes from a second database whose pan is one above its initial value, so the
        // recalled chunk differs from what a fresh database holds. The base class is already
        // constructed here, which makes parameterDB() usable.
        TK46::TK46ParameterDB source;
        const Pexa::ParameterKey pan{static_cast<uint16_t>(SmdItem::MicPan), 0};
        source.setValue(pan, RVariant(int(source.getValue(pan).toInt32() + 1)), false, nullptr);
        parameterDB().recallChunkData(source.getChunkData(DumpArrivalWatch::kDumpChunk), DumpArrivalWatch::kDumpChunk,
                                      nullptr);
    }
};

// Tells the observers that a chunk was loaded without recalling anything: the three bytes never
// reach the parameters, so only the chunk's name can matter to the watch.
void chunkArrives(TK46::TK46AbstractDevice& device, const char* chunk) {
    device.parameterDB().chunkObservers().each(&TK46::ITK46ParameterDBObserver::onChunkDataLoaded, chunk,
                                               std::vector<uint8_t>{1, 2, 3}, nullptr);
}

}  // namespace

TEST(DumpArrivalWatchTest, AConnectedMixerHasStateOnlyOnceItsDumpWasRecalled) {
    Pexa::DeviceRegistry registry;
    DumpArrivalWatch watch;
    watch.attach(registry);
    auto virtualMixer = registry.emplace<TK46::TK46VirtualDevice>("tk46-virtual-device", nullptr).first;
    auto mixer = registry.emplace<ConnectedMixer>("usb-1", nullptr).first;

    EXPECT_TRUE(watch.hasState(*virtualMixer));
    EXPECT_FALSE(watch.hasState(*mixer));
    // Some other chunk is not enough; the state hangs on kDumpChunk alone.
    chunkArrives(*mixer, "CurScene");
    EXPECT_FALSE(watch.hasState(*mixer));
    chunkArrives(*mixer, DumpArrivalWatch::kDumpChunk);
    EXPECT_TRUE(watch.hasState(*mixer));

    // Put aside and registered again, the object keeps the state it had.
    registry.remove("usb-1");
    EXPECT_TRUE(watch.hasState(*mixer));
    // The test still holds the mixer, so registering the same id and type again hands back that
    // very object instead of building a new one.
    EXPECT_EQ(registry.emplace<ConnectedMixer>("usb-1", nullptr).first, mixer);
    EXPECT_TRUE(watch.hasState(*mixer));
}

TEST(DumpArrivalWatchTest, ADumpRecalledBeforeTheRegistryToldIsRecognised) {
    Pexa::DeviceRegistry registry;
    DumpArrivalWatch watch;
    watch.attach(registry);
    auto quick = registry.emplace<QuickMixer>("usb-1", nullptr).first;
    EXPECT_TRUE(watch.hasState(*quick));
}

TEST(DumpArrivalWatchTest, ANewMixerObjectStartsWithoutState) {
    Pexa::DeviceRegistry registry;
    DumpArrivalWatch watch;
    watch.attach(registry);
    {
        auto first = registry.emplace<ConnectedMixer>("usb-1", nullptr).first;
        chunkArrives(*first, DumpArrivalWatch::kDumpChunk);
        // The pointer in this block keeps the object alive past the removal. It has to go at the
        // closing brace, or the next emplace could return the old object, which does have state.
        registry.remove("usb-1");
    }
    auto second = registry.emplace<ConnectedMixer>("usb-1", nullptr).first;
    EXPECT_FALSE(watch.hasState(*second));
}

// The databases insist that every observer has left before they go; the registry's end
// takes the mixers with it, so the watch must let go first.
TEST(DumpArrivalWatchTest, TheRegistrysEndReleasesEveryDatabase) {
    DumpArrivalWatch watch;
    {
        auto registry = std::make_unique<Pexa::DeviceRegistry>();
        watch.attach(*registry);
        // The returned pointers are dropped at once, so no mixer is kept alive by the test when
        // the registry ends.
        registry->emplace<ConnectedMixer>("usb-1", nullptr);
        registry->emplace<ConnectedMixer>("usb-2", nullptr);
        registry.reset();
    }
    Pexa::DeviceRegistry next;
    // The watch is attached again after its first registry has gone, and the known id "usb-1" must
    // not bring any state along.
    watch.attach(next);
    auto mixer = next.emplace<ConnectedMixer>("usb-1", nullptr).first;
    EXPECT_FALSE(watch.hasState(*mixer));
    // Here the watch leaves while the registry and the mixer still live, the reverse of the order
    // above; the removal then happens with nobody watching.
    watch.detach();
    next.remove("usb-1");
}
