/*
 * Passes an already known result through JSBridge, so no work has to be started for it.
 */
#include "app/standin/StandInModels.h"

#include "data/models/JSBridge.h"

namespace StandIn {
void settle(QObject* context, const QJSValue& callback, bool result) {
    JSBridge::bindCallback(context, JSBridge::ready(result), callback);
}
}  // namespace StandIn
