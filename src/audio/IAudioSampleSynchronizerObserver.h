#pragma once

#include <string>

namespace TK46 {

// Why a pad is not in step with the mixer, or what was done to keep a sound.
enum class PadNotice {
    WrongFormat,     // the store's sound is not 48 kHz mono 16-bit: never sent
    TooLong,         // the store's sound is longer than a pad holds: never sent
    DownloadTooLong, // the mixer's sound is longer than a pad holds: not fetched
    DownloadFailed,  // the mixer's sound could not be fetched, after every try
    UploadFailed,    // the mixer did not take the sound, after every try
    KeptAside,       // the mixer's newer sound replaced one changed here; detail names the copy kept
};

// Told the outcome of the sound pads' edit-authority exchanges. Called on the synchroniser's
// worker thread after an exchange, or on the caller's thread for a request answered at once.
class IAudioSampleSynchronizerObserver {
public:
    virtual ~IAudioSampleSynchronizerObserver() = default;
    virtual void onGetEditAuthorityResponse(bool success) = 0;
    virtual void onReleaseEditAuthorityResponse(bool success) = 0;
    // The mixer went away while the computer held the edit authority: it is gone with it.
    virtual void onEditAuthorityLost() {}
    // On the synchroniser's worker thread, with no lock of the synchroniser held.
    virtual void onPadNotice(int /*pad*/, PadNotice /*notice*/, std::string const& /*detail*/) {}
};

} // namespace TK46
