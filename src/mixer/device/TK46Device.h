#pragma once
// The connected mixer: the common part plus everything that talks to the hardware (the
// session, the parameter synchroniser, the meter updater, the sample synchroniser, the firmware
// updater), the keep-alive, the firmware
// version requests and the mixer's presence as the discovery reports it. Created, changed
// and destroyed on the GUI thread; what arrives on other threads is posted there.

#include "audio/AudioSampleSynchronizer.h"
#include "mixer/device/ITK46DeviceObserver.h"
#include "mixer/device/MeterDataUpdater.h"
#include "mixer/device/ParameterSynchronizer.h"
#include "mixer/device/TK46AbstractDevice.h"
#include "platform/BasicTimer.h"
#include "platform/Observers.h"
#include "platform/transport/IDeviceDiscoveryObserver.h"
#include "platform/transport/ISessionObserver.h"
#include "platform/transport/UsbBulkLibDeviceInfo.h"

#include <Qt>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

class QGuiApplication;
class QObject;

namespace FIRMWAREUPDATE {
class FirmwareUpdater;
} // namespace FIRMWAREUPDATE

namespace PexaUsbBulkLib {
class BulkLibDeviceDiscovery;
class UsbBulkLibSession;
} // namespace PexaUsbBulkLib

namespace TK46 {

class TK46Device : public TK46AbstractDevice,
                   public Pexa::IDeviceDiscoveryObserver,
                   public Pexa::Communication::ISessionObserver {
public:
    using Versions = std::unordered_map<std::string, std::string>;
    using ObserverList = Observers<ITK46DeviceObserver, std::recursive_mutex>;

    static constexpr std::chrono::milliseconds kKeepAlivePeriod{1000};
    static constexpr int kVersionRetryMs = 1000;
    static constexpr int kResumeDumpDelayMs = 500;

    // GUI thread, with an application object: both are asserted.
    TK46Device(std::string const& id, PexaUsbBulkLib::UsbBulkLibDeviceInfo const& info,
               SoundPadIO::SoundDataList* soundData, PexaUsbBulkLib::BulkLibDeviceDiscovery* discovery,
               QGuiApplication* application);
    ~TK46Device() override;

    // Process-wide timings of the sample synchronisers made from now on; tests shorten them.
    static void setSampleSyncTimings(SampleSyncTimings const& timings);
    static SampleSyncTimings sampleSyncTimings();

    DeviceState state() const { return m_state.load(); }
    // GUI thread: stores the state and tells the observers, unless it is the current one.
    void setState(DeviceState const& state);
    // GUI thread: takes session (null allowed) and moves every part of the object over to it.
    void changeSession(PexaUsbBulkLib::UsbBulkLibSession* session);
    // GUI thread: asks for the firmware versions every second until a response has arrived.
    void requestGetFirmwareVersion();
    void onApplicationStateChanged(Qt::ApplicationState state);

    // GUI thread: the mixer came back (a lost object reconnects with a new session) or went
    // (a connected object becomes lost). Each is a no-op in the other state, so the registrar
    // and this object's own discovery reports may both tell it.
    void markFound(PexaUsbBulkLib::UsbBulkLibDeviceInfo const& info);
    void markLost();
    // Whether the mixer's dump has been recalled since the current session was attached.
    bool dumpRecalled() const { return m_synchronizer.dumpRecalled(); }

    // Discovery thread: they only post.
    void onFound(Pexa::Communication::InterfaceType type, Pexa::Communication::AbstractDeviceInfo const& info) override;
    void onLost(Pexa::Communication::InterfaceType type, Pexa::Communication::AbstractDeviceInfo const& info) override;
    // Session worker thread.
    int32_t onReceived(Pexa::Communication::AbstractMessage const& message) override;

    // Whether the database holds the mixer's state: a dump from it has been recalled (and the
    // host's edits since), now or during an earlier connection. Until then it holds start
    // values that are nobody's scene.
    bool hasMixerImage() const { return m_synchronizer.holdsMixerImage(); }

    ObserverList& observers() { return m_observers; }
    // Null until the first turn of the GUI loop after construction, or when it could not be made.
    AudioSampleSynchronizer* sampleSynchronizer() const { return m_sampleSynchronizer.get(); }
    // The versions of the last firmware version response, read under their lock.
    Versions firmwareVersions() const;
    // Runs f(versions) under the versions lock.
    template <class F>
    void withFirmwareVersions(F&& f) const
    {
        std::lock_guard<std::mutex> lock(m_versionsLock);
        f(m_firmwareVersions);
    }

private:
    static std::unique_ptr<PexaUsbBulkLib::UsbBulkLibSession>
    makeSession(PexaUsbBulkLib::UsbBulkLibDeviceInfo const& info);
    // GUI thread, once: makes the sample synchroniser and the firmware updater and attaches
    // them to the current session.
    void startHelpers(SoundPadIO::SoundDataList* soundData);
    void sendKeepAlive();
    void requestFirmwareVersion(uint32_t chain);
    bool onGuiThread() const;

    PexaUsbBulkLib::BulkLibDeviceDiscovery* const m_discovery;
    std::atomic<DeviceState> m_state{Connected};
    bool m_suspended = false;
    bool m_helpersStarted = false; // GUI thread
    ObserverList m_observers;
    std::unique_ptr<AudioSampleSynchronizer> m_sampleSynchronizer;
    std::unique_ptr<FIRMWAREUPDATE::FirmwareUpdater> m_firmwareUpdater;
    std::unique_ptr<PexaUsbBulkLib::UsbBulkLibSession> m_session;
    std::mutex m_sessionLock;
    MeterDataUpdater m_meterUpdater;
    ParameterSynchronizer m_synchronizer;
    uint32_t m_versionChain = 0; // GUI thread
    Versions m_firmwareVersions;
    mutable std::mutex m_versionsLock;
    Pexa::BasicTimer<> m_timer;
    std::unique_ptr<QObject> m_context;
};

} // namespace TK46
