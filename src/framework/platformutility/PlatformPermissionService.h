#pragma once

namespace PermissionUtility {

// The operating system's gate for microphone access. One instance per process, reached through
// instance(); any thread.
class PlatformPermissionService {
public:
    virtual ~PlatformPermissionService() = default;

    virtual bool isAudioAuthorized() = 0;
    // May ask the user; answers whether access is granted.
    virtual bool requestAudioAccess() = 0;
    virtual void openMicrophoneSettings() = 0;

    // The platform's service, made on first use (concurrent first calls make one).
    static PlatformPermissionService& instance();

    // Tests put their own service in place (nullptr restores the platform's); the caller keeps
    // it alive while it is in place.
    static void replaceInstanceForTesting(PlatformPermissionService* service);
};

}  // namespace PermissionUtility
