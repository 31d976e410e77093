#include "AudioFixtures.h"

#include "app/BackendIntegration.h"
#include "app/TK46ControllerApplication.h"
#include "mixer/device/DeviceRegistry.h"
#include "mixer/device/TK46VirtualDevice.h"
#include "audio/AudioClip.h"
#include "audio/QuickAudioFormat.h"
#include "audio/WaveFile.h"
#include "mixer/model/SmdItemTable.h"
#include "data/MBDF.h"
#include "data/MBDFConsoleDataBlock.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlContext>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QQuickWindow>
#include <QUuid>
#include <QWindow>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <functional>
#include <memory>
#include <random>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

const Pexa::ParameterKey kMic1Pan{static_cast<uint16_t>(SmdItem::MicPan), 0};

// One run of the program in temporary user folders: construct, optionally run the loop,
// destroy. Several runs may share the folders to see what one run leaves for the next.
class AppRun {
public:
    explicit AppRun(const QString& mainUrl = QString::fromLatin1(TK46ControllerApplication::kMainUrl)) {
        app = std::make_unique<TK46ControllerApplication>(argc, argv, QUrl(mainUrl));
    }
    // Closes every window as a user would, once the launch has had time to bring up the main
    // view; returns the loop's result.
    int closeWindowsAndRun() {
        QTimer::singleShot(800, [] {
            for (QWindow* w : QGuiApplication::topLevelWindows())
                w->close();
        });
        return QGuiApplication::exec();
    }

    std::unique_ptr<TK46ControllerApplication> app;

private:
    int argc = 1;
    char name[16] = "TKController";
    char* argvStorage[2] = {name, nullptr};
    char** argv = argvStorage;
};

std::shared_ptr<TK46::TK46VirtualDevice> virtualMixer() {
    Pexa::DeviceRegistry* registry = BackendIntegration::instance().registry();
    return registry ? Pexa::device_cast<TK46::TK46VirtualDevice>(registry->find("tk46-virtual-device")) : nullptr;
}

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class AppStartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());
        appData = home.filePath("data/Ruvaka/TKController");
    }
    QTemporaryDir home;
    QString appData;
};

}  // namespace

// A window closed while one of its screens is still being built in the background, at
// several points of that build: the program ends cleanly each time (cutting the build short
// crashed inside Qt).
TEST_F(AppStartupTest, ClosingWhileAScreenIsStillBeingBuiltEndsCleanly) {
    int closedWhileBuilding = 0;
    for (int afterMs : {0, 20, 50, 100, 150, 200}) {
        SCOPED_TRACE(afterMs);
        AppRun run;
        QElapsedTimer building;
        bool closed = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            for (QWindow* w : QGuiApplication::topLevelWindows()) {
                QObject* main = w->property("mainViewLoader").value<QObject*>();
                QObject* eula = w->property("eulaScreenLoader").value<QObject*>();
                // Loader.Loading
                const bool loading = (main && main->property("status").toInt() == 2) ||
                                     (eula && eula->property("status").toInt() == 2);
                if (loading && !building.isValid())
                    building.start();
                if (!closed && building.isValid() && (building.elapsed() >= afterMs || !loading)) {
                    closed = true;
                    closedWhileBuilding += loading ? 1 : 0;
                    w->close();
                }
            }
        });
        poll.start(1);
        QTimer::singleShot(60000, [] { QGuiApplication::exit(2); });
        EXPECT_EQ(QGuiApplication::exec(), 0);
        EXPECT_TRUE(closed);
    }
    EXPECT_GT(closedWhileBuilding, 0);
}

// The first start in empty folders: everything the screens rely on is in place before the
// loop runs, and the loop ends when the window closes.
TEST_F(AppStartupTest, FirstStartPreparesFoldersBackendAndQmlThenQuitsOnClose) {
    AppRun run;
    for (const char* folder : {"consoles", "presets/user", "current"})
        EXPECT_TRUE(QDir(appData + "/" + folder).exists()) << folder;
    EXPECT_FALSE(QFile::exists(appData + "/current/current.scene"));
    EXPECT_EQ(run.app->currentScenePath(), appData + "/current/current.scene");

    BackendIntegration& backend = BackendIntegration::instance();
    ASSERT_TRUE(backend.isInitialized());
    Pexa::DeviceRegistry* registry = backend.registry();
    auto* discovery = backend.discovery();
    ASSERT_TRUE(virtualMixer());
    // A second set-up changes nothing.
    backend.initialize(nullptr, nullptr);
    EXPECT_EQ(backend.registry(), registry);
    EXPECT_EQ(backend.discovery(), discovery);

    QQmlApplicationEngine* engine = run.app->engine();
    ASSERT_TRUE(engine);
    EXPECT_EQ(engine->rootObjects().size(), 1);
    QQmlContext* context = engine->rootContext();
    EXPECT_EQ(context->contextProperty("QML_DEBUG"), QVariant(false));
    EXPECT_EQ(context->contextProperty("PRIVACY_POLICY").toString(), "e21aae97-4305-4e56-aac4-027073c3a142");
    EXPECT_EQ(context->contextProperty("EULA").toString(), "79a28602-6c9f-429f-88d9-5cc5c96eefa2");

    QQmlComponent probe(engine);
    probe.setData(R"(
        import QtQml
        import ruvaka.tk46 1.0
        import ruvaka.rqframework 1.0
        import TKController
        QtObject {
            property bool sameSceneList: SceneList === SceneList
            property bool watcherReportsToAnalytics: TK46ConnectionWatcher.analyticsService() === FirebaseAnalytics
            property bool analyticsInitialized: FirebaseAnalytics.initialized()
            property string eula: EULA
            property var devices: RQDeviceList {}
            property var ids: devices.deviceIDs
            property bool meterTimerRunning: TimerPool.meterTimerDefault.running
        })", QUrl("qrc:/TKController/probe.qml"));
    std::unique_ptr<QObject> seen(probe.create());
    ASSERT_TRUE(seen) << probe.errorString().toStdString();
    EXPECT_TRUE(seen->property("sameSceneList").toBool());
    EXPECT_FALSE(seen->property("analyticsInitialized").toBool());
    EXPECT_TRUE(seen->property("watcherReportsToAnalytics").toBool());
    EXPECT_EQ(seen->property("eula").toString(), TK46ControllerApplication::kEula);
    EXPECT_EQ(seen->property("ids").toStringList(), QStringList{"tk46-virtual-device"});
    // With no mixer nothing streams meters: the meters' timer must not wake an idle program.
    EXPECT_FALSE(seen->property("meterTimerRunning").toBool());
    seen.reset();

    EXPECT_EQ(run.closeWindowsAndRun(), 0);
    run.app.reset();
    EXPECT_FALSE(backend.isInitialized());
    EXPECT_EQ(backend.registry(), nullptr);
}

// What the user set offline is written at exit and is there again at the next start.
TEST_F(AppStartupTest, TheCurrentSceneIsSavedAtExitAndRestoredAtStart) {
    std::vector<uint8_t> saved;
    RVariant changed;
    {
        AppRun run;
        auto mixer = virtualMixer();
        ASSERT_TRUE(mixer);
        TK46::TK46ParameterDB& db = mixer->parameterDB();
        const int32_t initial = db.getValue(kMic1Pan).toInt32();
        const int32_t wanted = initial == db.getMaximum(kMic1Pan).toInt32() ? initial - 1 : initial + 1;
        ASSERT_TRUE(db.setValue(kMic1Pan, RVariant(int(wanted)), true, nullptr).ok);
        changed = db.getValue(kMic1Pan);
        saved = db.getChunkData("CurScene");
        ASSERT_FALSE(saved.empty());
        EXPECT_EQ(run.closeWindowsAndRun(), 0);
    }
    const QByteArray written = fileBytes(appData + "/current/current.scene");
    EXPECT_EQ(written, QByteArray(reinterpret_cast<const char*>(saved.data()), int(saved.size())));

    AppRun again;
    auto mixer = virtualMixer();
    ASSERT_TRUE(mixer);
    EXPECT_EQ(mixer->parameterDB().getValue(kMic1Pan).toInt32(), changed.toInt32());
}

// A scene file that is not a scene, or one far too large, is not recalled; the defaults stay
// and the file is replaced by the good scene at exit.
TEST_F(AppStartupTest, AnUnusableSceneFileLeavesTheDefaults) {
    RVariant initial;
    {
        TK46::TK46ParameterDB fresh;
        initial = fresh.getValue(kMic1Pan);
    }
    const QByteArray cases[] = {QByteArray("not a scene"), QByteArray(2 * 1024 * 1024, '\0')};
    for (const QByteArray& contents : cases) {
        SCOPED_TRACE(contents.size());
        QDir().mkpath(appData + "/current");
        QFile f(appData + "/current/current.scene");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contents);
        f.close();
        AppRun run;
        auto mixer = virtualMixer();
        ASSERT_TRUE(mixer);
        EXPECT_EQ(mixer->parameterDB().getValue(kMic1Pan).toInt32(), initial.toInt32());
        const std::vector<uint8_t> scene = mixer->parameterDB().getChunkData("CurScene");
        run.closeWindowsAndRun();
        run.app.reset();
        EXPECT_EQ(fileBytes(appData + "/current/current.scene").size(), int(scene.size()));
    }
}

namespace {

// A scene file of another format version: the same bytes with every chunk header's version
// word changed.
QByteArray withVersion(QByteArray bytes, uint32_t version) {
    int at = 0;
    while (at + 32 <= bytes.size()) {
        auto* h = reinterpret_cast<uint8_t*>(bytes.data() + at);
        const bool bigEndian = h[16] != 0;
        uint32_t body = 0;
        for (int i = 0; i < 4; ++i) {
            h[24 + i] = uint8_t(version >> (bigEndian ? 24 - 8 * i : 8 * i));
            body |= uint32_t(h[28 + i]) << (bigEndian ? 24 - 8 * i : 8 * i);
        }
        at += 32 + int(body);
    }
    return bytes;
}

}  // namespace

// Whatever is wrong with the scene file, the program starts, runs and ends normally; a file
// that could not be restored is still there afterwards, beside the scene saved at exit.
TEST_F(AppStartupTest, ABadSceneFileIsKeptBesideTheSceneSavedAtExit) {
    std::vector<uint8_t> good;
    {
        TK46::TK46ParameterDB db;
        ASSERT_TRUE(db.setValue(kMic1Pan, RVariant(-30), true, nullptr).ok);
        good = db.getChunkData("CurScene");
    }
    const QByteArray scene(reinterpret_cast<const char*>(good.data()), int(good.size()));
    QByteArray noise(2138, '\0');
    std::mt19937 random(46);
    for (char& c : noise)
        c = char(random());
    struct Case {
        const char* name;
        QByteArray bytes;
        qint64 sparseSize;  // instead of bytes
        bool mayBeRestored;
    } const cases[] = {
        {"truncated", scene.left(scene.size() / 2), 0, false},
        {"random bytes", noise, 0, false},
        {"empty", QByteArray(), 0, false},
        {"2 GiB sparse", QByteArray(), qint64(2) << 30, false},
        {"newer version", withVersion(scene, 10300), 0, true},
        {"older version", withVersion(scene, 10000), 0, true},
    };
    const QString path = appData + "/current/current.scene";
    const QString kept = path + ".unreadable";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(appData + "/current").removeRecursively();
        ASSERT_TRUE(QDir().mkpath(appData + "/current"));
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.bytes);
            if (c.sparseSize) {
                ASSERT_TRUE(f.resize(c.sparseSize));
            }
        }
        struct stat original {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &original), 0);

        std::vector<uint8_t> atExit;
        {
            AppRun run;
            auto mixer = virtualMixer();
            ASSERT_TRUE(mixer);
            atExit = mixer->parameterDB().getChunkData("CurScene");
            EXPECT_EQ(run.closeWindowsAndRun(), 0);
        }
        EXPECT_EQ(fileBytes(path), QByteArray(reinterpret_cast<const char*>(atExit.data()), int(atExit.size())));
        const bool restored = atExit == good;
        if (!c.mayBeRestored) {
            EXPECT_FALSE(restored);
        }
        if (restored) {
            EXPECT_FALSE(QFile::exists(kept));
            continue;
        }
        struct stat aside {};
        ASSERT_EQ(::stat(QFile::encodeName(kept).constData(), &aside), 0) << "the unreadable file is kept";
        EXPECT_EQ(aside.st_ino, original.st_ino);
        EXPECT_EQ(aside.st_size, original.st_size);
        if (!c.sparseSize) {
            EXPECT_EQ(fileBytes(kept), c.bytes);
        }
    }
}

// A FIFO, a folder or a socket where the scene file belongs: start-up neither waits nor
// fails, the defaults are used, and the thing at the path is left as it was. What a killed
// run left of its saves is cleared away, and a file-size limit cannot kill the program.
TEST_F(AppStartupTest, SomethingOtherThanAFileAtTheScenePathIsLeftAlone) {
    RVariant initial;
    {
        TK46::TK46ParameterDB fresh;
        initial = fresh.getValue(kMic1Pan);
    }
    const QString path = appData + "/current/current.scene";
    for (const char* kind : {"fifo", "folder", "socket"}) {
        SCOPED_TRACE(kind);
        QDir(appData + "/current").removeRecursively();
        ASSERT_TRUE(QDir().mkpath(appData + "/current"));
        ASSERT_TRUE(QDir().mkpath(appData + "/consoles"));
        for (const QString& stale : {appData + "/current/current.scene.tksave-Ab12Cd",
                                     appData + "/consoles/current.tk46.tksave-0x9Y8z"}) {
            QFile f(stale);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        const QByteArray native = QFile::encodeName(path);
        int socketFd = -1;
        if (std::strcmp(kind, "fifo") == 0) {
            ASSERT_EQ(::mkfifo(native.constData(), 0600), 0);
        } else if (std::strcmp(kind, "folder") == 0) {
            ASSERT_EQ(::mkdir(native.constData(), 0700), 0);
        } else {
            socketFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            ASSERT_LT(size_t(native.size()), sizeof(address.sun_path));
            std::strncpy(address.sun_path, native.constData(), sizeof(address.sun_path) - 1);
            ASSERT_EQ(::bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
        }
        struct stat before {};
        ASSERT_EQ(::lstat(native.constData(), &before), 0);
        {
            ::alarm(30);  // a start-up that blocks on the path ends the test instead of hanging it
            AppRun run;
            ::alarm(0);
            auto mixer = virtualMixer();
            ASSERT_TRUE(mixer);
            EXPECT_EQ(mixer->parameterDB().getValue(kMic1Pan).toInt32(), initial.toInt32());
            EXPECT_FALSE(QFile::exists(appData + "/current/current.scene.tksave-Ab12Cd"));
            EXPECT_FALSE(QFile::exists(appData + "/consoles/current.tk46.tksave-0x9Y8z"));
            struct sigaction fileSize {};
            ASSERT_EQ(::sigaction(SIGXFSZ, nullptr, &fileSize), 0);
            EXPECT_EQ(fileSize.sa_handler, SIG_IGN);
        }
        struct stat after {};
        ASSERT_EQ(::lstat(native.constData(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(QDir(appData + "/current").entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
                  QStringList{"current.scene"});
        if (socketFd >= 0)
            ::close(socketFd);
    }
}

TEST_F(AppStartupTest, AMainDocumentThatFailsToLoadEndsTheLoopWithMinusOne) {
    AppRun run(QStringLiteral("qrc:/TKController/no-such-document.qml"));
    EXPECT_EQ(QGuiApplication::exec(), -1);
}

namespace {

// A scene-list file of the given scenes, and where each scene's block starts in it.
QByteArray sceneListFile(const QString& folder, const QStringList& titles, QList<qsizetype>& offsets) {
    FILECACHE::MBDF file;
    uint8_t uuid[16] = {7};
    if (FILECACHE::failed(file.initialize("ConsoleFiles", "TK46", 0, uuid, 16)))
        return {};
    const std::vector<uint8_t> chunk(64, 0x11);
    for (const QString& title : titles) {
        FILECACHE::MBDFConsoleDataBlock scene;
        const std::string id = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
        if (FILECACHE::failed(scene.initialize(title.toStdString(), "", "20240131", "235959", id, chunk.data(),
                                               uint32_t(chunk.size()))) ||
            FILECACHE::failed(file.insertBlock(FILECACHE::MBDF::BLOCKINDEX_TAIL, scene)))
            return {};
    }
    for (auto it = file.begin(); it != file.end(); ++it)
        offsets.append(qsizetype(file.offset(it)));
    const QString path = folder + "/whole.tk46";
    if (FILECACHE::failed(file.writeFile(QFile::encodeName(path).constData())))
        return {};
    return fileBytes(path);
}

bool waitFor(const std::function<bool()>& condition, int timeoutMs = 90000) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.hasExpired(timeoutMs))
            return false;
        QTest::qWait(20);
    }
    return true;
}

}  // namespace

// A scene list that no longer reads whole at start: the program starts, keeps the damaged
// file once beside it, lists every scene that still reads whole and tells the user so; the
// saves after that leave the kept copy alone.
TEST_F(AppStartupTest, ADamagedSceneListIsKeptReportedAndItsWholeScenesListed) {
    ASSERT_TRUE(QDir().mkpath(appData + "/consoles"));
    QList<qsizetype> offsets;
    const QByteArray whole = sceneListFile(home.path(), {"Verse", "Chorus", "Bridge"}, offsets);
    ASSERT_EQ(offsets.size(), 3);
    const QByteArray damaged = whole.left(offsets[2] + 40);  // cut inside the third scene
    const QString path = appData + "/consoles/current.tk46";
    const QString kept = path + ".unreadable";
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(damaged);
    }
    const char* probeSource = R"(
        import QtQml
        import ruvaka.tk46 1.0
        QtObject {
            property var report: SceneList.damagedAtStart
            property var names: SceneList.scenes.map(function (s) { return s.name })
            function rename(index, name) { return SceneList.setMetaData(index, { name: name }) }
        })";
    {
        AppRun run;
        EXPECT_EQ(fileBytes(kept), damaged);
        EXPECT_EQ(fileBytes(path), damaged) << "nothing is written over the file at start";

        QQmlComponent component(run.app->engine());
        component.setData(probeSource, QUrl("qrc:/TKController/scene-probe.qml"));
        std::unique_ptr<QObject> probe(component.create());
        ASSERT_TRUE(probe) << component.errorString().toStdString();
        const QVariantMap report = probe->property("report").toMap();
        EXPECT_EQ(report.value("recovered").toInt(), 2);
        EXPECT_EQ(report.value("keptAs").toString(), kept);
        EXPECT_EQ(probe->property("names").toStringList(), (QStringList{"Verse", "Chorus"}));

        // The user is told, in the main view, once it is up.
        auto* window = qobject_cast<QQuickWindow*>(run.app->engine()->rootObjects().value(0));
        ASSERT_TRUE(window);
        QObject* alert = nullptr;
        EXPECT_TRUE(waitFor([&] {
            alert = window->findChild<QObject*>(QStringLiteral("sceneListDamagedAlert"));
            return alert && alert->property("opened").toBool();
        }));
        if (alert) {
            EXPECT_TRUE(alert->property("descriptionText").toString().contains(kept));
            EXPECT_TRUE(alert->property("descriptionText").toString().startsWith("2 "));
        }

        // One more save and another: the list file reads whole again, the kept copy stays.
        for (const auto& [index, name] : {std::pair{0, "Intro"}, std::pair{1, "Hook"}}) {
            QVariant renamed;
            ASSERT_TRUE(QMetaObject::invokeMethod(probe.get(), "rename", Q_RETURN_ARG(QVariant, renamed),
                                                  Q_ARG(QVariant, index), Q_ARG(QVariant, QString(name))));
            EXPECT_TRUE(renamed.toBool());
        }
        EXPECT_EQ(fileBytes(kept), damaged);
        FILECACHE::MBDF saved;
        ASSERT_EQ(saved.readFile(QFile::encodeName(path).constData()), FILECACHE::MBDF_OK);
        EXPECT_EQ(saved.blockNum(), 3u);  // the file info and two scenes
        probe.reset();
        EXPECT_EQ(run.closeWindowsAndRun(), 0);
    }
    // The next start finds a whole list and nothing to tell.
    AppRun again;
    QQmlComponent component(again.app->engine());
    component.setData(probeSource, QUrl("qrc:/TKController/scene-probe.qml"));
    std::unique_ptr<QObject> probe(component.create());
    ASSERT_TRUE(probe) << component.errorString().toStdString();
    EXPECT_TRUE(probe->property("report").toMap().isEmpty());
    EXPECT_EQ(probe->property("names").toStringList(), (QStringList{"Intro", "Hook"}));
    EXPECT_EQ(fileBytes(kept), damaged);
    probe.reset();
    EXPECT_EQ(again.closeWindowsAndRun(), 0);
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Settings find their folder once per process, so all runs share one. The window asks
    // before it closes once its main view is up; these runs close it unasked.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    {
        QSettings settings(config.filePath("Ruvaka/TKController.conf"), QSettings::IniFormat);
        settings.setValue("skipCloseConfirmOnOffline", true);
        settings.setValue("skipCloseConfirmOnOnline", true);
    }
    return RUN_ALL_TESTS();
}

// The pad-sound road through the real program: QML decodes an MP3 to the pads' format and
// stores it as pad 2; after a restart the store gives back the same sound, from a valid WAV.
TEST_F(AppStartupTest, APadSoundDecodedFromQmlIsStoredAndThereAfterARestart) {
    const QString mp3 = home.filePath("chosen.mp3");
    ASSERT_TRUE(AudioFixtures::writeSine(mp3, AudioFixtures::kMp3, 2, 44100, 1.0));
    uint hash = 0;
    {
        AppRun run;
        QQmlComponent component(run.app->engine());
        component.setData(R"(
            import QtQml
            import ruvaka.tk46 1.0
            import AudioKit 1.0
            import SoundPadIO 1.0 as SoundPadIO
            QtObject {
                property bool applied: false
                property real hash: -1
                property string failure
                property AudioDecoder decoder: AudioDecoder {
                    desiredFormat { sampleRate: 48000; channelCount: 1; sampleFormat: AudioFormat.Int16 }
                    onFinished: function(clip) {
                        const sound = SoundPadIO.Utils.toSoundData(clip)
                        hash = sound.pcm.hash
                        applied = PadSoundDataList.apply(2, sound)
                    }
                    onError: function(message) { failure = message }
                }
            })", QUrl("qrc:/TKController/pad-probe.qml"));
        std::unique_ptr<QObject> probe(component.create());
        ASSERT_TRUE(probe) << component.errorString().toStdString();
        QObject* decoder = probe->property("decoder").value<QObject*>();
        ASSERT_TRUE(decoder);
        decoder->setProperty("source", QUrl::fromLocalFile(mp3));
        EXPECT_EQ(decoder->property("duration").toLongLong(), 1000);
        QMetaObject::invokeMethod(decoder, "start");
        for (int i = 0; i < 1200 && !probe->property("applied").toBool() && probe->property("failure").toString().isEmpty(); ++i)
            QTest::qWait(50);
        EXPECT_EQ(probe->property("failure").toString(), QString());
        ASSERT_TRUE(probe->property("applied").toBool());
        hash = uint(probe->property("hash").toDouble());
        EXPECT_GT(hash, 0u);
        probe.reset();
        EXPECT_EQ(run.closeWindowsAndRun(), 0);
    }
    std::unique_ptr<AudioKit::AudioClip> stored = AudioKit::loadWaveFile(appData + "/soundpad/sound-2.wav");
    ASSERT_TRUE(stored);
    EXPECT_TRUE(AudioKit::sameFormat(stored->rawDataFormat(), AudioKit::plainFormat(1, 48000, QAudioFormat::Int16)));
    EXPECT_NEAR(stored->frameCount(), 48000, 1);

    AppRun again;
    QQmlComponent component(again.app->engine());
    component.setData(R"(
        import QtQml
        import ruvaka.tk46 1.0
        QtObject { property real hash: PadSoundDataList.fetch(2).pcm.hash })",
                      QUrl("qrc:/TKController/pad-probe.qml"));
    std::unique_ptr<QObject> probe(component.create());
    ASSERT_TRUE(probe) << component.errorString().toStdString();
    EXPECT_EQ(uint(probe->property("hash").toDouble()), hash);
    probe.reset();
    EXPECT_EQ(again.closeWindowsAndRun(), 0);
}
