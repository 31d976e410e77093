#pragma once
#include <map>
#include <memory>
#include <utility>

// Shared building blocks of the implementation services. A cache entry is a weak reference:
// the facades own the implementation jointly, the cache only finds it again for the next
// facade of the same key. Entries are never removed; an expired one is refilled.
//
// GUI thread only: the caches have no lock.
namespace RQImplCache {

// Returns the live implementation of the entry, or asks make() for a new one and stores it.
// A null result is stored too, but never counts as live, so the factory is asked again on
// the next acquisition (a device registered later is then found).
template <class Impl, class Make>
std::shared_ptr<Impl> acquire(std::weak_ptr<Impl>& entry, Make&& make) {
    if (std::shared_ptr<Impl> live = entry.lock(); live)
        return live;
    // Deleted through the interface's virtual destructor when the last facade lets go.
    std::shared_ptr<Impl> fresh(static_cast<Impl*>(std::forward<Make>(make)()));
    entry = fresh;
    return fresh;
}

// One weak reference per key.
template <class Key, class Impl>
using Map = std::map<Key, std::weak_ptr<Impl>>;

// Device id first, then the identifier within that device.
template <class Key1, class Key2, class Impl>
using NestedMap = std::map<Key1, std::map<Key2, std::weak_ptr<Impl>>>;

}  // namespace RQImplCache
