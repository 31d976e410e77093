#pragma once
// The process-wide face of the firmware update for the screens: observes the updater that
// was initialized last, keeps the last progress and state it passed on and whether the user
// asked for an update, and re-emits progress and state as signals. It outlives every
// updater, so an update carries over the mixer's restarts, each with a new updater.
//
// Threads: the updater calls the observer operations on its threads; they store and emit
// only (receivers on the GUI thread get queued calls). Everything else: GUI thread.
#include "firmware/FirmwareUpdater.h"
#include "firmware/IFirmwareUpdaterObserver.h"

#include <QObject>

#include <atomic>

namespace FIRMWAREUPDATE {

class FirmwareUpdaterAPI : public QObject, public IFirmwareUpdaterObserver {
    Q_OBJECT
public:
    enum FirmwareUpdaterStatus {
        UpdaterStatus_Uninitialized = Uninitialized,
        UpdaterStatus_Initialized = Initialized,
        UpdaterStatus_Finalized = Finalized,
        UpdaterStatus_WaitForVersion = WaitForVersion,
        UpdaterStatus_Connected = Connected,
        UpdaterStatus_WaitForModelInfo = WaitForModelInfo,
        UpdaterStatus_WaitForAction = WaitForAction,
        UpdaterStatus_WaitForUpdateModeTransition = WaitForUpdateModeTransition,
        UpdaterStatus_WaitForComplexMetaDataResponse = WaitForComplexMetaDataResponse,
        UpdaterStatus_WaitForMetaDataResponse = WaitForMetaDataResponse,
        UpdaterStatus_WaitForUpdateAreaResponse = WaitForUpdateAreaResponse,
        UpdaterStatus_WaitForUpdateDataResponse = WaitForUpdateDataResponse,
        UpdaterStatus_WaitForTargetAreaStatusResponse = WaitForTargetAreaStatusResponse,
        UpdaterStatus_WaitForUpdatingSector = WaitForUpdatingSector,
        UpdaterStatus_WaitForVerifyChecksum = WaitForVerifyChecksum,
        UpdaterStatus_WaitForReboot = WaitForReboot,
        UpdaterStatus_TimeoutError = TimeoutError,
        UpdaterStatus_OtherErrors = OtherErrors,
    };
    Q_ENUM(FirmwareUpdaterStatus)

    static FirmwareUpdaterAPI* getInstance();

    void onProgressChanged(double progress) override;
    void onStateChanged(eUpdaterState state) override;

    // The observed updater's versions; both maps cleared without one.
    void getVersions(FirmwareUpdater::Versions& current, FirmwareUpdater::Versions& target) const;
    FirmwareUpdater* updater() const { return m_updater.load(); }
    double progress() const { return m_progress.load(); }
    FirmwareUpdaterStatus state() const { return static_cast<FirmwareUpdaterStatus>(m_state.load()); }
    // Set when the user starts an update; read by each new connection's updater to wait
    // longer for a mixer that is restarting. Cleared once the update's outcome is known.
    bool isUpdateRequested() const { return m_updateRequested.load(); }
    void setUpdateRequested(bool requested) { m_updateRequested.store(requested); }
    // A requested update whose transfer has reached its end; the mixer's next connection
    // tells whether it took.
    bool isTransferFinished() const { return m_transferFinished.load(); }
    // An update runs: asked for and not yet decided, or the followed updater is writing
    // (also when it resumed on its own with a mixer left in update mode).
    bool isUpdateRunning() const;
    // The outcome has been reported: the next connection starts afresh, progress included.
    Q_INVOKABLE void clearUpdate();

    // By the updater: follow it (leaving the one followed before), or stop following it.
    // An updater that is not the one followed leaves the API as it is.
    void attach(FirmwareUpdater* updater);
    void detach(FirmwareUpdater* updater);

signals:
    void progressChangedSignal(qreal progress);
    void stateChangedSignal(FIRMWAREUPDATE::FirmwareUpdaterAPI::FirmwareUpdaterStatus state);

private:
    FirmwareUpdaterAPI() = default;

    std::atomic<FirmwareUpdater*> m_updater{nullptr};
    std::atomic<double> m_progress{0.0};
    std::atomic<int> m_state{Uninitialized};
    std::atomic<bool> m_updateRequested{false};
    std::atomic<bool> m_transferFinished{false};
};

} // namespace FIRMWAREUPDATE
