#pragma once
#include <QObject>

namespace PermissionUtility {

// The microphone permission for documents; every call goes to the process's service.
class PermissionAccessor : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    Q_INVOKABLE bool isAudioAuthorized() const;
    Q_INVOKABLE bool requestAudioAccess() const;
    Q_INVOKABLE void openMicrophoneSettings() const;
};

}  // namespace PermissionUtility
