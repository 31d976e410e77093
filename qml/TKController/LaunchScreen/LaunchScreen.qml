import QtQuick
import QtQuick.Controls.Basic
import "qrc:/QuickGadget/BusyIndicators"
import TKController.LaunchScreen

// The product and maker art and a spinner; swallows all input.
Item {
    id: root

    // The whole still picture, painted once at the window's size.
    LaunchArt {
        anchors.fill: parent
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
