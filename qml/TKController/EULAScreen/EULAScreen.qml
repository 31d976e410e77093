import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import ruvaka.rqframework
import Common
import TKController.Overlay

// Asks the user to agree to the licence agreement and the privacy policy before the first
// use. NEXT is enabled only once both boxes are ticked.
Item {
    id: root

    readonly property alias loadingOverlay: overlay
    readonly property alias eulaCheckBox: eulaBox
    readonly property alias privacyCheckBox: privacyBox
    readonly property alias nextButton: nextButton

    signal nextClicked()

    // The shared check box; its label is drawn light, as the background is dark.
    component AgreeBox: TKCheckBox {
        id: box
        focusPolicy: Qt.NoFocus
        contentItem: Text {
            leftPadding: box.indicator.width + box.spacing
            text: box.text
            color: "#ffffff"
            font.family: TKStyle.current.text.font.family
            font.pixelSize: 13
            verticalAlignment: Text.AlignVCenter
        }
    }
    component Heading: Text {
        color: "#ffffff"
        font.family: TKStyle.current.text.font.family
        font.pixelSize: 14
        font.bold: true
    }
    component Statement: Text {
        color: "#d0d0d0"
        font.family: TKStyle.current.text.font.family
        font.pixelSize: 13
        wrapMode: Text.Wrap
        textFormat: Text.StyledText
        linkColor: "#3fc1c9"
        onLinkActivated: (link) => Qt.openUrlExternally(link)
        Layout.preferredWidth: 480
    }

    Image {
        anchors.fill: parent
        source: "qrc:/TKController/LaunchScreen/back.svg"
        sourceSize: Qt.size(width, height)
    }

    Item {
        id: frame
        anchors.fill: parent
        anchors.topMargin: RQScreen.safeAreaTopMargin
        anchors.leftMargin: RQScreen.safeAreaLeftMargin
        anchors.rightMargin: RQScreen.safeAreaRightMargin
        anchors.bottomMargin: RQScreen.safeAreaBottomMargin

        Item {
            id: upper
            width: parent.width
            height: parent.height * 0.7
            Image {
                x: 30
                y: 30
                height: 20
                fillMode: Image.PreserveAspectFit
                source: "qrc:/TKController/LaunchScreen/logo_ruvaka.svg"
                sourceSize.height: 20
            }
            GridLayout {
                anchors.centerIn: parent
                columns: 2
                columnSpacing: 40
                rowSpacing: 10
                Heading { text: qsTr("End User Licenese Agreement"); Layout.columnSpan: 2 }
                Statement { text: qsTr("I agree to the End User License Agreement.") }
                AgreeBox { id: eulaBox; objectName: "eulaCheckBox"; text: qsTr("I agree") }
                Item { Layout.columnSpan: 2; Layout.preferredHeight: 30 }
                Heading { text: qsTr("Privacy Policy"); Layout.columnSpan: 2 }
                Statement { text: qsTr("I agree to the Privacy Policy.") }
                AgreeBox { id: privacyBox; objectName: "privacyCheckBox"; text: qsTr("I agree") }
            }
        }
        Item {
            anchors.top: upper.bottom
            anchors.bottom: parent.bottom
            width: parent.width
            Button {
                id: nextButton
                objectName: "nextButton"
                anchors.centerIn: parent
                width: 120
                height: 32
                enabled: eulaBox.checked && privacyBox.checked
                opacity: enabled ? 1 : 0.3
                focusPolicy: Qt.NoFocus
                text: "NEXT"
                onClicked: root.nextClicked()
                contentItem: Text {
                    text: nextButton.text
                    color: "#ffffff"
                    font.family: TKStyle.current.text.font.family
                    font.pixelSize: 14
                    font.bold: true
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                background: Rectangle {
                    radius: 4
                    color: nextButton.down ? "#40000000" : "transparent"
                    border.width: 1
                    border.color: "#ffffff"
                }
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 16
                text: "\u00A9 2026 Ruvaka Music. All rights reserved."
                color: "#909090"
                font.family: TKStyle.current.text.font.family
                font.pixelSize: 11
            }
        }
    }

    LoadingOverlayPopup {
        id: overlay
        type: LoadingOverlay.Type.Sharingan
    }
}
