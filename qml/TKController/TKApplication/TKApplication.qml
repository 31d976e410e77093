pragma Singleton
import QtQuick
import QtQuick.Controls.Basic

// Interface state every screen shares. Holds data only; the main window fills it from the
// stored settings.
QtObject {
    readonly property string version: Qt.application.version
    property bool developerMode: false
    property QtObject developerControls: QtObject {
        property bool detailModeMainView: false
        property bool channelFX: false
        property bool voiceChanger: false
        property bool streaming: false
        property bool soundPadFX: false
        property bool padSettings: false
        property bool mixMinus: false
        property bool assignableFootSwitch: false
        property bool soundCheck: false
    }
    property QtObject soundCheck: QtObject {
        property bool allowOffline: false
    }
    property int dialInputMode: Dial.Circular
    property string soundSettingsMode: "none"
    property bool firmwareUpdating: false
    property bool analyticsEnabled: true
}
