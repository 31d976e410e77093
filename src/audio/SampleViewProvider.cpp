/*
 * Chooses the decoder from the clip's format before making the view, so no view made here lacks
 * one; failing to allocate the view object also gives null.
 */
#include "audio/SampleViewProvider.h"

#include "audio/AudioClip.h"
#include "audio/SampleView.h"

#include <new>

namespace AudioKit {

SampleView* SampleViewProvider::fromClip(AudioClip* clip) const {
    if (!clip)
        return nullptr;
    const auto decoder = SampleDecoding::getPreferredSampleDecoder(clip->rawDataFormat());
    if (!decoder)
        return nullptr;
    return new (std::nothrow) SampleView(*clip, decoder);
}

}  // namespace AudioKit
