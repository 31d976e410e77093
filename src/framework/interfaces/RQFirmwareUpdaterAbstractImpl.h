#pragma once
#include <QObject>
#include <QString>
#include <QVariantMap>

#include "framework/interfaces/RQFirmwareUpdaterEnums.h"

// What stands behind every RQFirmwareUpdater of one device id.
class RQFirmwareUpdaterAbstractImpl : public QObject {
    Q_OBJECT
public:
    using UpdateResult = RQFirmwareUpdaterEnums::UpdateResult;

    explicit RQFirmwareUpdaterAbstractImpl(const QString& deviceID) : m_deviceID(deviceID) {}
    ~RQFirmwareUpdaterAbstractImpl() override = default;

    const QString& deviceID() const { return m_deviceID; }

    virtual bool isAvailable() const = 0;
    virtual const QVariantMap& options() const = 0;
    // Emits optionsChanged when the options differ.
    virtual void setOptions(const QVariantMap& options) = 0;
    // What the device has and what the update brings.
    virtual const QVariantMap& updateVersion() const = 0;
    virtual void setUpdateVersion(const QVariantMap& version) = 0;
    virtual const QVariantMap& availableVersions() const = 0;
    virtual bool isUpdateAvailable() const = 0;
    virtual bool isUpdating() const = 0;
    // 0.0 to 1.0 while an update runs; an implementation may leave it without signal.
    virtual double updatingProgress() const = 0;
    virtual int updateSize() const = 0;
    virtual void update() = 0;
    virtual void cancelUpdate() = 0;
    virtual const QString& updateStatusMessage() const = 0;

signals:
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
    Q_DISABLE_COPY(RQFirmwareUpdaterAbstractImpl)
    const QString m_deviceID;
};
