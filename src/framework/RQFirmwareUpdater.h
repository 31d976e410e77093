/*
 * Gives QML bindable properties for a firmware update, plus calls to start and cancel it. The
 * device id has to be set first, since it attaches the shared implementation from which the other
 * properties are read. Change signals are relayed from that implementation and also emitted when
 * the id changes, so bindings need no polling. updateStarted and updateFinished come from the
 * implementation alone.
 */
#pragma once
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <memory>

#include "framework/interfaces/RQFirmwareUpdaterAbstractImpl.h"
#include "framework/interfaces/RQFirmwareUpdaterEnums.h"

// The firmware update of one device as the update window sees it.
class RQFirmwareUpdater : public RQFirmwareUpdaterEnums {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString deviceID READ deviceID WRITE setDeviceID NOTIFY deviceIDChanged)
    Q_PROPERTY(bool available READ available NOTIFY availableChanged)
    Q_PROPERTY(QVariantMap options READ options WRITE setOptions NOTIFY optionsChanged)
    Q_PROPERTY(QVariantMap updateVersion READ updateVersion WRITE setUpdateVersion NOTIFY updateVersionChanged)
    Q_PROPERTY(QVariantMap availableVersions READ availableVersions NOTIFY availableVersionsChanged)
    Q_PROPERTY(bool updateAvailable READ updateAvailable NOTIFY updateAvailableChanged)
    Q_PROPERTY(bool updating READ updating NOTIFY updatingChanged)
    Q_PROPERTY(double updateProgress READ updateProgress NOTIFY updateProgressChanged)
    Q_PROPERTY(double updateSize READ updateSize NOTIFY updateSizeChanged)
    Q_PROPERTY(QString updateStatusMessage READ updateStatusMessage NOTIFY updateStatusMessageChanged)

public:
    explicit RQFirmwareUpdater(QObject* parent = nullptr);
    ~RQFirmwareUpdater() override;

    QString deviceID() const { return m_deviceID; }
    // Swaps the implementation, then emits the change signal of every property, even where old and
    // new values are equal. Setting the current id again does nothing.
    void setDeviceID(const QString& deviceID);
    bool available() const;
    QVariantMap options() const;
    void setOptions(const QVariantMap& options);
    QVariantMap updateVersion() const;
    void setUpdateVersion(const QVariantMap& version);
    QVariantMap availableVersions() const;
    bool updateAvailable() const;
    bool updating() const;
    double updateProgress() const;
    double updateSize() const;
    QString updateStatusMessage() const;

    Q_INVOKABLE void update();
    Q_INVOKABLE void cancelUpdate();

signals:
    void deviceIDChanged();
    void availableChanged();
    void optionsChanged();
    void updateStatusMessageChanged();
    void updateVersionChanged();
    void availableVersionsChanged();
    void updateAvailableChanged();
    void updatingChanged();
    void updateStarted();
    void updateFinished(RQFirmwareUpdaterEnums::UpdateResult result);
    void updateProgressChanged();
    void updateSizeChanged();

private:
    QString m_deviceID;
    // Held jointly with other objects of the same device id. The service's cache keeps only a weak
    // reference, so the implementation is destroyed when its last holder lets go. Null before the
    // first id is set and when the factory has none.
    std::shared_ptr<RQFirmwareUpdaterAbstractImpl> m_impl;
};
