/*
 * Supplies screen tests with real stored models, such as scene lists, console files and sound pad
 * files, working on temporary folders. The constructor installs a device registry holding one
 * virtual mixer, and scenes and pad files are saved under that mixer's ID. Each scene list is kept
 * together with the objects it points to, and its folder is kept as well, until this object is
 * destroyed. Callers therefore get plain pointers and paths that stay valid only as long as this
 * object lives.
 */
#include "ScreensStoredModels.h"

#include <QAudioFormat>
#include <QJSEngine>
#include <QTemporaryDir>
#include <QtQml/qqml.h>

#include "audio/SoundData.h"
#include "data/models/ConsoleData.h"
#include "data/models/ConsoleFileList.h"
#include "data/models/SceneList.h"
#include "data/models/SoundPadFileData.h"
#include "mixer/device/DeviceRegistry.h"
#include "mixer/device/TK46VirtualDevice.h"
#include "mixer/impl/ImplRegistry.h"

namespace {
// The fake world's virtual mixer has this id too, so that pages addressing it reach this one.
const QString kMixer = QStringLiteral("tk46-virtual-device");
}

// Declaration order matters: later members are built with raw pointers to earlier ones, and
// destruction runs in reverse, so fileList goes first and list last.
struct ScreensStoredModels::SceneSet {
    std::unique_ptr<ConsoleDataList> list;
    std::unique_ptr<ConsoleFiles> files;
    std::unique_ptr<SceneManagement::Impl::SceneListImpl> scenes;
    std::unique_ptr<ConsoleFileManagement::Impl::ConsoleFileListImpl> fileList;
};

ScreensStoredModels::ScreensStoredModels(QObject* parent)
    : QObject(parent), m_registry(std::make_unique<Pexa::DeviceRegistry>()) {
    m_registry->emplace<TK46::TK46VirtualDevice>(kMixer.toStdString(), nullptr);
    ImplRegistry::set(m_registry.get());
}

// The models go before their folders, so no model outlives its files, and while the registry is
// still installed. The global registry is cleared only if it is still this one, leaving a later
// replacement in place.
ScreensStoredModels::~ScreensStoredModels() {
    m_sceneSets.clear();
    m_folders.clear();
    if (ImplRegistry::get() == m_registry.get())
        ImplRegistry::set(nullptr);
}

QString ScreensStoredModels::deviceID() const { return kMixer; }

void ScreensStoredModels::registerTypes() {
    qmlRegisterType<SoundPadFileDataList>("ScreensStoredModels", 1, 0, "SoundPadFileDataList");
}

// Saves count scenes named "Scene 1", "Scene 2" and so on, waiting for each save to finish. If one
// fails the result is null, and the unfinished set is destroyed before its folder.
QObject* ScreensStoredModels::makeSceneList(int count) {
    auto folder = std::make_unique<QTemporaryDir>();
    const QString path = folder->filePath(QStringLiteral("consoles/current.tk46"));
    auto set = std::make_unique<SceneSet>();
    set->list = std::make_unique<ConsoleDataList>();
    set->files = std::make_unique<ConsoleFiles>(folder->filePath(QStringLiteral("consoles")));
    set->scenes = std::make_unique<SceneManagement::Impl::SceneListImpl>(set->list.get(), set->files.get(), path);
    set->fileList = std::make_unique<ConsoleFileManagement::Impl::ConsoleFileListImpl>(
        set->scenes.get(), set->files.get(), set->list.get(), path);
    // An object without a parent that a method returns to QML would otherwise be claimed by the
    // JavaScript collector, though the set already owns it.
    QJSEngine::setObjectOwnership(set->fileList.get(), QJSEngine::CppOwnership);
    for (int i = 1; i <= count; ++i) {
        const bool saved = set->scenes->save(kMixer, {{QStringLiteral("name"), QStringLiteral("Scene %1").arg(i)}}).get();
        if (!saved)
            return nullptr;
    }
    QObject* out = set->scenes.get();
    QJSEngine::setObjectOwnership(out, QJSEngine::CppOwnership);
    m_folders.push_back(std::move(folder));
    m_sceneSets.push_back(std::move(set));
    return out;
}

// Finds the partner of a list made by makeSceneList by comparing pointers; any other object gives
// null.
QObject* ScreensStoredModels::consoleFileList(QObject* sceneList) const {
    for (const auto& set : m_sceneSets)
        if (set->scenes.get() == sceneList)
            return set->fileList.get();
    return nullptr;
}

// Only the folder is created, not the file. Each call uses a new folder, so equal names do not
// clash.
QUrl ScreensStoredModels::temporaryFile(const QString& name) {
    auto folder = std::make_unique<QTemporaryDir>();
    const QUrl url = QUrl::fromLocalFile(folder->filePath(name));
    m_folders.push_back(std::move(folder));
    return url;
}

// Writes the same six sounds into each of count files. On failure it returns an empty string and
// the folder is removed, since it was not yet handed to m_folders.
QString ScreensStoredModels::makeSoundPadFolder(int count) {
    auto folder = std::make_unique<QTemporaryDir>();
    // Owned here: these never reach a script that would collect them.
    QObject owner;
    QVariantList pads = padSounds();
    // The parent on the stack deletes the sounds on every return path.
    for (const QVariant& pad : pads)
        pad.value<QObject*>()->setParent(&owner);
    for (int i = 1; i <= count; ++i) {
        SoundPadFileData file;
        if (FILECACHE::failed(file.initToCurrent(folder->path(), kMixer, QStringLiteral("Pads %1").arg(i), pads)))
            return QString();
    }
    const QString path = folder->path();
    m_folders.push_back(std::move(folder));
    return path;
}

QVariantList ScreensStoredModels::padSounds() const {
    QAudioFormat format;
    format.setSampleRate(48000);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    QVariantList out;
    for (int pad = 0; pad < 6; ++pad) {
        auto* sound = new SoundPadIO::SoundData;
        sound->setFormat(format);
        // Each pad differs in length and content: pad 0 has 96 bytes, or 48 samples (1 ms), and
        // pad 5 has 106 bytes, each of value 5. Even sizes keep the 16-bit samples whole.
        sound->pcm()->setData(QByteArray(96 + pad * 2, char(pad)));
        // A script that receives the sounds owns them; makeSoundPadFolder gives them a parent
        // instead.
        QJSEngine::setObjectOwnership(sound, QJSEngine::JavaScriptOwnership);
        out << QVariant::fromValue(static_cast<QObject*>(sound));
    }
    return out;
}
