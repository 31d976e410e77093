#pragma once
// Told of the firmware updater's progress and state; called on whichever thread changes them,
// with the updater's state lock held: an observer must not call back into the updater.
#include <cstdint>

namespace FIRMWAREUPDATE {

enum eUpdaterState : uint32_t {
    Uninitialized = 0,
    Initialized = 1,
    Finalized = 2,
    WaitForVersion = 3,
    Connected = 4,
    WaitForModelInfo = 5,
    WaitForAction = 6,
    WaitForUpdateModeTransition = 7,
    WaitForComplexMetaDataResponse = 8,
    WaitForMetaDataResponse = 9,
    WaitForUpdateAreaResponse = 10,
    WaitForUpdateDataResponse = 11,
    WaitForTargetAreaStatusResponse = 12,
    WaitForUpdatingSector = 13,
    WaitForVerifyChecksum = 14,
    WaitForReboot = 15,
    TimeoutError = 16,
    OtherErrors = 17,
};

class IFirmwareUpdaterObserver {
public:
    virtual ~IFirmwareUpdaterObserver() = default;
    virtual void onProgressChanged(double progress) = 0;
    virtual void onStateChanged(eUpdaterState state) = 0;
};

} // namespace FIRMWAREUPDATE
