#include "app/QmlRegistration.h"

#include "app/FirebaseAnalyticsService.h"
#include "audio/AudioSampleSynchronizerAPI.h"
#include "data/models/PresetList.h"
#include "data/models/SoundPadFileData.h"
#include "data/models/ConsoleFileList.h"
#include "data/models/PresetData.h"
#include "data/models/SceneList.h"
#include "audio/AudioKit.h"
#include "audio/SoundDataList.h"
#include "audio/SoundPadIO.h"
#include "firmware/FirmwareUpdaterAPI.h"
#include "framework/platformutility/IOSDocumentPicker.h"
#include "framework/platformutility/PermissionAccessor.h"
#include "framework/platformutility/ShareActivity.h"
#include "framework/quickgadget/QuickGadget.h"
#include "framework/quicktoolkit/QuickToolkit.h"
#include "platform_qt/RTUSBDriverAccessor.h"

#include <QJSEngine>
#include <QQmlEngine>
#include <QtQml/qqml.h>

namespace QmlRegistration {

namespace {

// The objects of the application alive now. A provider returns the one it is bound to, never
// a new one, so every document of an engine shares it. Binding through this table rather than
// to a captured pointer keeps the registration valid for a later application object in the
// same process (tests make several), since types stay registered for the process.
AppObjects g_current;
bool g_registered = false;

template <class T>
void registerSingleton(const char* name, T* AppObjects::*member) {
    qmlRegisterSingletonType<T>(kModule, 1, 0, name, [member](QQmlEngine*, QJSEngine*) -> QObject* {
        return g_current.*member;
    });
}

template <class T>
void registerProcessSingleton(const char* name, T* object) {
    qmlRegisterSingletonType<T>(kModule, 1, 0, name, [object](QQmlEngine*, QJSEngine*) -> QObject* {
        return object;
    });
}

void keepNative(QObject* object) {
    if (object)
        QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
}

}  // namespace

void registerAll(QQmlEngine&, const AppObjects& o) {
    g_current = o;
    // Marked before the engine can first ask for them, so that it never deletes them.
    keepNative(o.padSounds);
    keepNative(o.scenes);
    keepNative(o.consoleFiles);
    keepNative(o.presets);
    keepNative(o.soundPadFiles);
    keepNative(o.analytics);
    if (g_registered)
        return;
    g_registered = true;

    AudioKit::registerTypesInQml();
    SoundPadIO::registerTypesInQml();
    QuickToolkit::registerTypesInQml();
    QuickGadget::registerTypesInQml();

    qmlRegisterUncreatableType<SceneManagement::SceneListOperation>("SceneManagement", 1, 0,
                                                                    "SceneListOperation", kEnumOnly);
    qmlRegisterUncreatableType<PresetManagement::PresetListOperation>("PresetManagement", 1, 0,
                                                                      "PresetListOperation", kEnumOnly);
    qmlRegisterType<PermissionUtility::PermissionAccessor>("PermissionUtility", 1, 0, "PermissionAccessor");
    qmlRegisterType<IOSDocumentPickingUtility::IOSDocumentPicker>("IOSDocumentPickingUtility", 1, 0,
                                                                  "IOSDocumentPicker");
    qmlRegisterType<ShareUtility::ShareActivity>("ShareUtility", 1, 0, "ShareActivity");

    FIRMWAREUPDATE::FirmwareUpdaterAPI* updater = FIRMWAREUPDATE::FirmwareUpdaterAPI::getInstance();
    keepNative(updater);
    registerProcessSingleton("FirmwareUpdaterAPI", updater);
    TK46::AudioSampleSynchronizerAPI* synchronizer = TK46::AudioSampleSynchronizerAPI::getInstance();
    keepNative(synchronizer);
    registerProcessSingleton("AudioSampleSynchronizerAPI", synchronizer);

    registerSingleton("PadSoundDataList", &AppObjects::padSounds);
    registerSingleton("SceneList", &AppObjects::scenes);
    registerSingleton("ConsoleFileList", &AppObjects::consoleFiles);
    registerSingleton("PresetList", &AppObjects::presets);
    registerSingleton("FirebaseAnalytics", &AppObjects::analytics);
    qmlRegisterType<SoundPadFileDataList>(kModule, 1, 0, "SoundPadFileDataList");
    qmlRegisterUncreatableType<PresetManagement::PresetCategoryID>(kModule, 1, 0, "PresetCategoryID", kEnumOnly);
    qmlRegisterUncreatableType<PresetManagement::PresetCategoryMask>(kModule, 1, 0, "PresetCategoryMask",
                                                                     kEnumOnly);
    qmlRegisterType<RTUSBDriverAccessor>(kModule, 1, 0, "RTUSBDriverAccessor");
}

void releaseAll() {
    g_current = AppObjects();
}

}  // namespace QmlRegistration
