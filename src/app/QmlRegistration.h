#pragma once
// Makes every native object and type the screens reach known to QML. Runs for each engine,
// after the root-context properties are set and before any document loads.

class QQmlEngine;
class FirebaseAnalyticsService;
class SoundPadFileDataList;
namespace SoundPadIO {
class SoundDataList;
}
namespace SceneManagement {
class SceneList;
}
namespace ConsoleFileManagement {
class ConsoleFileList;
}
namespace PresetManagement {
class PresetList;
}

namespace QmlRegistration {

constexpr const char* kModule = "ruvaka.tk46";
constexpr const char* kEnumOnly = "Not creatable as it is an enum type.";

// The application's objects behind the singletons; all owned by the application, which
// deletes the engine before them.
struct AppObjects {
    SoundPadIO::SoundDataList* padSounds = nullptr;
    SceneManagement::SceneList* scenes = nullptr;
    ConsoleFileManagement::ConsoleFileList* consoleFiles = nullptr;
    PresetManagement::PresetList* presets = nullptr;
    SoundPadFileDataList* soundPadFiles = nullptr;
    FirebaseAnalyticsService* analytics = nullptr;
};

void registerAll(QQmlEngine& engine, const AppObjects& objects);
// Forgets the objects of an application that is going away; providers then return null.
void releaseAll();

}  // namespace QmlRegistration
