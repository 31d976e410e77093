import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Controls as QQC
import Common
import TKController

// A list of named choices bound to one parameter in index form.
ComboBox {
    id: root

    property int paramID
    property color backgroundColor: "#292d30"

    implicitHeight: 30
    leftPadding: 8
    currentIndex: handler.current - handler.minimum
    onActivated: (i) => {
        if (i + handler.minimum !== handler.current)
            handler.setCurrent(i + handler.minimum)
    }

    RQIndexParamHandler {
        id: handler
        deviceID: TK46ConnectionWatcher.currentDeviceID
        paramID: root.paramID
    }

    contentItem: Text {
        leftPadding: 0
        text: root.displayText
        font.family: TKStyle.current.text.font.family
        font.pixelSize: 13
        color: "#ffffff"
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
    indicator: Text {
        x: root.width - width - 10
        anchors.verticalCenter: parent.verticalCenter
        text: "\u25BE"
        color: "#c0c0c0"
        font.pixelSize: 12
    }
    background: Rectangle {
        radius: 4
        color: root.backgroundColor
        border.width: 1
        border.color: "#4a4e52"
    }
}
