#pragma once
#include <QJSValue>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

class QQmlEngine;
namespace fake {
class Device;
}

// The fake mixer world the screens are tested on ("world" in QML): a virtual mixer and,
// when asked, a connected one, each holding the parameters the shell and the detail view
// touch. Settings go to a private folder of the test run.
class ScreensTestWorld : public QObject {
    Q_OBJECT
    // The last address the program asked the desktop to open; nothing is launched.
    Q_PROPERTY(QString lastOpenedUrl READ lastOpenedUrl NOTIFY lastOpenedUrlChanged)
public:
    using QObject::QObject;
    ~ScreensTestWorld() override;

    // Rebuilds the world; `online` puts a connected mixer first in the device list.
    Q_INVOKABLE void reset(bool online = false);
    // Connects (or disconnects) a mixer as the discovery would.
    Q_INVOKABLE void setOnline(bool online);
    Q_INVOKABLE void setIndex(const QString& deviceID, int paramID, int index);
    // For a parameter the fake holds as text (the effect type, the stereo sources).
    Q_INVOKABLE void setText(const QString& deviceID, int paramID, const QString& text);
    Q_INVOKABLE int index(const QString& deviceID, int paramID) const;
    Q_INVOKABLE void setMeter(const QString& deviceID, int meterID, int raw);
    // Every parameter change since the last clear, as parameter ids, writes of the screens
    // and of the test alike; a write of an unchanged value is listed too.
    Q_INVOKABLE QVariantList writes() const { return m_writes; }
    Q_INVOKABLE void clearWrites() { m_writes.clear(); }
    // The connected mixer's firmware updater, as its implementation reports it.
    Q_INVOKABLE void setFirmware(const QVariantMap& versions, bool updateAvailable, const QString& status);
    Q_INVOKABLE void setFirmwareStatus(const QString& status);
    Q_INVOKABLE void setFirmwareProgress(double progress);
    Q_INVOKABLE void finishFirmwareUpdate(int result);
    Q_INVOKABLE void resumeFirmwareUpdate();
    Q_INVOKABLE void clearSettings();
    Q_INVOKABLE QVariant setting(const QString& key) const;
    Q_INVOKABLE void setSetting(const QString& key, const QVariant& value);
    // Stands in for the preset list where a window runs: every recall succeeds at once and
    // is recorded.
    Q_INVOKABLE void recall(const QString& deviceID, const QString& presetID, const QJSValue& callback);
    QStringList recalled() const { return m_recalled; }

    // Scratch files of the test run: a mono 48 kHz WAV of the given length whose level steps
    // through `levels` every 100 ms, and a file of arbitrary bytes.
    Q_INVOKABLE QUrl writeTestWave(const QString& name, double seconds, const QVariantList& levels = {});
    Q_INVOKABLE QUrl writeTestFile(const QString& name, const QByteArray& content);
    // The computer's answer to the microphone question: denied until allowed again.
    Q_INVOKABLE void setMicrophoneAllowed(bool allowed);
    // How often the microphone settings were offered since the last setMicrophoneAllowed.
    Q_INVOKABLE int microphoneSettingsOpened() const;

    Q_INVOKABLE void clearOpenedUrl();
    QString lastOpenedUrl() const { return m_lastOpenedUrl; }

    static void installInto(QQmlEngine* engine);
    // Process-wide set-up: framework over the fakes, settings in a private folder.
    static void prepareApplication();

signals:
    void lastOpenedUrlChanged();

public slots:
    void recordUrl(const QUrl& url);

private:
    QString scratchFolder() const;
    QString m_lastOpenedUrl;
    bool m_handlesUrls = false;
    void watch(fake::Device* device);
    QVariantList m_writes;
    QStringList m_recalled;
};

// Used with QUICK_TEST_MAIN_WITH_SETUP.
class ScreensQuickTestSetup : public QObject {
    Q_OBJECT
public slots:
    void applicationAvailable();
    void qmlEngineAvailable(QQmlEngine* engine);
};
