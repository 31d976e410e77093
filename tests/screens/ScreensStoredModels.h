#pragma once
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantList>

#include <memory>
#include <vector>

class QTemporaryDir;
class ConsoleDataList;
class ConsoleFiles;
namespace SceneManagement::Impl {
class SceneListImpl;
}
namespace ConsoleFileManagement::Impl {
class ConsoleFileListImpl;
}
namespace Pexa {
class DeviceRegistry;
}

// The application's real scene and sound-pad file models on temporary folders, for the
// screens' tests ("stored" in QML). Scenes and sound-pad files are captured from a virtual
// mixer of their own, which only these models see; it has the id of the fake world's virtual
// mixer, so that the pages, which address that one, reach it.
class ScreensStoredModels : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString deviceID READ deviceID CONSTANT)
public:
    explicit ScreensStoredModels(QObject* parent = nullptr);
    ~ScreensStoredModels() override;

    QString deviceID() const;
    // A new scene list whose file holds `count` scenes, "Scene 1" onwards.
    Q_INVOKABLE QObject* makeSceneList(int count);
    // The console-file list (import and export) over a scene list made here.
    Q_INVOKABLE QObject* consoleFileList(QObject* sceneList) const;
    // A file URL inside a new temporary folder.
    Q_INVOKABLE QUrl temporaryFile(const QString& name);
    // A new folder holding `count` sound-pad files, "Pads 1" onwards, for a sound-pad file
    // list (the QML type SoundPadFileDataList of module ScreensStoredModels).
    Q_INVOKABLE QString makeSoundPadFolder(int count);
    // Six short pad sounds, as the page hands them to a new sound-pad file.
    Q_INVOKABLE QVariantList padSounds() const;

    static void registerTypes();

private:
    struct SceneSet;
    std::unique_ptr<Pexa::DeviceRegistry> m_registry;
    std::vector<std::unique_ptr<QTemporaryDir>> m_folders;
    std::vector<std::unique_ptr<SceneSet>> m_sceneSets;
};
