// The built program, started in a process of its own with its own user folders, changed
// through its window and ended as a session ends it: by SIGTERM, SIGINT or SIGHUP, or killed
// outright. What the user changed is there at the next start.
#include "framework/interfaces/RQParamID.h"
#include "mixer/device/TK46ParameterDB.h"
#include "mixer/params/RQParamAttr.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <vector>

namespace {

// A sanitizer build on a loaded machine starts far slower than the usual second or two.
constexpr int kStartTimeoutMs = 180000;
constexpr int kEndTimeoutMs = 120000;

class Program {
public:
    // action: what the window driver does once the main view is up ("report", "toggle" or
    // "menupages").
    Program(const QString& home, const char* action) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QT_PLUGIN_PATH"), QStringLiteral(TK_DRIVER_PLUGIN_PATH));
        env.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("tkwindowdriver:") + action);
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral(TK_PROGRAM), QStringList{});
    }
    ~Program() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(kEndTimeoutMs);
        }
    }

    // The value of the next line the driver prints that starts with what, or -1.
    int waitForLine(const char* what) {
        const QByteArray prefix = QByteArray(what) + ' ';
        QElapsedTimer waited;
        waited.start();
        for (;;) {
            while (m_process.canReadLine()) {
                const QByteArray line = nextLine();
                if (line.startsWith(prefix))
                    return line.mid(prefix.size()).toInt();
            }
            if (m_process.state() == QProcess::NotRunning || waited.elapsed() > kStartTimeoutMs)
                return -1;
            m_process.waitForReadyRead(1000);
        }
    }

    // The QML warnings the program printed so far, and all of them once it has ended.
    QList<QByteArray> qmlWarnings() {
        while (m_process.canReadLine() || (m_process.state() == QProcess::NotRunning && m_process.bytesAvailable()))
            nextLine();
        return m_qmlWarnings;
    }

    void send(int signalNumber) { ::kill(pid_t(m_process.processId()), signalNumber); }

    // Whether it ended by itself with exit code 0.
    bool endedNormally() {
        return m_process.waitForFinished(kEndTimeoutMs) && m_process.exitStatus() == QProcess::NormalExit &&
               m_process.exitCode() == 0;
    }
    bool killedBy(int signalNumber) {
        return m_process.waitForFinished(kEndTimeoutMs) && m_process.exitStatus() == QProcess::CrashExit &&
               m_process.exitCode() == signalNumber;
    }

private:
    QByteArray nextLine() {
        const QByteArray line = m_process.readLine().trimmed();
        if (line.startsWith("qmlWarning "))
            m_qmlWarnings.append(line);
        return line;
    }

    QProcess m_process;
    QList<QByteArray> m_qmlWarnings;
};

// FX1 SEND as the current-scene file holds it, or -1 without a readable scene there.
int fxSendInSceneFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = file.readAll();
    TK46::TK46ParameterDB db;
    if (!db.recallChunkData(std::vector<uint8_t>(bytes.begin(), bytes.end()), "CurScene", nullptr))
        return -1;
    const RQParamAttr& attr = RQ_PARAM_ATTRS_TK46[RQParamID::MIC1_ECHO_ONF];
    return db.getValue({uint16_t(attr.item), uint16_t(attr.channel)}).toInt32();
}

class ProgramProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The settings are the first start's: a quit through the window would ask before it
        // closes, a signal must not.
        ASSERT_TRUE(home.isValid());
        scenePath = home.filePath("data/Ruvaka/TKController/current/current.scene");
    }
    QTemporaryDir home;
    QString scenePath;
};

}  // namespace

// Each of the signals a logout, a shutdown, Ctrl+C or a closed terminal sends ends the
// program normally with the change saved, and the next start shows it.
TEST_F(ProgramProcessTest, ATerminationSignalSavesTheChangeAndEndsNormally) {
    int expected = 0;  // FX SEND starts off
    for (int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signalNumber);
        Program program(home.path(), "toggle");
        ASSERT_EQ(program.waitForLine("fxSend"), expected) << "started with the last run's state";
        const int changed = program.waitForLine("changed");
        ASSERT_EQ(changed, 1 - expected);
        program.send(signalNumber);
        ASSERT_TRUE(program.endedNormally());
        EXPECT_EQ(fxSendInSceneFile(scenePath), changed);
        expected = changed;
    }
    Program last(home.path(), "report");
    EXPECT_EQ(last.waitForLine("fxSend"), expected);
    last.send(SIGTERM);
    EXPECT_TRUE(last.endedNormally());
}

// Killed with no chance to save, a few seconds after a change: the change was saved on its
// own and is there at the next start.
TEST_F(ProgramProcessTest, AChangeSurvivesAKillAFewSecondsLater) {
    Program program(home.path(), "toggle");
    ASSERT_EQ(program.waitForLine("fxSend"), 0);
    ASSERT_EQ(program.waitForLine("changed"), 1);
    QElapsedTimer sinceChange;
    sinceChange.start();
    // Three seconds as a user would wait, and long enough on any machine for the save to
    // have happened: the kill comes only once the file holds the change.
    QElapsedTimer waited;
    waited.start();
    while ((sinceChange.elapsed() < 3000 || fxSendInSceneFile(scenePath) != 1) && waited.elapsed() < kEndTimeoutMs)
        QThread::msleep(100);
    ASSERT_EQ(fxSendInSceneFile(scenePath), 1) << "saved without a quit";
    program.send(SIGKILL);
    ASSERT_TRUE(program.killedBy(SIGKILL));

    Program again(home.path(), "report");
    EXPECT_EQ(again.waitForLine("fxSend"), 1);
    again.send(SIGTERM);
    EXPECT_TRUE(again.endedNormally());
}

// The menu's file pages, created in the background as they are first selected, and the
// program ended: the engine reports nothing on the way. Once only opening the pages; once with
// a user's work on both while the program makes its QML in thin background slices, as on a
// busy machine (adding, loading and deleting a console file, then adding a sound-pad file),
// so that rows change under pages still being made.
TEST_F(ProgramProcessTest, TheMenusFilePagesOpenAndCloseWithoutQmlWarnings) {
    const struct {
        const char* action;
        const char* doneLine;
    } runs[] = {{"menupages", "pages"}, {"filework", "filework"}};
    for (const auto& run : runs) {
        SCOPED_TRACE(run.action);
        Program program(home.path(), run.action);
        ASSERT_EQ(program.waitForLine(run.doneLine), 1);
        program.send(SIGTERM);
        ASSERT_TRUE(program.endedNormally());
        EXPECT_EQ(program.qmlWarnings().join('\n').toStdString(), "");
    }
}
