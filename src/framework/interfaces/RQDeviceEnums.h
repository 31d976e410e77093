#pragma once
#include <QObject>

// Connection status of a device; base of RQDevice.
class RQDeviceEnums : public QObject {
    Q_OBJECT
public:
    enum DeviceStatus {
        InvalidDeviceStatus = -1,
        Lost = 0,
        Found = 1,
        Connecting = 2,
        Connected = 3,
        NumberOfDeviceStatus = 4
    };
    Q_ENUM(DeviceStatus)

protected:
    explicit RQDeviceEnums(QObject* parent = nullptr) : QObject(parent) {}
};
