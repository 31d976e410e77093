#pragma once
// Saves the current scene a short while after the user changed it, so that a crash, a kill
// or a logout loses at most the last few seconds of work. Every mixer in the registry is
// listened to; a change arms a single-shot timer that runs the save once changes have paused
// for the quiet interval, or once the longest delay since the first unsaved change has
// passed while they keep coming. Nothing runs while nothing changes. GUI thread, except the
// parameter notifications, which come from the writers' threads.

#include "mixer/device/IDeviceRegistryObserver.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace Pexa {
class DeviceRegistry;
}

class CurrentSceneAutosave : public QObject, private Pexa::IDeviceRegistryObserver {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kQuiet{2000};
    static constexpr std::chrono::milliseconds kLongest{10000};

    explicit CurrentSceneAutosave(std::function<void()> save, std::chrono::milliseconds quiet = kQuiet,
                                  std::chrono::milliseconds longest = kLongest, QObject* parent = nullptr);
    ~CurrentSceneAutosave() override;

    // Listens to the mixers registered now and to those added later, until detach or the
    // registry's end.
    void attach(Pexa::DeviceRegistry& registry);
    void detach();

    // A change of the current scene (any thread).
    void noteChange();
    // Whether a save is waiting for its timer.
    bool pending() const { return m_timer.isActive(); }

signals:
    void saved();

private:
    class Listener;
    void onDeviceAdded(std::shared_ptr<Pexa::AbstractDevice> device) override;
    void onDeviceRemoved(std::shared_ptr<Pexa::AbstractDevice> device) override;
    void onRegistryDestroyed(Pexa::DeviceRegistry* registry) override;
    void listenTo(const std::shared_ptr<Pexa::AbstractDevice>& device);
    void releaseListeners();
    void arm();
    void runSave();

    std::function<void()> m_save;
    const std::chrono::milliseconds m_quiet;
    const std::chrono::milliseconds m_longest;
    QTimer m_timer;
    // Since the first change that is not saved yet.
    QElapsedTimer m_unsavedSince;
    // A notification is on its way to the GUI thread; later changes ride on it.
    std::atomic<bool> m_posted{false};

    std::mutex m_lock;
    Pexa::DeviceRegistry* m_registry = nullptr;
    std::map<const Pexa::AbstractDevice*, std::unique_ptr<Listener>> m_listeners;
};
