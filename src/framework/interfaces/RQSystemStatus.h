/*
 * Registers one status enum with Qt's meta-object system; real states run from 0 to 3, and -1
 * marks an invalid one.
 */
#pragma once
#include <QObject>

// Holder of the framework-wide status values.
class RQSystemStatus : public QObject {
    Q_OBJECT
public:
    enum Status {
        InvalidStatus = -1,
        Initializing = 0,
        NormalMode = 1,
        DemoMode = 2,
        FirmwareUpdateMode = 3,
        NumberOfStatus = 4
    };
    Q_ENUM(Status)

    explicit RQSystemStatus(QObject* parent = nullptr) : QObject(parent) {}
};
