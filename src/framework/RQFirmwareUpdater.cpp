/*
 * Puts a QML-facing object in front of an implementation that is shared by device id. Setting the
 * id fetches the implementation from the service and relays its signals one to one as the object's
 * own. While none is held, getters return neutral values, and setters and commands do nothing. No
 * update state is stored here apart from the id, so objects set to the same device show the same
 * progress.
 */
#include "framework/RQFirmwareUpdater.h"

#include "framework/RQImplBinding.h"
#include "framework/RQFirmwareUpdaterService.h"

RQFirmwareUpdater::RQFirmwareUpdater(QObject* parent) : RQFirmwareUpdaterEnums(parent) {}

RQFirmwareUpdater::~RQFirmwareUpdater() = default;

void RQFirmwareUpdater::setDeviceID(const QString& deviceID) {
    if (deviceID == m_deviceID)
        return;
    m_deviceID = deviceID;
    // Cuts the old implementation's connections before letting it go, so a late signal from the
    // previous device cannot reach this object. Releasing before acquiring does no harm here,
    // because the two ids differ and therefore use different cache entries.
    RQImplBinding::replace(this, m_impl, {});
    m_impl = RQFirmwareUpdaterService::instance().acquireImpl(m_deviceID);
    if (RQFirmwareUpdaterAbstractImpl* impl = m_impl.get()) {
        using I = RQFirmwareUpdaterAbstractImpl;
        using F = RQFirmwareUpdater;
        connect(impl, &I::availableChanged, this, &F::availableChanged);
        connect(impl, &I::optionsChanged, this, &F::optionsChanged);
        connect(impl, &I::updateStatusMessageChanged, this, &F::updateStatusMessageChanged);
        connect(impl, &I::updateVersionChanged, this, &F::updateVersionChanged);
        connect(impl, &I::availableVersionsChanged, this, &F::availableVersionsChanged);
        connect(impl, &I::updateAvailableChanged, this, &F::updateAvailableChanged);
        connect(impl, &I::updatingChanged, this, &F::updatingChanged);
        connect(impl, &I::updateStarted, this, &F::updateStarted);
        connect(impl, &I::updateFinished, this, &F::updateFinished);
        connect(impl, &I::updateProgressChanged, this, &F::updateProgressChanged);
        connect(impl, &I::updateSizeChanged, this, &F::updateSizeChanged);
    }
    // Emitted after the swap is complete, so handlers already read the new device's values, and
    // also when no implementation was found, so bindings fall back to the neutral ones.
    // updateStarted and updateFinished are left out because they report events, not state.
    emit deviceIDChanged();
    emit optionsChanged();
    emit updateStatusMessageChanged();
    emit updateVersionChanged();
    emit availableVersionsChanged();
    emit updateAvailableChanged();
    emit updatingChanged();
    emit availableChanged();
    emit updateProgressChanged();
    emit updateSizeChanged();
}

bool RQFirmwareUpdater::available() const {
    return m_impl ? m_impl->isAvailable() : false;
}

QVariantMap RQFirmwareUpdater::options() const {
    return m_impl ? m_impl->options() : QVariantMap();
}

void RQFirmwareUpdater::setOptions(const QVariantMap& options) {
    // Nothing is stored or signalled here: optionsChanged follows only if the implementation emits
    // it.
    if (m_impl)
        m_impl->setOptions(options);
}

QVariantMap RQFirmwareUpdater::updateVersion() const {
    return m_impl ? m_impl->updateVersion() : QVariantMap();
}

void RQFirmwareUpdater::setUpdateVersion(const QVariantMap& version) {
    if (m_impl)
        m_impl->setUpdateVersion(version);
}

QVariantMap RQFirmwareUpdater::availableVersions() const {
    return m_impl ? m_impl->availableVersions() : QVariantMap();
}

bool RQFirmwareUpdater::updateAvailable() const {
    return m_impl ? m_impl->isUpdateAvailable() : false;
}

bool RQFirmwareUpdater::updating() const {
    return m_impl ? m_impl->isUpdating() : false;
}

double RQFirmwareUpdater::updateProgress() const {
    // Negative without an implementation, which keeps that case apart from a progress of 0.
    return m_impl ? m_impl->updatingProgress() : -1.0;
}

double RQFirmwareUpdater::updateSize() const {
    return m_impl ? m_impl->updateSize() : -1.0;
}

QString RQFirmwareUpdater::updateStatusMessage() const {
    return m_impl ? m_impl->updateStatusMessage() : QString();
}

void RQFirmwareUpdater::update() {
    if (m_impl)
        m_impl->update();
}

void RQFirmwareUpdater::cancelUpdate() {
    if (m_impl)
        m_impl->cancelUpdate();
}
