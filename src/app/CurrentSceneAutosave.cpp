/*
 * Turns parameter changes from any thread into one delayed save on the GUI thread. A listener per
 * mixer calls noteChange, which queues arm; arm sets the timer, and its timeout runs the save and
 * emits saved. m_lock guards the registry pointer and the listener map, which registry callbacks
 * also use, while the timer and the unsaved clock are left to the GUI thread.
 */
#include "app/CurrentSceneAutosave.h"

#include "mixer/device/DeviceRegistry.h"
#include "mixer/device/IParameterDBObserver.h"
#include "mixer/device/TK46AbstractDevice.h"

#include <algorithm>
#include <utility>
#include <vector>

// Hears every parameter change of one mixer's database, on the writer's thread with the
// database locked: it only passes the news on.
class CurrentSceneAutosave::Listener : public Pexa::IParameterDBObserver {
public:
    Listener(CurrentSceneAutosave& owner, TK46::TK46ParameterDB& db) : m_owner(owner), m_db(db) {
        m_db.addObserver(this);
    }
    ~Listener() override { m_db.removeObserver(this); }

    void onParameterChanged(Pexa::ParameterKey const&, RVariant const&, void*) override { m_owner.noteChange(); }

private:
    CurrentSceneAutosave& m_owner;
    // Must outlive this listener, whose destructor unregisters from it.
    TK46::TK46ParameterDB& m_db;
};

CurrentSceneAutosave::CurrentSceneAutosave(std::function<void()> save, std::chrono::milliseconds quiet,
                                           std::chrono::milliseconds longest, QObject* parent)
    : QObject(parent), m_save(std::move(save)), m_quiet(quiet), m_longest(longest) {
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &CurrentSceneAutosave::runSave);
}

CurrentSceneAutosave::~CurrentSceneAutosave() {
    detach();
}

void CurrentSceneAutosave::attach(Pexa::DeviceRegistry& registry) {
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_registry = &registry;
    }
    // Observing starts before the walk below, so a mixer added in between is not missed.
    registry.observers().add(this);
    // Those registered before now; one reported meanwhile as well is listened to once.
    for (const std::string& id : registry.ids())
        listenTo(registry.find(id));
}

void CurrentSceneAutosave::detach() {
    Pexa::DeviceRegistry* registry = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // Taking the pointer out makes a second detach, or one after the registry's end, skip the
        // registry.
        std::swap(registry, m_registry);
    }
    if (registry)
        registry->observers().remove(this);
    releaseListeners();
    // A save still waiting for the timer is dropped here, not run.
    m_timer.stop();
    m_unsavedSince.invalidate();
}

void CurrentSceneAutosave::noteChange() {
    if (m_posted.exchange(true))
        return;
    QMetaObject::invokeMethod(this, &CurrentSceneAutosave::arm, Qt::QueuedConnection);
}

void CurrentSceneAutosave::arm() {
    // Cleared first, so a change from here on queues another arm.
    m_posted.store(false);
    if (!m_unsavedSince.isValid())
        m_unsavedSince.start();
    const qint64 left = qint64(m_longest.count()) - m_unsavedSince.elapsed();
    // With the defaults, a change 3000 ms after the first unsaved one has 7000 left and waits the
    // full 2000; at 9000 it waits 1000, and past 10000 it waits 0.
    m_timer.start(int(std::clamp<qint64>(left, 0, qint64(m_quiet.count()))));
}

void CurrentSceneAutosave::runSave() {
    // A change noted during the save is queued, so its arm starts a new period and another save
    // follows.
    m_unsavedSince.invalidate();
    m_save();
    emit saved();
}

void CurrentSceneAutosave::listenTo(const std::shared_ptr<Pexa::AbstractDevice>& device) {
    auto* mixer = dynamic_cast<TK46::TK46AbstractDevice*>(device.get());
    if (!mixer)
        return;
    std::lock_guard<std::mutex> lock(m_lock);
    // Detached meanwhile: a listener added now would miss the release.
    if (!m_registry)
        return;
    std::unique_ptr<Listener>& listener = m_listeners[device.get()];
    if (!listener)
        listener = std::make_unique<Listener>(*this, mixer->parameterDB());
}

void CurrentSceneAutosave::releaseListeners() {
    std::map<const Pexa::AbstractDevice*, std::unique_ptr<Listener>> listeners;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        listeners.swap(m_listeners);
    }
    // Outside our lock: each listener takes its database's observer lock on the way out.
    listeners.clear();
}

void CurrentSceneAutosave::onDeviceAdded(std::shared_ptr<Pexa::AbstractDevice> device) {
    listenTo(device);
}

void CurrentSceneAutosave::onDeviceRemoved(std::shared_ptr<Pexa::AbstractDevice> device) {
    // Declared outside the locked block so that it is destroyed after m_lock is released.
    std::unique_ptr<Listener> listener;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        const auto found = m_listeners.find(device.get());
        if (found == m_listeners.end())
            return;
        listener = std::move(found->second);
        m_listeners.erase(found);
    }
    // The caller still holds the device, so its database is alive here.
}

void CurrentSceneAutosave::onRegistryDestroyed(Pexa::DeviceRegistry* registry) {
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (registry != m_registry)
            return;
        m_registry = nullptr;
    }
    // The registry releases its devices next.
    releaseListeners();
}
