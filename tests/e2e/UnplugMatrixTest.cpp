// The mixer unplugged at every step of its connection, over a clean line and over one that
// hands the host the mixer's bytes in small pieces: the real discovery, registrar and mixer
// objects against the simulated TK46 behind the stand-in driver. Whatever the step, the
// virtual mixer ends with the user's scene (no dump had been recalled) or with the mixer's
// image and the host's edits (a dump had been recalled), and that scene survives a save and
// a fresh start.

// The simulator's headers first: they use a name that Qt's headers define as a macro.
#include "sim/tk46/SimTK46.h"
#include "sim/tk46/SimUsbDevice.h"

#include "MixerLine.h"
#include "mixer/device/IDeviceRegistryObserver.h"
#include "mixer/device/ITK46ParameterDBObserver.h"
#include "platform/fs/SafeSave.h"
#include "platform_ext/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

using namespace e2e;

namespace {

constexpr Pexa::ParameterKey kPan{3, 0};    // -63..63
constexpr Pexa::ParameterKey kLevel{2, 0};  // set on the mixer only
constexpr int32_t kUserPan = 17;
constexpr int32_t kMixerPan = -40;
constexpr int32_t kHostPan = 5;
constexpr uint32_t kMixerLevel = 77;

enum class At { Attach, HostFrame, Reply };

struct Step {
    const char* name;
    At at;
    int ms = 0;                                          // Attach: how long after plugging
    TK46Sim::SimHostFrame::Kind frame{};                 // HostFrame: when this arrives
    TK46Sim::SimReply reply = TK46Sim::SimReply::Other;  // Reply: part-way through this
    uint32_t bytes = 0;
    bool dumpCannotArrive = false;
};

using Kind = TK46Sim::SimHostFrame::Kind;
using Reply = TK46Sim::SimReply;

const Step kSteps[] = {
    {"Attach0ms", At::Attach, 0},
    {"Attach1ms", At::Attach, 1},
    {"Attach3ms", At::Attach, 3},
    {"Attach10ms", At::Attach, 10},
    {"Attach30ms", At::Attach, 30},
    {"DumpRequest", At::HostFrame, 0, Kind::DumpRequest, Reply::Other, 0, true},
    {"DumpReplyCutAt8", At::Reply, 0, Kind::Invalid, Reply::Dump, 8, true},
    {"DumpReplyCutAt600", At::Reply, 0, Kind::Invalid, Reply::Dump, 600, true},
    {"DumpReplyCutAt1500", At::Reply, 0, Kind::Invalid, Reply::Dump, 1500, true},
    {"MeterRequest", At::HostFrame, 0, Kind::MeterControl},
    {"VersionRequest", At::HostFrame, 0, Kind::VersionRequest},
    {"VersionReply", At::Reply, 0, Kind::Invalid, Reply::Version, UINT32_MAX},
};

// Makes the host's edit on one mixer's database right after a dump has been recalled into
// it: on the worker, as a screen's change could land just then.
class HostEdit : public TK46::ITK46ParameterDBObserver {
public:
    explicit HostEdit(TK46::TK46ParameterDB& db) : m_db(db) { m_db.chunkObservers().add(this); }
    ~HostEdit() override { m_db.chunkObservers().remove(this); }

    void onChunkDataLoaded(char const* chunkName, std::vector<uint8_t> const&, void* source) override
    {
        if (source != nullptr && std::strcmp(chunkName, "Comm") == 0) {
            m_db.setValue(kPan, RVariant(kHostPan), true, nullptr);
        }
    }

private:
    TK46::TK46ParameterDB& m_db;
};

// Every mixer object the registry is given, kept alive for the checks, each with its edit.
class Witness : public Pexa::IDeviceRegistryObserver {
public:
    ~Witness() { release(); }

    void onDeviceAdded(std::shared_ptr<Pexa::AbstractDevice> device) override
    {
        auto mixer = Pexa::device_cast<TK46::TK46Device>(device);
        if (!mixer) {
            return;
        }
        auto edit = std::make_unique<HostEdit>(mixer->parameterDB());
        // The dump may have come while the object was being registered, before the edit listened.
        if (mixer->hasMixerImage()) {
            mixer->parameterDB().setValue(kPan, RVariant(kHostPan), true, nullptr);
        }
        std::lock_guard<std::mutex> lock(m_lock);
        m_entries.push_back({std::move(mixer), std::move(edit)});
    }
    void onDeviceRemoved(std::shared_ptr<Pexa::AbstractDevice>) override {}
    void onRegistryDestroyed(Pexa::DeviceRegistry*) override {}

    std::vector<std::shared_ptr<TK46::TK46Device>> mixers()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        std::vector<std::shared_ptr<TK46::TK46Device>> out;
        for (auto const& entry : m_entries) {
            if (std::find(out.begin(), out.end(), entry.mixer) == out.end()) {
                out.push_back(entry.mixer);
            }
        }
        return out;
    }
    // Edits first, then the mixer objects (on the GUI thread, where they must go).
    void release()
    {
        std::vector<Entry> entries;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            entries.swap(m_entries);
        }
        for (auto& entry : entries) {
            entry.edit.reset();
        }
    }

private:
    struct Entry {
        std::shared_ptr<TK46::TK46Device> mixer;
        std::unique_ptr<HostEdit> edit;
    };
    std::mutex m_lock;
    std::vector<Entry> m_entries;
};

// Counts what discovery reports: once every "found" has had its "lost", and the GUI thread has
// run what they posted, nothing more is on its way.
class DiscoveryWatch : public Pexa::IDeviceDiscoveryObserver {
public:
    void onFound(Pexa::Communication::InterfaceType, Pexa::Communication::AbstractDeviceInfo const&) override
    {
        ++m_found;
    }
    void onLost(Pexa::Communication::InterfaceType, Pexa::Communication::AbstractDeviceInfo const&) override
    {
        ++m_lost;
    }
    bool balanced() const { return m_found.load() == m_lost.load(); }

private:
    std::atomic<int> m_found{0};
    std::atomic<int> m_lost{0};
};

struct Case {
    Step step;
    bool pieces;
};

void PrintTo(Case const& c, std::ostream* out)
{
    *out << c.step.name << (c.pieces ? " in pieces" : " clean");
}

std::string caseName(testing::TestParamInfo<Case> const& info)
{
    return std::string(info.param.step.name) + (info.param.pieces ? "_InPieces" : "_Clean");
}

std::vector<Case> allCases()
{
    std::vector<Case> cases;
    for (bool pieces : {false, true}) {
        for (Step const& step : kSteps) {
            cases.push_back({step, pieces});
        }
    }
    return cases;
}

class UnplugMatrixTest : public ::testing::TestWithParam<Case> {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(transport_test::loadSimDriver()); }
    static void TearDownTestSuite() { USBBULK::UsbBulkProxy::instance().finalize(); }

    void SetUp() override
    {
        discovery = std::make_unique<PexaUsbBulkLib::BulkLibDeviceDiscovery>(
            Pexa::Communication::InterfaceType::UsbBulk);
        registry = std::make_unique<Pexa::DeviceRegistry>();
        registry->observers().add(&witness);
        registry->addRegistrar<TKDeviceRegistrar>(qGuiApp, discovery.get(), nullptr);
        discovery->registerObserver(&reports);
        discovery->setTargetModel(TK46_USB_VENDOR_ID, TK46_USB_PRODUCT_ID);
        discovery->start();
    }

    void TearDown() override
    {
        mixer.reset();
        discovery->stop();
        discovery->unregisterObserver(&reports);
        witness.release();
        registry->observers().remove(&witness);
        registry.reset();
        QCoreApplication::processEvents();
        discovery.reset();
    }

    std::shared_ptr<TK46::TK46VirtualDevice> virtualMixer() const
    {
        return Pexa::device_cast<TK46::TK46VirtualDevice>(registry->find(TKDeviceRegistrar::kVirtualDeviceId));
    }
    // The virtual mixer is back and no mixer object is registered.
    bool offline() const { return virtualMixer() != nullptr && registry->ids().size() == 1; }
    // Offline with every report handled, and still so a moment later.
    bool settlesOffline()
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 20000) {
            if (waitUntil([&] { return offline() && reports.balanced(); }, 1000)) {
                spin(150);
                if (offline() && reports.balanced()) {
                    return true;
                }
            }
        }
        return false;
    }

    Witness witness;
    DiscoveryWatch reports;
    std::unique_ptr<PexaUsbBulkLib::BulkLibDeviceDiscovery> discovery;
    std::unique_ptr<Pexa::DeviceRegistry> registry;
    std::unique_ptr<TK46Sim::SimUsbDevice> mixer;
};

TEST_P(UnplugMatrixTest, TheVirtualMixerKeepsTheUsersSceneOrTakesTheMixersImage)
{
    Step const& step = GetParam().step;
    // The user's scene, as a start-up restores it.
    auto offlineMixer = virtualMixer();
    ASSERT_NE(offlineMixer, nullptr);
    ASSERT_TRUE(offlineMixer->parameterDB().setValue(kPan, RVariant(kUserPan), true, nullptr).written);
    std::vector<uint8_t> const userScene = offlineMixer->parameterDB().getChunkData("CurScene");

    mixer = std::make_unique<TK46Sim::SimUsbDevice>(transport_test::sim(), std::string("tk46-unplug-") + step.name);
    mixer->mixer().withImage([](TK46Sim::SimImage& image) {
        uint32_t pan = static_cast<uint32_t>(kMixerPan);
        uint32_t level = kMixerLevel;
        image.write(kPan.item, kPan.channel, 0, pan);
        image.write(kLevel.item, kLevel.channel, 0, level);
    });
    if (GetParam().pieces) {
        TK46Sim::SimFaults faults;
        faults.maxPiece = 7;
        faults.seed = 46;
        mixer->mixer().setFaults(faults);
    }
    if (step.at == At::HostFrame) {
        mixer->unplugOn(step.frame);
    } else if (step.at == At::Reply) {
        mixer->unplugDuringReply(step.reply, step.bytes);
    }

    ASSERT_TRUE(mixer->plug());
    if (step.at == At::Attach) {
        spin(step.ms);
        mixer->unplug();
    }
    ASSERT_TRUE(waitUntil([&] { return !mixer->plugged(); }, 10000)) << "the mixer never reached the step";
    // The loss travels from the driver through discovery to the GUI thread.
    ASSERT_TRUE(settlesOffline()) << "the virtual mixer did not come back for good";
    ASSERT_EQ(virtualMixer(), offlineMixer) << "the same virtual mixer";

    auto const mixers = witness.mixers();
    ASSERT_LE(mixers.size(), 1u);
    bool const dumpRecalled = !mixers.empty() && mixers.front()->hasMixerImage();
    TK46::TK46ParameterDB& db = offlineMixer->parameterDB();
    std::vector<uint8_t> const scene = db.getChunkData("CurScene");
    if (!dumpRecalled) {
        EXPECT_EQ(scene, userScene) << "the user's scene";
        EXPECT_EQ(db.getValue(kPan).toInt32(), kUserPan);
    } else {
        EXPECT_FALSE(step.dumpCannotArrive) << "a dump was recalled that the mixer never sent whole";
        EXPECT_EQ(scene, mixers.front()->parameterDB().getChunkData("CurScene")) << "the mixer's last image";
        EXPECT_EQ(db.getValue(kPan).toInt32(), kHostPan) << "with the host's edit";
        EXPECT_EQ(db.getValue(kLevel).toUInt32(), kMixerLevel) << "and the mixer's values";
    }

    // Saved at exit and restored at the next start.
    TempDir dir;
    std::string const path = dir / "current.scene";
    ASSERT_TRUE(SafeSave::writeFile(path, scene));
    std::vector<uint8_t> read;
    ASSERT_TRUE(SafeSave::readFile(path, read, 1024 * 1024));
    TK46::TK46ParameterDB restarted;
    ASSERT_TRUE(restarted.recallChunkData(read, "CurScene", nullptr));
    EXPECT_EQ(restarted.getChunkData("CurScene"), scene);
}

INSTANTIATE_TEST_SUITE_P(EveryStep, UnplugMatrixTest, ::testing::ValuesIn(allCases()), caseName);

} // namespace
