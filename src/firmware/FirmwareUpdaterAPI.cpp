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
    emit progressChangedSignal(progress);
}

void FirmwareUpdaterAPI::onStateChanged(eUpdaterState state)
{
    // The screens act on these; the others are steps within them.
    if (state != Connected && state != WaitForAction && state != WaitForUpdatingSector && state != WaitForReboot)
        return;
    m_state.store(state);
    emit stateChangedSignal(static_cast<FirmwareUpdaterStatus>(state));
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
