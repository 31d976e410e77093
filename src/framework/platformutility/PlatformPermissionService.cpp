/*
 * Picks the permission service callers get: a replacement installed through the atomic pointer
 * wins, otherwise a function-local static Linux service is built.
 */
#include "framework/platformutility/PlatformPermissionService.h"

#include "framework/platformutility/LinuxPermissionService.h"

#include <atomic>

namespace PermissionUtility {

namespace {

std::atomic<PlatformPermissionService*> g_replacement{nullptr};

}  // namespace

PlatformPermissionService& PlatformPermissionService::instance() {
    if (PlatformPermissionService* replacement = g_replacement.load(std::memory_order_acquire))
        return *replacement;
    // Initialised once, thread-safely, and destroyed at exit.
    static LinuxPermissionService platformService;
    return platformService;
}

void PlatformPermissionService::replaceInstanceForTesting(PlatformPermissionService* service) {
    // Pairs with the acquire load in instance(), so a thread that sees the pointer also sees the
    // service's prior initialisation.
    g_replacement.store(service, std::memory_order_release);
}

}  // namespace PermissionUtility
