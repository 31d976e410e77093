#pragma once
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <memory>

#include "framework/interfaces/RQSystemAbstractImpl.h"
#include "framework/interfaces/RQSystemEventID.h"
#include "framework/interfaces/RQSystemStatus.h"

// Framework-wide status and notifications. Every RQSystem shares one implementation, so an
// event sent through one reaches all of them.
class RQSystem : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(RQSystemStatus::Status status READ status NOTIFY statusChanged)

public:
    explicit RQSystem(QObject* parent = nullptr);
    ~RQSystem() override;

    RQSystemStatus::Status status() const;

    Q_INVOKABLE bool sendEvent(RQSystemEventID::ID eventID, const QVariantMap& options = QVariantMap());

signals:
    void databaseRefreshed(const QString& deviceID, const QVariantMap& options);
    void statusChanged();
    void eventReceived(RQSystemEventID::ID eventID, const QVariantMap& options);

private:
    std::shared_ptr<RQSystemAbstractImpl> m_impl;
};
