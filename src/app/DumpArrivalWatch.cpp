#include "app/DumpArrivalWatch.h"

#include "mixer/device/DeviceRegistry.h"
#include "mixer/device/ITK46ParameterDBObserver.h"
#include "mixer/device/TK46AbstractDevice.h"
#include "mixer/device/TK46VirtualDevice.h"

#include <atomic>
#include <cstring>

// Hears the chunks recalled into one mixer's database; called on the session's worker thread.
class DumpArrivalWatch::Listener : public TK46::ITK46ParameterDBObserver {
public:
    Listener(TK46::TK46ParameterDB& db, bool arrived) : m_db(db), m_arrived(arrived) {
        m_db.chunkObservers().add(this);
    }
    ~Listener() override { m_db.chunkObservers().remove(this); }

    void onChunkDataLoaded(char const* chunkName, std::vector<uint8_t> const&, void*) override {
        if (chunkName && std::strcmp(chunkName, kDumpChunk) == 0)
            m_arrived.store(true);
    }
    bool arrived() const { return m_arrived.load(); }
    void markArrived() { m_arrived.store(true); }

private:
    TK46::TK46ParameterDB& m_db;
    std::atomic<bool> m_arrived;
};

namespace {

// The current scene of a mixer object that has heard nothing from its mixer yet.
const std::vector<uint8_t>& startScene() {
    static const std::vector<uint8_t> scene = TK46::TK46ParameterDB().getChunkData(DumpArrivalWatch::kSceneChunk);
    return scene;
}

}  // namespace

DumpArrivalWatch::Entry::Entry() = default;
DumpArrivalWatch::Entry::~Entry() = default;
DumpArrivalWatch::Entry::Entry(Entry&&) noexcept = default;

DumpArrivalWatch::DumpArrivalWatch() = default;

DumpArrivalWatch::~DumpArrivalWatch() {
    detach();
}

void DumpArrivalWatch::attach(Pexa::DeviceRegistry& registry) {
    m_registry = &registry;
    registry.observers().add(this);
}

void DumpArrivalWatch::detach() {
    releaseAll();
    if (m_registry) {
        m_registry->observers().remove(this);
        m_registry = nullptr;
    }
}

void DumpArrivalWatch::releaseAll() {
    std::map<const Pexa::AbstractDevice*, Entry> entries;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        entries.swap(m_entries);
    }
    // Outside our lock: each listener takes its database's observer lock on the way out.
    entries.clear();
}

bool DumpArrivalWatch::hasState(const Pexa::AbstractDevice& device) const {
    if (device.typeInfo() == Pexa::type_id<TK46::TK46VirtualDevice>())
        return true;
    std::lock_guard<std::mutex> lock(m_lock);
    const auto found = m_entries.find(&device);
    if (found == m_entries.end())
        return false;
    const Entry& entry = found->second;
    return entry.listener ? entry.listener->arrived() : entry.arrivedBefore;
}

void DumpArrivalWatch::onDeviceAdded(std::shared_ptr<Pexa::AbstractDevice> device) {
    if (!device || device->typeInfo() == Pexa::type_id<TK46::TK46VirtualDevice>())
        return;
    auto* mixer = dynamic_cast<TK46::TK46AbstractDevice*>(device.get());
    if (!mixer)
        return;
    std::unique_ptr<Listener> stale;
    std::lock_guard<std::mutex> lock(m_lock);
    Entry& entry = m_entries[device.get()];
    // A new object at the address of a dead one starts afresh.
    const bool same = entry.device.lock() == device;
    const bool arrived = same && (entry.listener ? entry.listener->arrived() : entry.arrivedBefore);
    stale = std::move(entry.listener);
    entry.device = device;
    entry.arrivedBefore = arrived;
    entry.listener = std::make_unique<Listener>(mixer->parameterDB(), arrived);
    // The mixer object asks for its dump while it is being built, so the dump may have been
    // recalled before the registry told us of the object. Listening first and then looking
    // misses nothing: a recall still running holds the database lock that the read waits for.
    if (!arrived && mixer->parameterDB().getChunkData(kSceneChunk) != startScene())
        entry.listener->markArrived();
}

void DumpArrivalWatch::onDeviceRemoved(std::shared_ptr<Pexa::AbstractDevice> device) {
    std::unique_ptr<Listener> listener;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        for (auto it = m_entries.begin(); it != m_entries.end();) {
            if (it->second.device.expired()) {
                it = m_entries.erase(it);
                continue;
            }
            if (device && it->first == device.get() && it->second.listener) {
                it->second.arrivedBefore = it->second.listener->arrived();
                listener = std::move(it->second.listener);
            }
            ++it;
        }
    }
    // The caller still holds the device, so its database is alive here.
}

void DumpArrivalWatch::onRegistryDestroyed(Pexa::DeviceRegistry* registry) {
    if (registry != m_registry)
        return;
    // The registry releases its registrars and devices next; unregister from them first.
    m_registry = nullptr;
    releaseAll();
}
