#pragma once

namespace TK46 {

// Told the outcome of the sound pads' edit-authority exchanges. Called on the synchroniser's
// worker thread after an exchange, or on the caller's thread for a request answered at once.
class IAudioSampleSynchronizerObserver {
public:
    virtual ~IAudioSampleSynchronizerObserver() = default;
    virtual void onGetEditAuthorityResponse(bool success) = 0;
    virtual void onReleaseEditAuthorityResponse(bool success) = 0;
    // The mixer went away while the computer held the edit authority: it is gone with it.
    virtual void onEditAuthorityLost() {}
};

} // namespace TK46
