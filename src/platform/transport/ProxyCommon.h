#pragma once
// Pieces shared by the USB bulk proxies: their observer lists and their QueryInterface answer.

#include "platform/transport/UsbBulkProxy.h"

#include <algorithm>
#include <vector>

namespace USBBULK {

// The proxies are callbacks, not shareable objects: no interface is handed out.
inline int32_t refuseInterface(void** result)
{
    if (result) {
        *result = nullptr;
    }
    return kResultNoInterface;
}

// Observer lists: the caller holds the proxy's lock; a null observer or a proxy that is not
// open is refused with kResultFailed.

// Adds the observer unless it is listed already.
template <typename T>
int32_t addProxyObserver(std::vector<T*>& observers, T* observer, bool open)
{
    if (!observer || !open) {
        return kResultFailed;
    }
    if (std::find(observers.begin(), observers.end(), observer) == observers.end()) {
        observers.push_back(observer);
    }
    return 0;
}

// Removes the observer; one that is not listed is no failure.
template <typename T>
int32_t removeProxyObserver(std::vector<T*>& observers, T* observer, bool open)
{
    if (!observer || !open) {
        return kResultFailed;
    }
    auto it = std::find(observers.begin(), observers.end(), observer);
    if (it != observers.end()) {
        observers.erase(it);
    }
    return 0;
}

} // namespace USBBULK
