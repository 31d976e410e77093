#include "mixer/device/DeviceRegistry.h"
#include "mixer/device/TK46Device.h"
#include "mixer/device/TK46VirtualDevice.h"
#include "mixer/device/TKDeviceRegistrar.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>

#include <cstring>
#include <memory>
#include <string>
#include <thread>

namespace {

PexaUsbBulkLib::UsbBulkLibDeviceInfo describe(std::string const& id, uint16_t productId = TK46_USB_PRODUCT_ID)
{
    auto record = std::make_unique<tagUBDEVINFO>();
    std::memset(record.get(), 0, sizeof(tagUBDEVINFO));
    record->vendorId = TK46_USB_VENDOR_ID;
    record->productId = productId;
    record->str3Present = 1;
    for (std::size_t i = 0; i < id.size(); ++i) {
        record->str3[i] = static_cast<uint8_t>(id[i]);
    }
    return PexaUsbBulkLib::UsbBulkLibDeviceInfo(*record);
}

// A dump as the mixer would send it: its full set, with one value changed.
std::vector<uint8_t> dumpWith(Pexa::ParameterKey key, int32_t value)
{
    TK46::TK46ParameterDB mixer;
    mixer.setValue(key, RVariant(value), false, nullptr);
    return mixer.getChunkData("Comm");
}

constexpr auto kUsb = Pexa::Communication::InterfaceType::UsbBulk;
constexpr char const* kVirtual = "tk46-virtual-device";

class TKDeviceRegistrarTest : public ::testing::Test {
protected:
    Pexa::DeviceRegistry registry;
    // No discovery: the tests report found devices themselves, from another thread.
    std::unique_ptr<TKDeviceRegistrar> registrar = std::make_unique<TKDeviceRegistrar>(
        qGuiApp, nullptr, nullptr, Pexa::DeviceRegistry::RegistryOperations(&registry));

    void found(std::string const& id, uint16_t productId = TK46_USB_PRODUCT_ID)
    {
        std::thread discovery([&] { registrar->onFound(kUsb, describe(id, productId)); });
        discovery.join();
    }
    void lost(std::string const& id)
    {
        std::thread discovery([&] { registrar->onLost(kUsb, describe(id)); });
        discovery.join();
    }
    std::shared_ptr<TK46::TK46Device> connected(std::string const& id)
    {
        return Pexa::device_cast<TK46::TK46Device>(registry.find(id));
    }
    std::shared_ptr<TK46::TK46VirtualDevice> virtualMixer()
    {
        return Pexa::device_cast<TK46::TK46VirtualDevice>(registry.find(kVirtual));
    }
};

TEST_F(TKDeviceRegistrarTest, FoundMixerReplacesTheVirtualOneAndASecondIsIgnored)
{
    ASSERT_NE(virtualMixer(), nullptr);
    found("other-model", TK46_USB_PRODUCT_ID + 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(registry.ids(), std::vector<std::string>{kVirtual});

    found("mixer-1");
    EXPECT_EQ(connected("mixer-1"), nullptr) << "registered on the GUI thread's turn";
    QCoreApplication::processEvents();
    EXPECT_NE(connected("mixer-1"), nullptr);
    EXPECT_EQ(virtualMixer(), nullptr);

    found("mixer-2");
    QCoreApplication::processEvents();
    EXPECT_EQ(registry.ids(), std::vector<std::string>{"mixer-1"});
}

TEST_F(TKDeviceRegistrarTest, LostMixerLeavesItsImageInTheVirtualMixer)
{
    std::weak_ptr<TK46::TK46VirtualDevice> const virtualBefore = virtualMixer();
    found("mixer-1");
    QCoreApplication::processEvents();
    std::weak_ptr<TK46::TK46Device> device = connected("mixer-1");
    ASSERT_FALSE(device.expired());
    // The dump arrives; then the host edits.
    ASSERT_TRUE(device.lock()->parameterDB().recallChunkData(dumpWith({3, 0}, 30), "Comm", nullptr));
    ASSERT_EQ(device.lock()->parameterDB().getValue({3, 0}).toInt32(), 30);
    ASSERT_TRUE(device.lock()->parameterDB().setValue({3, 0}, RVariant(-21), false, nullptr).written);

    // A loss reported by another mixer object changes nothing.
    TK46::TK46Device stranger("mixer-9", describe("mixer-9"), nullptr, nullptr, qGuiApp);
    registrar->onStateChanged(&stranger, TK46::Lost);
    EXPECT_EQ(registry.ids(), std::vector<std::string>{"mixer-1"});

    device.lock()->setState(TK46::Lost);
    EXPECT_EQ(registry.ids(), std::vector<std::string>{kVirtual});
    ASSERT_EQ(virtualMixer(), virtualBefore.lock()) << "the same virtual mixer comes back";
    EXPECT_EQ(virtualMixer()->parameterDB().getValue({3, 0}).toInt32(), -21);
    EXPECT_EQ(virtualMixer()->parameterDB().getChunkData("CurScene"), device.lock()->parameterDB().getChunkData("CurScene"));
    EXPECT_FALSE(device.expired()) << "kept until the state notification has returned";
    QCoreApplication::processEvents();
    EXPECT_TRUE(device.expired());

    found("mixer-1");
    QCoreApplication::processEvents();
    EXPECT_NE(connected("mixer-1"), nullptr) << "a new object for the same mixer";
}

// Reports that arrive faster than the GUI thread's turns (a bouncing plug): the mixer object
// made for a "found" may never hear the loss reported before it existed, and a quick return
// may hand back the object just lost. Whatever the run of reports, the last one decides.
TEST_F(TKDeviceRegistrarTest, TheLastReportDecidesHoweverQuicklyTheyCome)
{
    struct Case {
        char const* reports; // F found, L lost, . a turn of the GUI thread
        bool connectedAtEnd;
    };
    Case const cases[] = {
        {"FL", false}, {"FLF", true}, {"FLFL", false}, {"F.LF", true}, {"F.L.F", true},
        {"F.LFL", false}, {"L", false}, {"FFL", false}, {"F.L", false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.reports);
        for (char const* r = c.reports; *r; ++r) {
            if (*r == 'F')
                found("mixer-1");
            else if (*r == 'L')
                lost("mixer-1");
            else
                QCoreApplication::processEvents();
        }
        QCoreApplication::processEvents();
        std::shared_ptr<TK46::TK46Device> device = connected("mixer-1");
        if (c.connectedAtEnd) {
            ASSERT_NE(device, nullptr);
            EXPECT_EQ(device->state(), TK46::Connected);
            EXPECT_EQ(registry.ids(), std::vector<std::string>{"mixer-1"});
        } else {
            EXPECT_EQ(device, nullptr);
            EXPECT_EQ(registry.ids(), std::vector<std::string>{kVirtual});
        }
        device.reset();
        lost("mixer-1"); // back to the virtual mixer for the next case
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        ASSERT_EQ(registry.ids(), std::vector<std::string>{kVirtual});
    }
    // A loss of another mixer leaves the registered one alone.
    found("mixer-1");
    lost("mixer-2");
    QCoreApplication::processEvents();
    EXPECT_EQ(registry.ids(), std::vector<std::string>{"mixer-1"});
}

// A mixer lost before its dump came holds start values, not anybody's scene: the virtual
// mixer keeps what the user had.
TEST_F(TKDeviceRegistrarTest, MixerLostBeforeItsDumpLeavesTheVirtualMixerAsItWas)
{
    ASSERT_TRUE(virtualMixer()->parameterDB().setValue({3, 0}, RVariant(17), false, nullptr).written);
    std::vector<uint8_t> const scene = virtualMixer()->parameterDB().getChunkData("CurScene");
    found("mixer-1");
    QCoreApplication::processEvents();
    std::shared_ptr<TK46::TK46Device> device = connected("mixer-1");
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(device->parameterDB().setValue({3, 0}, RVariant(-21), false, nullptr).written);

    device->setState(TK46::Lost);
    EXPECT_EQ(registry.ids(), std::vector<std::string>{kVirtual});
    EXPECT_EQ(virtualMixer()->parameterDB().getChunkData("CurScene"), scene);
}

TEST_F(TKDeviceRegistrarTest, FoundCallStillQueuedWhenTheRegistrarGoesNeverRuns)
{
    found("mixer-1");
    registrar.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(connected("mixer-1"), nullptr);
}

TEST_F(TKDeviceRegistrarTest, MixerObjectOutlivingTheRegistrarNoLongerCallsIt)
{
    found("mixer-1");
    QCoreApplication::processEvents();
    std::shared_ptr<TK46::TK46Device> held = connected("mixer-1");
    ASSERT_NE(held, nullptr);
    registrar.reset();
    held->setState(TK46::Lost); // would reach a destroyed registrar if it had stayed an observer
    EXPECT_EQ(held->state(), TK46::Lost);
    registry.remove("mixer-1");
}

TEST(TKDeviceRegistrarDeathTest, OnlyConstructedOnTheGuiThread)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            Pexa::DeviceRegistry registry;
            std::thread other([&] {
                TKDeviceRegistrar registrar(qGuiApp, nullptr, nullptr,
                                            Pexa::DeviceRegistry::RegistryOperations(&registry));
            });
            other.join();
        },
        "TKDeviceRegistrar must be constructed in main thread");
}

} // namespace
