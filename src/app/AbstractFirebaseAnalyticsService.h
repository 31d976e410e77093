#pragma once
#include <QObject>
#include <QString>

// The usage-report interface the screens call. This program sends nothing: every operation
// is empty and no reporting library is linked, so only the interface is fixed here.
class AbstractFirebaseAnalyticsService : public QObject {
    Q_OBJECT
public:
    enum ViewMode {
        Simple = 0,
        Detail = 1,
        SoundPad = 2,
        TrimEditor = 3,
    };
    Q_ENUM(ViewMode)

    explicit AbstractFirebaseAnalyticsService(QObject* parent = nullptr);
    ~AbstractFirebaseAnalyticsService() override;

    Q_INVOKABLE virtual void initialize();
    Q_INVOKABLE virtual bool initialized() const;
    Q_INVOKABLE virtual void setEnabled(bool enabled);
    Q_INVOKABLE virtual void sendScreenViewEvent(AbstractFirebaseAnalyticsService::ViewMode viewMode, bool portrait);
    Q_INVOKABLE virtual void sendDeviceConnectedEvent(const QString& deviceName, const QString& deviceVersion);

protected:
    // Nothing sets it: there is no back end to connect to.
    bool m_initialized = false;
};
