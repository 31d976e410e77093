#pragma once
// Observer list shared by every subject of the native core.
//
// Holds non-owning pointers, notifies the most recently added observer first, and lets
// observers add or remove observers of the same list while they are being notified (with
// ObserversNoLock or std::recursive_mutex). A removal leaves a null slot so that indices
// stay valid during a walk; the outermost walk compacts the list afterwards.

#include "platform/RAssert.h"

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <vector>

// Lock kind for lists whose subject serialises add/remove/each with a lock of its own.
struct ObserversNoLock {
    void lock() noexcept {}
    void unlock() noexcept {}
};

template <typename T, typename Lock>
class Observers {
public:
    Observers() = default;
    Observers(const Observers&) = delete;
    Observers& operator=(const Observers&) = delete;

    void add(T* pObserver)
    {
        R_ASSERT(pObserver != nullptr, "Observers::add: pObserver != nullptr");
        std::lock_guard<Lock> guard(m_lock);
        const auto key = reinterpret_cast<std::intptr_t>(pObserver);
        R_ASSERT(m_ptrToIndex.find(key) == m_ptrToIndex.end(),
                 "Observers::add: pObserver has already been added.");
        m_ptrToIndex.emplace(key, m_pObservers.size());
        m_pObservers.push_back(pObserver);
    }

    void remove(T* pObserver)
    {
        R_ASSERT(pObserver != nullptr, "Observers::remove: pObserver != nullptr");
        std::lock_guard<Lock> guard(m_lock);
        const auto it = m_ptrToIndex.find(reinterpret_cast<std::intptr_t>(pObserver));
        R_ASSERT(it != m_ptrToIndex.end(), "Observers::remove: pObserver to remove has not been added.");
        const std::size_t index = it->second;
        m_ptrToIndex.erase(it);
        R_ASSERT(index < m_pObservers.size(), "Observers::remove: index < m_pObservers.size()");
        // Only null the slot: other indices must stay valid for a walk in progress.
        m_pObservers[index] = nullptr;
        m_compactPending = true;
    }

    // Calls (observer->*method)(args...) on every observer, last added first. Observers added
    // during the walk are first called by the next walk; one removed before it is reached is
    // skipped. Allocates nothing.
    template <typename Method, typename... Args>
    void each(Method method, Args&&... args)
    {
        std::lock_guard<Lock> guard(m_lock);
        const bool outermost = !m_iterating;
        m_iterating = true;
        IterationGuard restore{m_iterating, outermost};

        const std::size_t n = m_pObservers.size();
        for (std::size_t i = n; i-- > 0;) {
            // Read the slot anew: an add() in a call may have moved the storage.
            T* observer = m_pObservers[i];
            if (observer != nullptr) {
                (observer->*method)(args...);
            }
        }

        if (outermost) {
            m_iterating = false;
            if (m_compactPending) {
                m_compactPending = false;
                compact();
            }
        }
    }

private:
    // Clears the walk flag even when an observer's call throws, so the list stays usable.
    struct IterationGuard {
        bool& iterating;
        bool outermost;
        ~IterationGuard()
        {
            if (outermost) {
                iterating = false;
            }
        }
    };

    void compact()
    {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < m_pObservers.size(); ++i) {
            T* observer = m_pObservers[i];
            if (observer == nullptr) {
                continue;
            }
            if (kept != i) {
                m_pObservers[kept] = observer;
                // The entry exists already; rewriting it allocates nothing.
                auto it = m_ptrToIndex.find(reinterpret_cast<std::intptr_t>(observer));
                if (it != m_ptrToIndex.end()) {
                    it->second = kept;
                }
            }
            ++kept;
        }
        m_pObservers.resize(kept);
        R_ASSERT(m_pObservers.size() == m_ptrToIndex.size(),
                 "Observers::each: m_pObservers.size() == m_ptrToIndex.size()");
    }

protected:
    // Protected so that tests can break the invariants and see the checks fire.
    std::vector<T*> m_pObservers;
    std::unordered_map<std::intptr_t, std::size_t> m_ptrToIndex;
    bool m_compactPending = false;
    bool m_iterating = false;
    Lock m_lock;
};
