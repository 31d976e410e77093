/*
 * Keeps the registry pointer in one atomic, so set and get may run on different threads.
 */
#include "mixer/impl/ImplRegistry.h"

#include <atomic>

namespace {
std::atomic<Pexa::DeviceRegistry*> g_registry{nullptr};
}

void ImplRegistry::set(Pexa::DeviceRegistry* registry)
{
    g_registry.store(registry);
}

Pexa::DeviceRegistry* ImplRegistry::get()
{
    return g_registry.load();
}
