#pragma once
// The firmware update of a connected mixer as the screens see it: versions, whether an update
// is available, the status text, the progress and the outcome, taken from the process-wide
// updater API. The API outlives the mixer's restarts; so does what this object reports:
// a new object starts from the API's state.
//
// Threads: GUI thread only; the API's signals arrive queued, in the order it emitted them.
#include "firmware/FirmwareUpdaterAPI.h"
#include "framework/interfaces/RQFirmwareUpdaterAbstractImpl.h"

#include <QTimer>

class RQFirmwareUpdaterImpl_TK46 : public RQFirmwareUpdaterAbstractImpl {
    Q_OBJECT
public:
    explicit RQFirmwareUpdaterImpl_TK46(const QString& deviceID);
    ~RQFirmwareUpdaterImpl_TK46() override;

    bool isAvailable() const override;
    const QVariantMap& options() const override;
    void setOptions(const QVariantMap& options) override;
    const QVariantMap& updateVersion() const override;
    void setUpdateVersion(const QVariantMap& version) override;
    const QVariantMap& availableVersions() const override;
    bool isUpdateAvailable() const override;
    bool isUpdating() const override;
    double updatingProgress() const override;
    int updateSize() const override;
    void update() override;
    void cancelUpdate() override;
    const QString& updateStatusMessage() const override;

    static const QString kAlreadyUpdated;
    static const QString kReady;
    static const QString kExecuting;
    static const QString kRebooting;
    static const QString kDamaged;
    static const QString kNotRun;

    // How long a mixer back on the line during a requested update may wait for the user
    // before it counts as running its normal firmware: its loader announces update mode
    // right after its first answer, so only a mixer that never left (or was sent back)
    // waits. Taken by objects made afterwards; tests shorten it.
    static void setReturnGrace(int ms);
    static int returnGrace();

private:
    void slotProgressChanged(qreal progress);
    void slotStateChanged(FIRMWAREUPDATE::FirmwareUpdaterAPI::FirmwareUpdaterStatus state);
    void rebuildVersions();
    // Status and availability once the mixer waits for the user.
    void refreshAvailability();
    void setStatus(const QString& status);
    void setUpdating(bool updating);
    // Reports the outcome of the running update once; the next connection starts afresh.
    void finish(UpdateResult result);
    static bool dataDamaged();
    // The mixer came back during a requested update and still waits for START: the update
    // did not run (or, after a whole transfer, did not take).
    void judgeReturn();

    bool m_updating = false;
    bool m_updateAvailable = false;
    double m_progress = 0.0;
    bool m_transferFinished = false;
    QVariantMap m_options;
    QString m_status;
    QVariantMap m_versions;
    QMetaObject::Connection m_progressConnection;
    QMetaObject::Connection m_stateConnection;
    QTimer m_returnGuard;
};
