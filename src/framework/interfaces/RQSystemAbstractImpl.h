#pragma once
#include <QObject>
#include <QString>
#include <QVariantMap>

#include "framework/interfaces/RQSystemEventID.h"
#include "framework/interfaces/RQSystemStatus.h"

// What stands behind every RQSystem: framework-wide status and notifications.
class RQSystemAbstractImpl : public QObject {
    Q_OBJECT
public:
    RQSystemAbstractImpl() = default;
    ~RQSystemAbstractImpl() override = default;

    // True when the event was taken.
    virtual bool sendEvent(RQSystemEventID::ID eventID, const QVariantMap& options) = 0;
    virtual RQSystemStatus::Status status() const = 0;

signals:
    // The whole parameter database of that device was replaced.
    void databaseRefreshed(const QString& deviceID, const QVariantMap& options = QVariantMap());
    void statusChanged();
    void eventReceived(RQSystemEventID::ID eventID, const QVariantMap& options = QVariantMap());

private:
    Q_DISABLE_COPY(RQSystemAbstractImpl)
};
