#pragma once
// Stand-in for the sound-pad-file model the application owns and QML reaches. It has the
// constructor the application calls and holds nothing. Delete this file (and its .cpp) when
// the real model lands.

#include <QJSValue>
#include <QObject>

// Sound-pad files in a folder; the screens create their own.
class SoundPadFileDataList : public QObject {
    Q_OBJECT
public:
    explicit SoundPadFileDataList(QObject* parent = nullptr);
};

namespace StandIn {
// Calls an error-first callback with (null, result) through the script callback bridge, as
// the real asynchronous calls do on completion; a missing callback is allowed.
void settle(QObject* context, const QJSValue& callback, bool result);
}  // namespace StandIn
