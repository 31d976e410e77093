import QtQuick
import QtQuick.Controls.Basic
import "qrc:/QuickGadget/BusyIndicators"

// Layered art with the product and maker logos and a spinner; swallows all input.
Item {
    id: root

    readonly property string base: "qrc:/TKController/LaunchScreen/"

    Image {
        anchors.fill: parent
        source: root.base + "back.svg"
        sourceSize: Qt.size(width, height)
    }
    Item {
        id: upperBand
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 260
        Image { anchors.fill: parent; source: root.base + "back_wh_3.svg"; sourceSize: Qt.size(width, height) }
        Image {
            anchors { top: parent.top; horizontalCenter: parent.horizontalCenter }
            width: 1024; height: parent.height
            source: root.base + "back_wh_2.svg"
            sourceSize: Qt.size(width, height)
        }
        Image { anchors.fill: parent; source: root.base + "back_wh_1.svg"; sourceSize: Qt.size(width, height) }
    }
    Item {
        id: lowerBand
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 260
        Image { anchors.fill: parent; source: root.base + "back_bk_3.svg"; sourceSize: Qt.size(width, height) }
        Image { anchors.fill: parent; source: root.base + "back_bk_2.svg"; sourceSize: Qt.size(width, height) }
        Image { anchors.fill: parent; source: root.base + "back_bk_1.svg"; sourceSize: Qt.size(width, height) }
    }
    Image {
        objectName: "productBand"
        anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter }
        height: 200
        source: root.base + "back_TK_logo.svg"
        sourceSize: Qt.size(width, height)
    }
    Image {
        objectName: "productLogo"
        anchors.centerIn: parent
        width: 800
        fillMode: Image.PreserveAspectFit
        source: root.base + "logo_TK46.png"
        smooth: true
    }
    Image {
        objectName: "makerLogo"
        x: 30
        y: 30
        width: 225
        fillMode: Image.PreserveAspectFit
        source: root.base + "logo_ruvaka.svg"
        sourceSize.width: 225
    }

    SharinganSpinner {
        id: spinner
        objectName: "spinner"
        radius: 20
        anchors { right: parent.right; bottom: parent.bottom; margins: 30 }
    }

    // Nothing behind the launch screen may be used while it is up.
    Button {
        anchors.fill: parent
        focusPolicy: Qt.NoFocus
        hoverEnabled: true
        background: Item {}
    }
}
