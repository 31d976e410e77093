#pragma once
// Stand-in for the process-wide QML API of the sound-pad synchroniser. With no synchroniser
// behind it, it answers as the real one does then. Delete this file (and its .cpp) when the
// real API lands.

#include <QJSValue>
#include <QObject>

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
