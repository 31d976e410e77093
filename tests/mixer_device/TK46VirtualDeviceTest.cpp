/*
 * Checks the mixer device that exists without hardware: its starting state, its identity in the
 * device registry, and its use as the target of another mixer's parameter image. A second device
 * class with the same base stands beside it, so the tests can show that the registry and
 * device_cast keep the two classes apart.
 */
#include "mixer/device/DeviceRegistry.h"
#include "mixer/device/TK46VirtualDevice.h"
#include "mixer/model/SmdItemTable.h"

#include "DBRecorder.h"

#include <gtest/gtest.h>

using Pexa::device_cast;
using TK46::TK46VirtualDevice;

namespace {

Pexa::ParameterKey const kHpf{static_cast<uint16_t>(SmdItem::Mic1HpfFreq), 0};
Pexa::ParameterKey const kPan1{static_cast<uint16_t>(SmdItem::MicPan), 1};

// Stands in for the connected mixer's class.
struct OtherMixer : TK46::TK46AbstractDevice {
    // Hands its own type id to the base class. That id is what lets a cast or a registration tell
    // this class from the virtual mixer.
    OtherMixer(std::string id, SoundPadIO::SoundDataList* sound)
        : TK46AbstractDevice(std::move(id), Pexa::type_id<OtherMixer>(), sound)
    {
    }
};

TEST(VirtualDeviceTest, StartsAtTheDefaultsWithAnEmptyMeterStore)
{
    // The address is made up and only compared, so constructing the device must not dereference
    // it.
    auto* sound = reinterpret_cast<SoundPadIO::SoundDataList*>(0x10);
    TK46VirtualDevice device("tk46-virtual-device", sound);
    EXPECT_EQ(device.id(), "tk46-virtual-device");
    EXPECT_EQ(device.typeInfo(), Pexa::type_id<TK46VirtualDevice>());
    EXPECT_EQ(device.soundDataList(), sound);
    EXPECT_EQ(show(device.parameterDB().getValue(kHpf)), "u:27");
    TK46::MeterReading reading;
    // Covers channel 0 of meters 0 to 52. A meter without a written reading must answer false
    // rather than a zero level.
    for (uint16_t meter = 0; meter < 53; ++meter) {
        EXPECT_FALSE(device.meterStore().read({meter, 0}, reading));
    }
}

TEST(VirtualDeviceTest, RegistryHandsItOutOnlyAsItsOwnClass)
{
    Pexa::DeviceRegistry registry;
    auto [device, created] = registry.emplace<TK46VirtualDevice>("tk46-virtual-device", nullptr);
    ASSERT_TRUE(created);
    auto found = registry.find("tk46-virtual-device");
    EXPECT_EQ(device_cast<TK46VirtualDevice>(found), device);
    // A cast to the wrong class gives an empty pointer, so callers can test the result instead of
    // checking the type first.
    EXPECT_FALSE(device_cast<OtherMixer>(found));
    auto [other, otherCreated] = registry.emplace<OtherMixer>("usb-1", nullptr);
    EXPECT_FALSE(device_cast<TK46VirtualDevice>(registry.find("usb-1")));
    EXPECT_EQ(device_cast<OtherMixer>(registry.find("usb-1")), other);
}

TEST(VirtualDeviceDeathTest, TheConnectedClassMayNotTakeTheVirtualMixersId)
{
    // In this style the child process runs the test binary again from the start instead of
    // continuing a fork, which matters when other threads may exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            Pexa::DeviceRegistry registry;
            registry.emplace<TK46VirtualDevice>("tk46-virtual-device", nullptr);
            registry.emplace<OtherMixer>("tk46-virtual-device", nullptr);
        },
        "Registering different types of device with the same ID is not allowed");
}

TEST(VirtualDeviceTest, ALostMixersImageCopiesIntoTheVirtualMixer)
{
    OtherMixer lost("usb-1", nullptr);
    TK46VirtualDevice virtualMixer("tk46-virtual-device", nullptr);
    // Both values differ from the defaults and the pan sits on channel 1, so a copy that did
    // nothing or took only the first channel would fail.
    lost.parameterDB().setValue(kHpf, RVariant(40u), false, nullptr);
    lost.parameterDB().setValue(kPan1, RVariant(-20), false, nullptr);
    lost.parameterDB().copyImageTo(virtualMixer.parameterDB());
    EXPECT_EQ(show(virtualMixer.parameterDB().getValue(kHpf)), "u:40");
    EXPECT_EQ(show(virtualMixer.parameterDB().getValue(kPan1)), "s:-20");
}

} // namespace
