/*
 * Checks what QML sees of the native side: shared singletons, enumeration values, creatable types
 * and the script that recognises audio devices. Registered builds the application's objects,
 * passes their addresses to registerAll() and compiles small inline documents with its engine. The
 * tests read results back as properties of the created object or by invoking its functions. The
 * engine has to end before releaseAll(), and the documents' objects before the engine.
 */
#include "app/FirebaseAnalyticsService.h"
#include "app/QmlRegistration.h"
#include "audio/AudioSampleSynchronizerAPI.h"
#include "data/models/SoundPadFileData.h"
#include "data/models/ConsoleData.h"
#include "data/models/ConsoleFileList.h"
#include "data/models/PresetData.h"
#include "data/models/PresetList.h"
#include "data/models/SceneList.h"
#include "audio/SoundDataList.h"
#include "firmware/FirmwareUpdaterAPI.h"

#include <QGuiApplication>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The application's objects as the application makes them, registered with one engine.
struct Registered {
    // Members are built in this order and destroyed in reverse. Later ones take the addresses of
    // earlier ones, as consoleFileList does with scenes, and the folder comes first so that it
    // outlasts the objects given paths inside it.
    QTemporaryDir dir;
    SoundPadIO::SoundDataList padSounds{dir.filePath("soundpad")};
    ConsoleDataList consoleData;
    ConsoleFiles consoleFiles{dir.filePath("consoles")};
    SceneManagement::Impl::SceneListImpl scenes{&consoleData, &consoleFiles, QString()};
    ConsoleFileManagement::Impl::ConsoleFileListImpl consoleFileList{&scenes, &consoleFiles, &consoleData, QString()};
    PresetDataList library{QString(), dir.filePath("presets/user")};
    PresetManagement::Impl::PresetListImpl presets{&library};
    SoundPadFileDataList soundPadFiles;
    FirebaseAnalyticsService analytics;
    std::unique_ptr<QQmlEngine> engine = std::make_unique<QQmlEngine>();

    Registered() {
        // The struct only carries addresses of the members to registerAll(); the objects
        // themselves stay owned by Registered.
        QmlRegistration::AppObjects o;
        o.padSounds = &padSounds;
        o.scenes = &scenes;
        // QML's ConsoleFileList is the list object, not the ConsoleFiles store beneath it that has
        // the similar name.
        o.consoleFiles = &consoleFileList;
        o.presets = &presets;
        o.soundPadFiles = &soundPadFiles;
        o.analytics = &analytics;
        QmlRegistration::registerAll(*engine, o);
    }
    ~Registered() {
        // The engine goes first, while the registered objects are all still alive. A test may have
        // ended it already, in which case this reset does nothing.
        engine.reset();
        QmlRegistration::releaseAll();
    }

    // Creates the document; on failure returns null and leaves the errors in errors.
    std::unique_ptr<QObject> create(const QByteArray& qml, QString* errors = nullptr) {
        QQmlComponent component(engine.get());
        // The text is compiled from memory; the address only names the document and serves as the
        // base for relative imports.
        component.setData(qml, QUrl(QStringLiteral("qrc:/TKController/test.qml")));
        // The object returned by create() belongs to the caller and may outlive the component,
        // which ends with this function.
        std::unique_ptr<QObject> object(component.create());
        if (errors)
            *errors = component.errorString();
        return object;
    }
};

}  // namespace

TEST(QmlRegistrationTest, SingletonsAreTheApplicationsOwnObjectsAndSurviveTheEngine) {
    Registered r;
    auto object = r.create(R"(
        import QtQml
        import ruvaka.tk46 1.0
        QtObject {
            property QtObject scenes1: SceneList
            property QtObject scenes2: SceneList
            property QtObject consoleFiles: ConsoleFileList
            property QtObject presets: PresetList
            property QtObject padSounds: PadSoundDataList
            property QtObject analytics: FirebaseAnalytics
            property QtObject updater: FirmwareUpdaterAPI
            property QtObject synchronizer: AudioSampleSynchronizerAPI
            property bool analyticsInitialized: FirebaseAnalytics.initialized()
            property var viewModes: [FirebaseAnalytics.Simple, FirebaseAnalytics.Detail,
                                     FirebaseAnalytics.SoundPad, FirebaseAnalytics.TrimEditor]
        })");
    ASSERT_TRUE(object);
    // Addresses are compared, not contents. Two properties read SceneList, so a singleton made
    // anew for each use would fail one of the checks.
    EXPECT_EQ(object->property("scenes1").value<QObject*>(), &r.scenes);
    EXPECT_EQ(object->property("scenes2").value<QObject*>(), &r.scenes);
    EXPECT_EQ(object->property("consoleFiles").value<QObject*>(), &r.consoleFileList);
    EXPECT_EQ(object->property("presets").value<QObject*>(), &r.presets);
    EXPECT_EQ(object->property("padSounds").value<QObject*>(), &r.padSounds);
    EXPECT_EQ(object->property("analytics").value<QObject*>(), &r.analytics);
    // These two are not among the objects handed to registerAll(); QML must reach the same
    // instance that getInstance() gives to C++.
    EXPECT_EQ(object->property("updater").value<QObject*>(), FIRMWAREUPDATE::FirmwareUpdaterAPI::getInstance());
    EXPECT_EQ(object->property("synchronizer").value<QObject*>(), TK46::AudioSampleSynchronizerAPI::getInstance());
    EXPECT_FALSE(object->property("analyticsInitialized").toBool());
    EXPECT_EQ(object->property("viewModes").toList(), (QVariantList{0, 1, 2, 3}));

    // A QPointer turns null when its object is destroyed, so it can be tested after the engine's
    // end without touching freed memory.
    QPointer<QObject> api = TK46::AudioSampleSynchronizerAPI::getInstance();
    object.reset();
    r.engine.reset();
    // Garbage collection after the engine is gone must not have taken native objects.
    EXPECT_TRUE(api);
    // The scene list is a plain member of Registered, so a parent that deleted it would lead to a
    // second destruction.
    EXPECT_EQ(r.scenes.parent(), nullptr);
}

TEST(QmlRegistrationTest, EnumerationHoldersGiveValuesButNoObjects) {
    Registered r;
    auto values = r.create(R"(
        import QtQml
        import ruvaka.tk46 1.0
        import SceneManagement 1.0
        import PresetManagement 1.0
        QtObject {
            property var all: [SceneListOperation.Refresh, PresetListOperation.Modify,
                               PresetCategoryID.Invalid, PresetCategoryID.CH1MuscialInstruments,
                               PresetCategoryID.SNDPD_FX, PresetCategoryMask.None,
                               PresetCategoryMask.CH2MIAmp, PresetCategoryMask.All]
        })");
    ASSERT_TRUE(values);
    // The values follow the order of the list in the document: Refresh is 3, Modify is 2, Invalid
    // is -1, and so on. CH2MIAmp is bit 14, 0x4000, and All has every bit set, which reads as -1
    // in a signed integer.
    EXPECT_EQ(values->property("all").toList(), (QVariantList{3, 2, -1, 3, 9, 0, 0x4000, -1}));

    const char* const holders[][2] = {
        {"ruvaka.tk46", "PresetCategoryID"},
        {"ruvaka.tk46", "PresetCategoryMask"},
        {"SceneManagement", "SceneListOperation"},
        {"PresetManagement", "PresetListOperation"},
    };
    for (const auto& holder : holders) {
        SCOPED_TRACE(holder[1]);
        QString errors;
        // For the first pair the document imports QtQml and ruvaka.tk46 1.0 and then tries to
        // create PresetCategoryID {}.
        auto object = r.create(QByteArray("import QtQml\nimport ") + holder[0] + " 1.0\n" + holder[1] + " {}\n", &errors);
        EXPECT_FALSE(object);
        // The wording is checked because a missing module or a misspelled type would also yield no
        // object, only with a different error.
        EXPECT_TRUE(errors.contains(QStringLiteral("Not creatable as it is an enum type."))) << errors.toStdString();
    }
}

TEST(QmlRegistrationTest, CreatableTypesAndModulesAreThere) {
    Registered r;
    QString errors;
    // An unknown module fails the whole document, so each import line is a check in itself, even
    // where no type of that module is used below.
    auto object = r.create(R"(
        import QtQml
        import ruvaka.tk46 1.0
        import AudioKit 1.0
        import SoundPadIO 1.0
        import QuickToolkit 1.0
        import QuickGadget 1.0
        import PermissionUtility 1.0
        import IOSDocumentPickingUtility 1.0
        import ShareUtility 1.0
        QtObject {
            property QtObject driver: RTUSBDriverAccessor {}
            property QtObject files: SoundPadFileDataList {}
            property QtObject permission: PermissionAccessor {}
            property QtObject picker: IOSDocumentPicker {}
            property QtObject share: ShareActivity {}
            property string driverVersion: driver.version()
            property var released
            Component.onCompleted: AudioSampleSynchronizerAPI.releaseEditAuthorityRequest(
                                       function(error, result) { released = [error, result] })
        })", &errors);
    ASSERT_TRUE(object) << errors.toStdString();
    for (const char* name : {"driver", "files", "permission", "picker", "share"})
        EXPECT_TRUE(object->property(name).value<QObject*>()) << name;
    // No driver installation on the test machine stores a version.
    EXPECT_EQ(object->property("driverVersion").toString(), QStringLiteral("----"));
    // The callback must already have run inside create(), because no events are processed between
    // the creation and this line. It gets null as the error and true as the result.
    EXPECT_EQ(object->property("released").toList(), (QVariantList{QVariant::fromValue(nullptr), true}));
}

TEST(DeviceUtilsTest, RecognisesTheMixersAudioDevicesByDescription) {
    Registered r;
    QString errors;
    // The script is reached through small QML functions, since invokeMethod() can call those by
    // name. Each wraps the text in an object with a description, the one field these cases supply.
    auto utils = r.create(R"(
        import QtQml
        import "qrc:/TKController/Utils/device-utils.js" as DeviceUtils
        QtObject {
            function input(d) { return DeviceUtils.matchTKStreamingInput({ description: d }) }
            function output(d) { return DeviceUtils.matchTKCh3Ch4Output({ description: d }) }
            function none() { return DeviceUtils.matchTKStreamingInput(null) || DeviceUtils.matchTKCh3Ch4Output(undefined) }
        })", &errors);
    ASSERT_TRUE(utils) << errors.toStdString();
    // The two matchers are independent: "2TR-1" satisfies both, and so does "CH3-4 Streaming",
    // once for each half of the text. The CH3/4 output is accepted as CH3/4, CH34 and CH3-4.
    struct Case {
        const char* description;
        bool input;
        bool output;
    } const cases[] = {
        {"Ruvaka TK46 Streaming", true, false},
        {"Ruvaka TK46 2TR-1", true, true},
        {"Ruvaka Audio TK46 CH3/4", false, true},
        {"Ruvaka TK46 CH34", false, true},
        {"Ruvaka TK46 CH3-4 Streaming", true, true},
        {"TK46 by Ruvaka Streaming", false, false},  // maker before model
        {"Ruvaka TK46", false, false},
        {"Built-in Microphone", false, false},
        {"Other TK46 Streaming", false, false},
        {"", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        QVariant in, out;
        // Untyped QML functions take and return QVariant, so both the argument and the result have
        // to be declared as such for the call to match.
        QMetaObject::invokeMethod(utils.get(), "input", Q_RETURN_ARG(QVariant, in), Q_ARG(QVariant, c.description));
        QMetaObject::invokeMethod(utils.get(), "output", Q_RETURN_ARG(QVariant, out), Q_ARG(QVariant, c.description));
        EXPECT_EQ(in.toBool(), c.input);
        EXPECT_EQ(out.toBool(), c.output);
    }
    QVariant none;
    // One call covers a null and an undefined device; the combined answer is false only if neither
    // matcher accepts its argument.
    QMetaObject::invokeMethod(utils.get(), "none", Q_RETURN_ARG(QVariant, none));
    EXPECT_FALSE(none.toBool());
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Created after GoogleTest has taken its own flags out of the arguments, and kept for the
    // whole run, as the QML engines in the tests need an application object.
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
