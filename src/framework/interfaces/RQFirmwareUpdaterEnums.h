#pragma once
#include <QObject>

// Outcome of a started firmware update; base of RQFirmwareUpdater.
class RQFirmwareUpdaterEnums : public QObject {
    Q_OBJECT
public:
    enum UpdateResult {
        InvalidUpdateResult = -1,
        UpdateSuccess = 0,
        UpdateFail = 1,
        UpdateUnavailable = 2,
        NumberOfUpdateResults = 3
    };
    Q_ENUM(UpdateResult)

protected:
    explicit RQFirmwareUpdaterEnums(QObject* parent = nullptr) : QObject(parent) {}
};
