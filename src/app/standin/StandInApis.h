#pragma once
// Stand-ins for the two process-wide QML APIs of the sound-pad synchroniser and the firmware
// updater. With no synchroniser or updater behind them they answer as the real ones do then.
// Delete this file (and its .cpp) when the real APIs land.

#include <QJSValue>
#include <QObject>

namespace FIRMWAREUPDATE {
class FirmwareUpdaterAPI : public QObject {
    Q_OBJECT
public:
    static FirmwareUpdaterAPI* instance();

signals:
    void progressChangedSignal(qreal progress);
};
}  // namespace FIRMWAREUPDATE

namespace TK46 {
class AudioSampleSynchronizerAPI : public QObject {
    Q_OBJECT
public:
    static AudioSampleSynchronizerAPI* instance();

    // Without a connected mixer there is no authority to get or give up: (null, true).
    Q_INVOKABLE void getEditAuthorityRequest(const QJSValue& callback = QJSValue());
    Q_INVOKABLE void releaseEditAuthorityRequest(const QJSValue& callback = QJSValue());
};
}  // namespace TK46
