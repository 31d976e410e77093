/*
 * Forwards the permission calls to PlatformPermissionService, asking for the instance on every
 * call, so an accessor holds no permission state and can be created or destroyed freely.
 */
#include "framework/platformutility/PermissionAccessor.h"

#include "framework/platformutility/PlatformPermissionService.h"

namespace PermissionUtility {

bool PermissionAccessor::isAudioAuthorized() const {
    return PlatformPermissionService::instance().isAudioAuthorized();
}

bool PermissionAccessor::requestAudioAccess() const {
    return PlatformPermissionService::instance().requestAudioAccess();
}

void PermissionAccessor::openMicrophoneSettings() const {
    PlatformPermissionService::instance().openMicrophoneSettings();
}

}  // namespace PermissionUtility
