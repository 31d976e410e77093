// The application with a mixer attached that never sends its dump (the stand-in driver's
// simulated device without a simulator only echoes): at exit the connected mixer's start
// values must not replace the scene the user had.
#include "app/TK46ControllerApplication.h"
#include "framework/RQDeviceList.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <memory>

#include <gtest/gtest.h>

namespace {

// Runs the event loop in slices of at most 20 ms for up to ten seconds, because the device can
// only appear while events are processed. The list is asked anew each round, and its first id
// decides: one containing "virtual" means no connected mixer leads the list yet.
bool waitForConnectedMixer() {
    QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        const QStringList ids = RQDeviceList().deviceIDs();
        if (!ids.isEmpty() && !ids.first().contains(QStringLiteral("virtual")))
            return true;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return false;
}

}  // namespace

TEST(AppConnectedTest, AMixerWhoseDumpNeverCameLeavesTheSavedSceneAlone) {
    QTemporaryDir home;
    // Set before the application exists, so that its data and settings paths resolve inside the
    // temporary folder instead of the user's own.
    qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
    {
        // The block ends the settings object, which writes the values to disk before the
        // application starts. Without them a close could wait for a confirmation that nobody
        // gives.
        QSettings settings(home.filePath("config/Ruvaka/TKController.conf"), QSettings::IniFormat);
        settings.setValue("skipCloseConfirmOnOnline", true);
        settings.setValue("skipCloseConfirmOnOffline", true);
    }
    const QString scene = home.filePath("data/Ruvaka/TKController/current/current.scene");
    QDir().mkpath(QFileInfo(scene).path());
    // Any recognisable bytes will do, since the test compares the file as it is and never recalls
    // it as a scene.
    const QByteArray old("the scene of the last run");
    {
        QFile f(scene);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(old);
    }

    int argc = 1;
    char name[] = "TKController";
    char* argv[] = {name, nullptr};
    {
        // The application lives only in this block, so whatever it saves while closing or being
        // destroyed is on disk before the file is read again.
        TK46ControllerApplication app(argc, argv);
        ASSERT_TRUE(waitForConnectedMixer());
        // The meters' timer runs while a mixer is there to stream meters.
        QQmlComponent probe(app.engine());
        // Compiled in the application's own engine, so TimerPool is the instance the application
        // uses and not a fresh one.
        probe.setData("import QtQml\nimport TKController\nQtObject { property bool running: TimerPool.meterTimerDefault.running }",
                      QUrl("qrc:/TKController/probe.qml"));
        std::unique_ptr<QObject> seen(probe.create());
        ASSERT_TRUE(seen) << probe.errorString().toStdString();
        QDeadlineTimer deadline(10000);
        while (!seen->property("running").toBool() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_TRUE(seen->property("running").toBool());
        // The probe object must go before the application, whose engine it was created in.
        seen.reset();
        // The closing waits in the event queue until exec() runs. Closed earlier, the last window
        // would find no running loop to end, and exec() would not return.
        QTimer::singleShot(0, [] {
            for (QWindow* w : QGuiApplication::topLevelWindows())
                w->close();
        });
        EXPECT_EQ(QGuiApplication::exec(), 0);
    }
    QFile f(scene);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), old);
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // No application object is made here: Qt allows one at a time, and the test must set the
    // environment before creating its own.
    return RUN_ALL_TESTS();
}
