#include "app/TK46ControllerApplication.h"

#include "app/AppLog.h"
#include "app/BackendIntegration.h"
#include "app/CurrentSceneAutosave.h"
#include "app/FirebaseAnalyticsService.h"
#include "app/QmlRegistration.h"
#include "app/SceneGraphChoice.h"
#include "app/SliceIncubationController.h"
#include "app/TK46GuiApplication.h"
#include "app/TerminationSignals.h"
#include "data/models/SoundPadFileData.h"
#include "data/models/ConsoleData.h"
#include "data/models/ConsoleFileList.h"
#include "data/models/PresetData.h"
#include "data/models/PresetList.h"
#include "data/models/SceneList.h"
#include "audio/SoundDataList.h"
#include "framework/RQDeviceList.h"
#include "framework/RQFramework.h"
#include "mixer/device/DeviceRegistry.h"
#include "mixer/device/TK46AbstractDevice.h"
#include "mixer/device/TK46VirtualDevice.h"
#include "platform/fs/SafeSave.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QStandardPaths>
#include <QThreadPool>
#include <QWindow>

namespace {

// How long shut-down waits for background work of the screens (a peak extraction of a long
// sound takes well under this).
constexpr int kPoolDrainTimeoutMs = 10000;

// The mixer-model chunk that holds the state the screens edit.
constexpr const char* kCurrentSceneChunk = "CurScene";

// Japanese and Simplified Chinese faces; when the resources do not carry them the system's
// Noto Sans CJK (installed with the build dependencies) is found by the font matcher instead.
constexpr const char* kFonts[] = {
    ":/Common/NotoSansCJKjp-Regular.otf",
    ":/Common/NotoSansCJKjp-Bold.otf",
    ":/Common/NotoSansCJKsc-Regular.otf",
    ":/Common/NotoSansCJKsc-Bold.otf",
};

QString appDataPath() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

// The first registered device, looked up under the registry's lock.
std::shared_ptr<Pexa::AbstractDevice> firstDevice() {
    const QStringList ids = RQDeviceList().deviceIDs();
    Pexa::DeviceRegistry* registry = BackendIntegration::instance().registry();
    if (ids.isEmpty() || !registry)
        return {};
    return registry->find(ids.first().toStdString());
}

}  // namespace

TK46ControllerApplication::TK46ControllerApplication(int& argc, char** argv)
    : TK46ControllerApplication(argc, argv, QUrl(QString::fromLatin1(kMainUrl))) {}

TK46ControllerApplication::TK46ControllerApplication(int& argc, char** argv, const QUrl& mainUrl)
    : QObject(nullptr), m_mainUrl(mainUrl) {
    // QML console output is discarded.
    qputenv("QT_LOGGING_RULES", "qml=false");
    // Qt 6.4's default GStreamer media backend needs plug-in packages a plain install lacks
    // and crashes without them; the FFmpeg backend plays through PulseAudio with what Qt ships.
    if (!qEnvironmentVariableIsSet("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
    // At the file-size limit a save must fail and say so, not kill the process.
    SafeSave::ignoreFileSizeSignal();
    m_application = std::make_unique<TK46GuiApplication>(argc, argv);
    SceneGraphChoice::apply();
    // A logout or a shutdown ends the program as a quit does, saving on the way.
    m_terminationSignals = std::make_unique<TerminationSignals>();
    connect(m_terminationSignals.get(), &TerminationSignals::received, this,
            &TK46ControllerApplication::endOnSignal);
    QCoreApplication::setOrganizationName(QStringLiteral("Ruvaka"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("ruvaka.music"));
    QCoreApplication::setApplicationVersion(QStringLiteral("2.0.0"));
    for (const char* font : kFonts)
        QFontDatabase::addApplicationFont(QString::fromLatin1(font));

    m_padSounds = std::make_unique<SoundPadIO::SoundDataList>(soundPadDirPath());
    BackendIntegration::instance().initialize(m_application.get(), m_padSounds.get());

    const QString data = appDataPath();
    m_consoleFilePath = consoleDirPath();
    QDir().mkpath(m_consoleFilePath);
    m_consoleFilePath += QStringLiteral("/current.tk46");
    m_factoryPresetDir = QStringLiteral(":TKController/presets");
    m_userPresetDir = data + QStringLiteral("/presets/user");
    QDir().mkpath(m_userPresetDir);
    const QString currentSceneDir = data + QStringLiteral("/current");
    QDir().mkpath(currentSceneDir);
    m_currentScene = std::make_unique<CurrentSceneFile>(currentSceneDir + QStringLiteral("/current.scene"));
    // What a run killed in the middle of a save left behind.
    for (const QString& folder : {consoleDirPath(), m_userPresetDir, currentSceneDir})
        SafeSave::removeStaleTemporaries(QFile::encodeName(folder).toStdString());

    restoreCurrentScene();
    m_autosave = std::make_unique<CurrentSceneAutosave>([this] { saveCurrentScene(); });
    m_autosave->attach(*BackendIntegration::instance().registry());

    m_consoleDataList = std::make_unique<ConsoleDataList>();
    m_consoleFiles = std::make_unique<ConsoleFiles>(consoleDirPath());
    int recoveredScenes = 0;
    const bool sceneListDamaged =
        m_consoleFiles->loadSceneList(m_consoleFilePath, m_consoleDataList.get(), recoveredScenes);
    m_sceneList = std::make_unique<SceneManagement::Impl::SceneListImpl>(m_consoleDataList.get(), m_consoleFiles.get(),
                                                                        m_consoleFilePath);
    if (sceneListDamaged) {
        // Kept before anything can be written over it; the main view tells the user.
        QString keptAs;
        (void)m_sceneList->keepUnreadableFile(&keptAs);
        m_sceneList->setDamagedAtStart(recoveredScenes, keptAs);
    }
    m_consoleFileList = std::make_unique<ConsoleFileManagement::Impl::ConsoleFileListImpl>(
        m_sceneList.get(), m_consoleFiles.get(), m_consoleDataList.get(), m_consoleFilePath);
    m_soundPadFileList = std::make_unique<SoundPadFileDataList>();
    m_presetLibrary = std::make_unique<PresetDataList>(m_factoryPresetDir, m_userPresetDir);
    m_presetLibrary->syncWithLocalFiles();
    m_presetList = std::make_unique<PresetManagement::Impl::PresetListImpl>(m_presetLibrary.get());
    m_analytics = std::make_unique<FirebaseAnalyticsService>();

    m_engine = std::make_unique<QQmlApplicationEngine>();
    m_incubation = std::make_unique<SliceIncubationController>();
    m_engine->setIncubationController(m_incubation.get());
    QQmlContext* context = m_engine->rootContext();
    context->setContextProperty(QStringLiteral("QML_DEBUG"), false);
    context->setContextProperty(QStringLiteral("PRIVACY_POLICY"), QString::fromLatin1(kPrivacyPolicy));
    context->setContextProperty(QStringLiteral("EULA"), QString::fromLatin1(kEula));
    // Modules that live in the resources (qrc:/<module>/qmldir) are found from here.
    m_engine->addImportPath(QStringLiteral("qrc:/"));

    QmlRegistration::AppObjects objects;
    objects.padSounds = m_padSounds.get();
    objects.scenes = m_sceneList.get();
    objects.consoleFiles = m_consoleFileList.get();
    objects.presets = m_presetList.get();
    objects.soundPadFiles = m_soundPadFileList.get();
    objects.analytics = m_analytics.get();
    QmlRegistration::registerAll(*m_engine, objects);

    RQFramework::initialize(m_application.get(), m_engine.get(), m_mainUrl);
    RQFramework::installLanguages(QStringLiteral("en_US"), QStringLiteral(":/Language"),
                                  {{QStringLiteral("en_US"), QStringLiteral("English")},
                                   {QStringLiteral("ja_JP"), QString::fromUtf8("日本語")},
                                   {QStringLiteral("zh_CN"), QString::fromUtf8("簡体字")}});
    m_analytics->initialize();

    connect(m_engine.get(), &QQmlApplicationEngine::objectCreated, m_application.get(),
            [this](QObject* object, const QUrl& url) { onRootObjectCreated(object, url); }, Qt::QueuedConnection);
    m_engine->load(m_mainUrl);
}

TK46ControllerApplication::~TK46ControllerApplication() {
    // The exit save below covers what is still unsaved.
    m_autosave.reset();
    // Nothing is built any more; the engine, whether it goes or stays, lets go of the controller.
    m_engine->setIncubationController(nullptr);
    m_incubation.reset();
    // Background calls from the screens run on the global pool with QML objects as their
    // targets: let them end before the engine deletes those objects.
    if (QThreadPool::globalInstance()->waitForDone(kPoolDrainTimeoutMs)) {
        // Screens first: nothing in QML may reach the models once they start to go.
        m_engine.reset();
        QCoreApplication::processEvents();
    } else {
        // A job still runs on one of the engine's objects: leave them to the end of the process.
        qWarning("background work still running at shut-down; the screens are left in place");
        (void)m_engine.release();
    }

    // Each dependant before what it points to.
    m_consoleFileList.reset();
    m_sceneList.reset();
    m_presetList.reset();
    m_presetLibrary.reset();
    m_consoleDataList.reset();
    m_consoleFiles.reset();
    m_soundPadFileList.reset();
    m_analytics.reset();
    QmlRegistration::releaseAll();

    // While the mixer objects still exist.
    saveCurrentScene();
    BackendIntegration::instance().teardown();

    m_padSounds.reset();
    m_terminationSignals.reset();
    m_application.reset();
}

void TK46ControllerApplication::onRootObjectCreated(QObject* object, const QUrl& url) {
    if (!object && url == m_mainUrl)
        QCoreApplication::exit(-1);
}

void TK46ControllerApplication::endOnSignal(int signalNumber) {
    qCInfo(tkApp) << "Signal" << signalNumber << "received: saving and quitting";
    // Each window closes as on a confirmed quit, so that the screens clean up before they go;
    // the loop ends after what that queued, even when a window refuses to close.
    for (QObject* root : m_engine->rootObjects())
        root->setProperty("quitConfirmed", true);
    for (QWindow* window : QGuiApplication::topLevelWindows())
        window->close();
    QMetaObject::invokeMethod(m_application.get(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

bool TK46ControllerApplication::restoreCurrentScene() {
    std::vector<uint8_t> bytes;
    if (!m_currentScene->read(bytes))
        return false;
    // Only the virtual mixer takes the saved scene; a mixer found already has its own state.
    auto device = Pexa::device_cast<TK46::TK46VirtualDevice>(firstDevice());
    if (!device)
        return false;
    // A damaged file can fail part-way through a recall; tried on a scratch database first,
    // it leaves the virtual mixer at its defaults instead of half changed.
    TK46::TK46ParameterDB scratch;
    if (!scratch.recallChunkData(bytes, kCurrentSceneChunk, nullptr)) {
        qCWarning(tkApp).noquote() << "The current scene in" << m_currentScene->path()
                                   << "is not a scene that can be restored; the defaults are used";
        m_currentScene->markUnreadable();
        return false;
    }
    return device->parameterDB().recallChunkData(bytes, kCurrentSceneChunk, nullptr);
}

bool TK46ControllerApplication::saveCurrentScene() {
    auto mixer = std::dynamic_pointer_cast<TK46::TK46AbstractDevice>(firstDevice());
    if (!mixer)
        return false;
    // A mixer still waiting for its dump holds start values, not the user's scene.
    if (!BackendIntegration::instance().hasState(*mixer))
        return false;
    const std::vector<uint8_t> bytes = mixer->parameterDB().getChunkData(kCurrentSceneChunk);
    if (bytes.empty())
        return false;
    return m_currentScene->write(bytes);
}

QString TK46ControllerApplication::soundPadDirPath() {
    return appDataPath() + QStringLiteral("/soundpad");
}

QString TK46ControllerApplication::consoleDirPath() {
    return appDataPath() + QStringLiteral("/consoles");
}
