#pragma once
// Remembers which connected mixers have delivered their full state. Until the first dump of
// a just-connected mixer is recalled, its database holds start values, and saving those as
// the current scene at exit would overwrite the last good one.

#include "mixer/device/IDeviceRegistryObserver.h"

#include <map>
#include <memory>
#include <mutex>

namespace Pexa {
class AbstractDevice;
class DeviceRegistry;
}  // namespace Pexa

class DumpArrivalWatch : public Pexa::IDeviceRegistryObserver {
public:
    // The chunk a connected mixer's dump is recalled as.
    static constexpr const char* kDumpChunk = "Comm";
    // The chunk saved as the current scene.
    static constexpr const char* kSceneChunk = "CurScene";

    DumpArrivalWatch();
    ~DumpArrivalWatch();
    DumpArrivalWatch(const DumpArrivalWatch&) = delete;
    DumpArrivalWatch& operator=(const DumpArrivalWatch&) = delete;

    // Watches the devices added to registry from now on; call before any is added.
    void attach(Pexa::DeviceRegistry& registry);
    // Stops watching every device still alive; the registry's end does this too.
    void detach();

    // True for the virtual mixer (its state is the saved scene or the last mixer's image) and
    // for a connected mixer whose dump has been recalled; false for one still waiting. A dump
    // that came before the registry reported the object is recognised by a current scene
    // that differs from a new object's; a mixer whose scene is exactly that is not saved.
    bool hasState(const Pexa::AbstractDevice& device) const;

    void onDeviceAdded(std::shared_ptr<Pexa::AbstractDevice> device) override;
    void onDeviceRemoved(std::shared_ptr<Pexa::AbstractDevice> device) override;
    void onRegistryDestroyed(Pexa::DeviceRegistry* registry) override;

private:
    class Listener;
    struct Entry {
        Entry();
        ~Entry();
        Entry(Entry&&) noexcept;
        std::weak_ptr<Pexa::AbstractDevice> device;
        // Registered only while the device is in the registry, so that it never outlives the
        // database it listens to (the registry holds the device until then).
        std::unique_ptr<Listener> listener;
        // Whether a dump had arrived when the device last left the registry.
        bool arrivedBefore = false;
    };
    void releaseAll();

    Pexa::DeviceRegistry* m_registry = nullptr;
    mutable std::mutex m_lock;
    // Kept after a device leaves the registry: it may come back with the same database.
    std::map<const Pexa::AbstractDevice*, Entry> m_entries;
};
