#include "firmware/FirmwareUpdaterAPI.h"

namespace FIRMWAREUPDATE {

FirmwareUpdaterAPI* FirmwareUpdaterAPI::getInstance()
{
    static FirmwareUpdaterAPI api;
    return &api;
}

void FirmwareUpdaterAPI::onProgressChanged(double progress)
{
    m_progress.store(progress);
    if (progress >= 1.0) m_transferFinished.store(true);
    emit progressChangedSignal(progress);
}

void FirmwareUpdaterAPI::onStateChanged(eUpdaterState state)
{
    // A transfer the updater started by itself (a mixer left in update mode) is an update
    // like one the user started: the mixer's next connections wait for it as long, and its
    // outcome is reported.
    if (state >= WaitForMetaDataResponse && state <= WaitForVerifyChecksum) m_updateRequested.store(true);
    // The screens act on these; the others are steps within them. The error states end a
    // running update as failed.
    if (state != Connected && state != WaitForAction && state != WaitForUpdatingSector && state != WaitForReboot
        && state != TimeoutError && state != OtherErrors)
        return;
    m_state.store(state);
    emit stateChangedSignal(static_cast<FirmwareUpdaterStatus>(state));
}

bool FirmwareUpdaterAPI::isUpdateRunning() const
{
    if (m_updateRequested.load()) return true;
    FirmwareUpdater* u = m_updater.load();
    if (u == nullptr) return false;
    const eUpdaterState s = u->state();
    return s >= WaitForMetaDataResponse && s <= WaitForReboot;
}

void FirmwareUpdaterAPI::clearUpdate()
{
    m_updateRequested.store(false);
    m_transferFinished.store(false);
    // A later update starts from nothing, not from where this one ended.
    m_progress.store(0.0);
}

void FirmwareUpdaterAPI::getVersions(FirmwareUpdater::Versions& current, FirmwareUpdater::Versions& target) const
{
    if (FirmwareUpdater* u = m_updater.load()) {
        u->getVersions(current, target);
        return;
    }
    current.clear();
    target.clear();
}

void FirmwareUpdaterAPI::attach(FirmwareUpdater* updater)
{
    FirmwareUpdater* previous = m_updater.exchange(nullptr);
    if (previous != nullptr && previous != updater) previous->unregisterObserver(this);
    if (updater != nullptr) {
        updater->registerObserver(this);
        m_updater.store(updater);
    }
}

void FirmwareUpdaterAPI::detach(FirmwareUpdater* updater)
{
    FirmwareUpdater* expected = updater;
    if (updater != nullptr && m_updater.compare_exchange_strong(expected, nullptr))
        updater->unregisterObserver(this);
}

} // namespace FIRMWAREUPDATE
