#pragma once
// What the remaining stand-in APIs share until the real ones land.

#include <QJSValue>
#include <QObject>

namespace StandIn {
// Calls an error-first callback with (null, result) through the script callback bridge, as
// the real asynchronous calls do on completion; a missing callback is allowed.
void settle(QObject* context, const QJSValue& callback, bool result);
}  // namespace StandIn
