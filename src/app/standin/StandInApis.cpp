/*
 * Reports success for both edit-authority requests through StandIn::settle(), keeping no state
 * between them.
 */
#include "app/standin/StandInApis.h"

#include "app/standin/StandInModels.h"

namespace TK46 {
AudioSampleSynchronizerAPI* AudioSampleSynchronizerAPI::instance() {
    // Made on first use and static, so callers must not delete it.
    static AudioSampleSynchronizerAPI api;
    return &api;
}

void AudioSampleSynchronizerAPI::getEditAuthorityRequest(const QJSValue& callback) {
    StandIn::settle(this, callback, true);
}

void AudioSampleSynchronizerAPI::releaseEditAuthorityRequest(const QJSValue& callback) {
    StandIn::settle(this, callback, true);
}
}  // namespace TK46
