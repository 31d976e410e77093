import QtQuick
import QtQuick.Controls.Basic
import "qrc:/QuickGadget/BusyIndicators"

// Layered art with the product and maker logos and a spinner; swallows all input.
Item {
    id: root

    readonly property string base: "qrc:/TKController/LaunchScreen/"
    // The art is drawn once, at the size the fixed-size window gives it. Bound to the items'
    // sizes it was drawn again at every step of the first layout (natural size, then width,
    // then height), which held the first frame back.
    readonly property real fullWidth: 1018
    readonly property real fullHeight: 720
    readonly property real bandHeight: 260

    Image {
        anchors.fill: parent
        source: root.base + "back.svg"
        sourceSize: Qt.size(root.fullWidth, root.fullHeight)
    }
    Item {
        id: upperBand
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: root.bandHeight
        Image { anchors.fill: parent; source: root.base + "back_wh_3.svg"; sourceSize: Qt.size(root.fullWidth, root.bandHeight) }
        Image {
            anchors { top: parent.top; horizontalCenter: parent.horizontalCenter }
            width: 1024; height: parent.height
            source: root.base + "back_wh_2.svg"
            sourceSize: Qt.size(1024, root.bandHeight)
        }
        Image { anchors.fill: parent; source: root.base + "back_wh_1.svg"; sourceSize: Qt.size(root.fullWidth, root.bandHeight) }
    }
    Item {
        id: lowerBand
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: root.bandHeight
        Image { anchors.fill: parent; source: root.base + "back_bk_3.svg"; sourceSize: Qt.size(root.fullWidth, root.bandHeight) }
        Image { anchors.fill: parent; source: root.base + "back_bk_2.svg"; sourceSize: Qt.size(root.fullWidth, root.bandHeight) }
        Image { anchors.fill: parent; source: root.base + "back_bk_1.svg"; sourceSize: Qt.size(root.fullWidth, root.bandHeight) }
    }
    Image {
        objectName: "productBand"
        anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter }
        height: 200
        source: root.base + "back_TK_logo.svg"
        sourceSize: Qt.size(root.fullWidth, 200)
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
