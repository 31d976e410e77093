#pragma once
// The object that starts and stops everything. Its constructor is the whole start-up, its
// destructor the whole shut-down; main() keeps it on the stack around the event loop.

#include "app/CurrentSceneFile.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>

class QQmlApplicationEngine;
class SliceIncubationController;
class TK46GuiApplication;
class CurrentSceneAutosave;
class TerminationSignals;
class ConsoleDataList;
class ConsoleFiles;
class SoundPadFileDataList;
class FirebaseAnalyticsService;
class PresetDataList;
namespace SoundPadIO {
class SoundDataList;
}
namespace SceneManagement::Impl {
class SceneListImpl;
}
namespace ConsoleFileManagement::Impl {
class ConsoleFileListImpl;
}
namespace PresetManagement::Impl {
class PresetListImpl;
}

class TK46ControllerApplication : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kMainUrl = "qrc:/TKController/main.qml";
    static constexpr const char* kPrivacyPolicy = "e21aae97-4305-4e56-aac4-027073c3a142";
    static constexpr const char* kEula = "79a28602-6c9f-429f-88d9-5cc5c96eefa2";

    TK46ControllerApplication(int& argc, char** argv);
    // The same start-up with another main document; tests load their own.
    TK46ControllerApplication(int& argc, char** argv, const QUrl& mainUrl);
    ~TK46ControllerApplication() override;

    // For tests and tools that inspect what the start-up made.
    QQmlApplicationEngine* engine() const { return m_engine.get(); }
    QString currentScenePath() const { return m_currentScene ? m_currentScene->path() : QString(); }

private:
    void onRootObjectCreated(QObject* object, const QUrl& url);
    bool restoreCurrentScene();
    bool saveCurrentScene();
    void endOnSignal(int signalNumber);
    static QString soundPadDirPath();
    static QString consoleDirPath();

    // Declaration order is the order of the members' roles; the destructor deletes them in
    // an order of its own.
    std::unique_ptr<TK46GuiApplication> m_application;
    std::unique_ptr<SoundPadIO::SoundDataList> m_padSounds;
    // Let go of by the engine and reset first thing in the destructor.
    std::unique_ptr<SliceIncubationController> m_incubation;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    std::unique_ptr<ConsoleDataList> m_consoleDataList;
    std::unique_ptr<ConsoleFiles> m_consoleFiles;
    std::unique_ptr<SceneManagement::Impl::SceneListImpl> m_sceneList;
    std::unique_ptr<ConsoleFileManagement::Impl::ConsoleFileListImpl> m_consoleFileList;
    std::unique_ptr<PresetManagement::Impl::PresetListImpl> m_presetList;
    std::unique_ptr<SoundPadFileDataList> m_soundPadFileList;
    std::unique_ptr<FirebaseAnalyticsService> m_analytics;
    std::unique_ptr<PresetDataList> m_presetLibrary;
    std::unique_ptr<CurrentSceneFile> m_currentScene;
    QString m_consoleFilePath;
    QString m_factoryPresetDir;
    QString m_userPresetDir;
    QUrl m_mainUrl;
    std::unique_ptr<TerminationSignals> m_terminationSignals;
    std::unique_ptr<CurrentSceneAutosave> m_autosave;
};
