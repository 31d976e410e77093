#include "mixer/impl/RQFirmwareUpdaterImpl_TK46.h"

#include "firmware/FirmwareUpdater.h"

using FIRMWAREUPDATE::FirmwareUpdater;
using FIRMWAREUPDATE::FirmwareUpdaterAPI;
using Status = FirmwareUpdaterAPI::FirmwareUpdaterStatus;

const QString RQFirmwareUpdaterImpl_TK46::kAlreadyUpdated = QStringLiteral("Already updated.");
const QString RQFirmwareUpdaterImpl_TK46::kReady = QStringLiteral("Ready.");
const QString RQFirmwareUpdaterImpl_TK46::kExecuting = QStringLiteral("Executing...");
const QString RQFirmwareUpdaterImpl_TK46::kRebooting = QStringLiteral("Rebooting...");
const QString RQFirmwareUpdaterImpl_TK46::kDamaged = QStringLiteral("Update data is damaged.");
const QString RQFirmwareUpdaterImpl_TK46::kNotRun =
    QStringLiteral("The update did not run: the TK46 came back with its current firmware.");

namespace {

struct AreaKeys {
    const char* area;
    const char* current;
    const char* target;
};
const AreaKeys kAreaKeys[] = {
    {"BOOT", "currentBootVersion", "targetBootVersion"},
    {"MAIN", "currentMainVersion", "targetMainVersion"},
    {"SOUNDPAD", "currentSoundPadVersion", "targetSoundPadVersion"},
};

int g_returnGraceMs = 10000;

bool updatable()
{
    FirmwareUpdater* updater = FirmwareUpdaterAPI::getInstance()->updater();
    return updater != nullptr && updater->isUpdatable();
}

// Whether the mixer's updater still waits for the user (not gone, no loader at work).
bool stillWaiting()
{
    FirmwareUpdater* updater = FirmwareUpdaterAPI::getInstance()->updater();
    return updater != nullptr && updater->state() == FIRMWAREUPDATE::WaitForAction;
}

} // namespace

RQFirmwareUpdaterImpl_TK46::RQFirmwareUpdaterImpl_TK46(const QString& deviceID)
    : RQFirmwareUpdaterAbstractImpl(deviceID)
{
    m_returnGuard.setSingleShot(true);
    m_returnGuard.setInterval(g_returnGraceMs);
    connect(&m_returnGuard, &QTimer::timeout, this, &RQFirmwareUpdaterImpl_TK46::judgeReturn);
    FirmwareUpdaterAPI* api = FirmwareUpdaterAPI::getInstance();
    m_progressConnection = connect(api, &FirmwareUpdaterAPI::progressChangedSignal, this,
                                   &RQFirmwareUpdaterImpl_TK46::slotProgressChanged, Qt::QueuedConnection);
    m_stateConnection = connect(api, &FirmwareUpdaterAPI::stateChangedSignal, this,
                                &RQFirmwareUpdaterImpl_TK46::slotStateChanged, Qt::QueuedConnection);
    if (api->state() == Status::UpdaterStatus_WaitForAction) rebuildVersions();
    m_updating = api->isUpdateRunning();
    if (m_updating) m_progress = api->progress();
    m_transferFinished = api->isTransferFinished();
    m_updateAvailable = updatable();
    if (!m_updating) {
        if (dataDamaged())
            m_status = kDamaged;
        else
            m_status = m_updateAvailable ? QString() : kAlreadyUpdated;
        emit updateVersionChanged();
        emit updateStatusMessageChanged();
    }
    emit updateAvailableChanged();
    emit updatingChanged();
    // The screens may ask for this object only after the mixer came back from an update and
    // the API reported it: act once on the state the API is in, after the screens have bound.
    // The API's marks keep a queued report of the same state from counting twice.
    QMetaObject::invokeMethod(
        this, [this] { slotStateChanged(FirmwareUpdaterAPI::getInstance()->state()); }, Qt::QueuedConnection);
}

RQFirmwareUpdaterImpl_TK46::~RQFirmwareUpdaterImpl_TK46()
{
    disconnect(m_progressConnection);
    disconnect(m_stateConnection);
}

bool RQFirmwareUpdaterImpl_TK46::dataDamaged()
{
    // An updater whose data did not load stays uninitialized and never offers an update.
    FirmwareUpdater* updater = FirmwareUpdaterAPI::getInstance()->updater();
    return updater != nullptr && updater->state() == FIRMWAREUPDATE::Uninitialized;
}

void RQFirmwareUpdaterImpl_TK46::slotProgressChanged(qreal progress)
{
    m_progress = progress;
    if (progress >= 1.0) m_transferFinished = true;
}

void RQFirmwareUpdaterImpl_TK46::slotStateChanged(Status state)
{
    FirmwareUpdaterAPI* api = FirmwareUpdaterAPI::getInstance();
    switch (state) {
    case Status::UpdaterStatus_WaitForAction:
        rebuildVersions();
        emit updateVersionChanged();
        // The API's mark is ahead of the signals still queued here: a transfer counts once
        // its last progress has come through, and only until another object reported it.
        // Nothing left to write after a whole transfer: it took. Only while the mixer still
        // waits: a report that reaches here after a loader has taken over (a busy loop) would
        // read the loader's own progress as the outcome; the loader's later reports decide.
        if (stillWaiting() && m_transferFinished && api->isTransferFinished() && !updatable())
            finish(RQFirmwareUpdaterEnums::UpdateSuccess);
        if (m_updating && api->isUpdateRunning()) {
            // Back during the update: a loader takes over at once, a normal firmware waits.
            setStatus(kExecuting);
            m_returnGuard.start();
        } else {
            setUpdating(false);
            refreshAvailability();
        }
        break;
    case Status::UpdaterStatus_WaitForUpdatingSector:
        m_returnGuard.stop();
        setUpdating(api->isUpdateRunning());
        // Also a transfer the loader resumed by itself after an outcome was told.
        if (m_updating && m_status != kExecuting) setStatus(kExecuting);
        break;
    case Status::UpdaterStatus_WaitForReboot:
        m_returnGuard.stop();
        setUpdating(api->isUpdateRunning());
        setStatus(kRebooting);
        break;
    case Status::UpdaterStatus_TimeoutError:
    case Status::UpdaterStatus_OtherErrors:
        if (m_updating || api->isUpdateRequested()) finish(RQFirmwareUpdaterEnums::UpdateFail);
        break;
    default:
        break;
    }
}

void RQFirmwareUpdaterImpl_TK46::judgeReturn()
{
    FirmwareUpdaterAPI* api = FirmwareUpdaterAPI::getInstance();
    // Gone again, or the loader has started: the next report decides.
    if (!m_updating || !stillWaiting()) return;
    if (!api->isUpdateRequested()) {
        // Another object has told the outcome already.
        setUpdating(false);
        refreshAvailability();
        return;
    }
    const bool transferred = m_transferFinished && api->isTransferFinished();
    if (!updatable()) {
        finish(RQFirmwareUpdaterEnums::UpdateSuccess);
        refreshAvailability();
        return;
    }
    if (transferred) {
        // The whole file went over, yet the firmware still reports the old version.
        finish(RQFirmwareUpdaterEnums::UpdateFail);
        refreshAvailability();
        return;
    }
    // The mixer never reached its loader (unplugged before it left, a loader that refused,
    // switched off and on): nothing was written. Said before the outcome so that the
    // screens show it with the failure.
    setStatus(kNotRun);
    finish(RQFirmwareUpdaterEnums::UpdateFail);
}

void RQFirmwareUpdaterImpl_TK46::setReturnGrace(int ms) { g_returnGraceMs = ms; }
int RQFirmwareUpdaterImpl_TK46::returnGrace() { return g_returnGraceMs; }

void RQFirmwareUpdaterImpl_TK46::finish(UpdateResult result)
{
    m_returnGuard.stop();
    FirmwareUpdaterAPI::getInstance()->clearUpdate();
    m_progress = 0.0;
    m_transferFinished = false;
    if (m_updating) {
        m_updating = false;
        emit updatingChanged();
    }
    emit updateFinished(result);
    // After a failure the mixer still runs the old firmware: the update stays on offer.
    if (result == RQFirmwareUpdaterEnums::UpdateFail) {
        const bool available = !dataDamaged() && updatable();
        if (available != m_updateAvailable) {
            m_updateAvailable = available;
            emit updateAvailableChanged();
        }
    }
}

void RQFirmwareUpdaterImpl_TK46::refreshAvailability()
{
    if (dataDamaged()) {
        m_updateAvailable = false;
        m_status = kDamaged;
    } else {
        m_updateAvailable = updatable();
        m_status = m_updateAvailable ? kReady : kAlreadyUpdated;
    }
    emit updateStatusMessageChanged();
    emit updateAvailableChanged();
}

void RQFirmwareUpdaterImpl_TK46::setStatus(const QString& status)
{
    m_status = status;
    emit updateStatusMessageChanged();
}

void RQFirmwareUpdaterImpl_TK46::setUpdating(bool updating)
{
    if (m_updating == updating) return;
    m_updating = updating;
    emit updatingChanged();
}

void RQFirmwareUpdaterImpl_TK46::rebuildVersions()
{
    FirmwareUpdater::Versions current, target;
    FirmwareUpdaterAPI::getInstance()->getVersions(current, target);
    for (const AreaKeys& keys : kAreaKeys) {
        auto c = current.find(keys.area);
        if (c == current.end()) continue;
        m_versions.insert(QLatin1String(keys.current), QString::fromStdString(c->second));
        auto t = target.find(keys.area);
        if (t != target.end()) m_versions.insert(QLatin1String(keys.target), QString::fromStdString(t->second));
    }
}

bool RQFirmwareUpdaterImpl_TK46::isAvailable() const { return !deviceID().isEmpty(); }
const QVariantMap& RQFirmwareUpdaterImpl_TK46::options() const { return m_options; }

void RQFirmwareUpdaterImpl_TK46::setOptions(const QVariantMap& options)
{
    if (options == m_options) return;
    m_options = options;
    emit optionsChanged();
}

const QVariantMap& RQFirmwareUpdaterImpl_TK46::updateVersion() const { return m_versions; }
void RQFirmwareUpdaterImpl_TK46::setUpdateVersion(const QVariantMap&) {}
const QVariantMap& RQFirmwareUpdaterImpl_TK46::availableVersions() const { return m_versions; }
bool RQFirmwareUpdaterImpl_TK46::isUpdateAvailable() const { return m_updateAvailable; }
bool RQFirmwareUpdaterImpl_TK46::isUpdating() const { return m_updating; }
double RQFirmwareUpdaterImpl_TK46::updatingProgress() const { return m_progress; }
int RQFirmwareUpdaterImpl_TK46::updateSize() const { return 0; }

void RQFirmwareUpdaterImpl_TK46::update()
{
    FirmwareUpdaterAPI* api = FirmwareUpdaterAPI::getInstance();
    FirmwareUpdater* updater = api->updater();
    if (updater == nullptr) {
        // Nothing to drive the mixer with: the update cannot even begin.
        emit updateFinished(RQFirmwareUpdaterEnums::UpdateFail);
        return;
    }
    if (dataDamaged() || !updater->isUpdatable()) {
        emit updateFinished(RQFirmwareUpdaterEnums::UpdateUnavailable);
        return;
    }
    setUpdating(true);
    api->setUpdateRequested(true);
    if (updater->startUpdating() != 0) {
        // Not waiting for the user, or nothing to write: report it rather than wait forever.
        finish(RQFirmwareUpdaterEnums::UpdateFail);
    }
}

void RQFirmwareUpdaterImpl_TK46::cancelUpdate() {}
const QString& RQFirmwareUpdaterImpl_TK46::updateStatusMessage() const { return m_status; }
