import QtQuick
import Common
import TKController

// The sound-check wizard's window; its content closes it at the end.
BasicPopupWindow {
    id: root

    readonly property Item main: contentLoader.item

    width: 984
    height: 560
    backColor: TKControllerStyle.current.colors.soundCheckBgPrimary
    contentLoader.source: "qrc:/TKController/SoundCheck/SoundCheckMain.qml"

    Connections {
        target: root.contentLoader.item
        ignoreUnknownSignals: true
        function onClosed() { root.close() }
    }
}
