#pragma once
#include <QObject>

// Holder of the device event identifiers; QML writes RQDeviceEventID.InvalidID.
class RQDeviceEventID : public QObject {
    Q_OBJECT
public:
    enum ID { InvalidID = 0, NumberOfIDs = 1 };
    Q_ENUM(ID)

    explicit RQDeviceEventID(QObject* parent = nullptr) : QObject(parent) {}
};
