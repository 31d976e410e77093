#pragma once
#include "framework/platformutility/PlatformPermissionService.h"

namespace PermissionUtility {

// Linux desktops have no per-application microphone gate: access is always there, asking
// never blocks, and there is no settings page to open.
class LinuxPermissionService : public PlatformPermissionService {
public:
    bool isAudioAuthorized() override { return true; }
    bool requestAudioAccess() override { return true; }
    void openMicrophoneSettings() override {}
};

}  // namespace PermissionUtility
