/*
 * Calls the factories that build the implementation objects for devices, parameters, meters,
 * updates, the device list and the system, and checks what each returns or refuses. The factories
 * reach their devices through a registry published with ImplRegistry::set, so the fixture fills a
 * registry with one virtual mixer and publishes it before each test. The tests also withdraw or
 * destroy that registry to see what is still served.
 */
#include "framework/interfaces/RQDeviceImplFactory.h"
#include "framework/interfaces/RQDeviceListImplFactory.h"
#include "framework/interfaces/RQFirmwareUpdaterImplFactory.h"
#include "framework/interfaces/RQMeterDataAccessorImplFactory.h"
#include "framework/interfaces/RQParameterAccessorImplFactory.h"
#include "framework/interfaces/RQSystemImplFactory.h"
#include "mixer/device/DeviceRegistry.h"
#include "mixer/device/TK46VirtualDevice.h"
#include "mixer/impl/ImplRegistry.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <memory>

namespace {

QString const kVirtual = QStringLiteral("tk46-virtual-device");

// The factories return raw pointers that the caller must delete. Wrapping them frees each object
// even in a one-line check, and a null result becomes an empty pointer that still compares equal
// to nullptr.
template <class Impl>
std::unique_ptr<Impl> own(Impl* impl)
{
    return std::unique_ptr<Impl>(impl);
}

class ImplFactoriesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        registry = std::make_unique<Pexa::DeviceRegistry>();
        registry->emplace<TK46::TK46VirtualDevice>(kVirtual.toStdString(), nullptr);
        // Only a raw pointer is published, while the fixture keeps ownership. The mixer is added
        // first, so the registry is complete once the factories can see it.
        ImplRegistry::set(registry.get());
    }
    void TearDown() override
    {
        // Withdraws the pointer before the registry is destroyed, so the factories are not left
        // with a dangling one. Tests that have already done both steps can pass through here again
        // without harm.
        ImplRegistry::set(nullptr);
        registry.reset();
    }
    std::unique_ptr<Pexa::DeviceRegistry> registry;
};

TEST_F(ImplFactoriesTest, VirtualMixerGetsDeviceAndParametersButNoMetersOrUpdater)
{
    auto device = own(RQDeviceImplFactory::createRQImpl(kVirtual));
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->deviceID(), kVirtual);
    EXPECT_EQ(device->version(), QString("----"));
    EXPECT_EQ(device->status(), RQDeviceEnums::Connected);
    EXPECT_EQ(device->modelID(), QString("TK46"));
    EXPECT_TRUE(device->deviceName().isEmpty());
    EXPECT_TRUE(device->isAvailable());
    // Connecting, disconnecting and sending events are all refused, although the device reports
    // itself as connected and available.
    EXPECT_FALSE(device->requestConnect({}));
    EXPECT_FALSE(device->disconnect());
    EXPECT_FALSE(device->sendEvent(RQDeviceEventID::InvalidID, {}));

    EXPECT_NE(own(RQParameterAccessorImplFactory::createRQImpl(kVirtual, static_cast<RQParamID::ID>(0))), nullptr);
    // 0 and 417 are the two ends of the accepted parameter range, and the refusal test starts at
    // 418.
    EXPECT_NE(own(RQParameterAccessorImplFactory::createRQImpl(kVirtual, static_cast<RQParamID::ID>(417))), nullptr);
    EXPECT_EQ(own(RQMeterDataAccessorImplFactory::createRQImpl(kVirtual, RQMeterID::Input_Ch1)), nullptr);
    EXPECT_EQ(own(RQFirmwareUpdaterImplFactory::createRQImpl(kVirtual)), nullptr);
}

TEST_F(ImplFactoriesTest, RefusalsGiveNull)
{
    for (int id : {418, -1, -2}) {
        EXPECT_EQ(own(RQParameterAccessorImplFactory::createRQImpl(kVirtual, static_cast<RQParamID::ID>(id))), nullptr)
            << id;
    }
    for (int id : {53, -1, -2}) {
        EXPECT_EQ(own(RQMeterDataAccessorImplFactory::createRQImpl(kVirtual, static_cast<RQMeterID::ID>(id))), nullptr)
            << id;
    }
    // A null id and an unknown one are treated alike: the factory returns null.
    for (QString const& id : {QString(), QString("unknown")}) {
        EXPECT_EQ(own(RQDeviceImplFactory::createRQImpl(id)), nullptr);
        EXPECT_EQ(own(RQParameterAccessorImplFactory::createRQImpl(id, static_cast<RQParamID::ID>(0))), nullptr);
        EXPECT_EQ(own(RQFirmwareUpdaterImplFactory::createRQImpl(id)), nullptr);
    }
    // Without a registry nothing is served.
    ImplRegistry::set(nullptr);
    EXPECT_EQ(own(RQDeviceImplFactory::createRQImpl(kVirtual)), nullptr);
    EXPECT_EQ(own(RQParameterAccessorImplFactory::createRQImpl(kVirtual, static_cast<RQParamID::ID>(0))), nullptr);
    // The device list differs from the other factories here: without a registry it still returns
    // an object, which simply has no devices.
    auto list = own(RQDeviceListImplFactory::createRQImpl());
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->deviceIDs().isEmpty());
}

TEST_F(ImplFactoriesTest, DeviceListFollowsTheRegistryAndOutlivesIt)
{
    auto list = own(RQDeviceListImplFactory::createRQImpl());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->deviceIDs(), QStringList{kVirtual});
    EXPECT_FALSE(list->scanning());
    EXPECT_FALSE(list->startScan({}));
    QSignalSpy changed(list.get(), &RQDeviceListAbstractImpl::deviceIDsChanged);

    registry->emplace<TK46::TK46VirtualDevice>("second", nullptr);
    // The signal has to arrive during the emplace call itself, since the test runs no event loop
    // that could deliver it later.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(list->deviceIDs().size(), 2);
    registry->remove("second");
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(list->deviceIDs(), QStringList{kVirtual});

    ImplRegistry::set(nullptr);
    // The list is still alive when the registry goes. It must notice this and answer with no
    // devices instead of reading through its old connection.
    registry.reset();
    EXPECT_TRUE(list->deviceIDs().isEmpty());
    list.reset(); // touches nothing of the gone registry
}

TEST_F(ImplFactoriesTest, SystemPassesEventsThroughAndHasNoStatus)
{
    auto system = own(RQSystemImplFactory::createRQImpl());
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->status(), RQSystemStatus::InvalidStatus);
    QSignalSpy received(system.get(), &RQSystemAbstractImpl::eventReceived);
    QVariantMap const options{{"a", 1}};
    EXPECT_TRUE(system->sendEvent(RQSystemEventID::InvalidID, options));
    // This has to stop the test on failure, because the next lines index the first signal and
    // would read past an empty list.
    ASSERT_EQ(received.count(), 1);
    EXPECT_EQ(received.at(0).at(0).value<RQSystemEventID::ID>(), RQSystemEventID::InvalidID);
    EXPECT_EQ(received.at(0).at(1).toMap(), options);
}

} // namespace
