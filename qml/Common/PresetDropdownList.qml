import QtQuick
import QtQuick.Controls.Basic
import Common
import TKController

// Lists the presets of the kinds in `categoryMask` and recalls the one clicked. It never
// shows a chosen entry.
TKDropdownList {
    id: root

    property int categoryMask: 0
    readonly property alias presets: presetModel.model
    // The object that lists and recalls presets: recall(deviceID, id, callback(error, result)).
    property alias presetList: presetModel.presetList

    PresetListModel {
        id: presetModel
        categoryMask: root.categoryMask
    }

    model: presets
    textRole: "displayName"
    displayText: "Preset"
    currentIndex: -1

    onActivated: (index) => {
        var entry = index >= 0 && index < root.presets.count ? root.presets.get(index) : null
        root.currentIndex = -1
        recall(entry ? entry.id : undefined)
    }

    function recall(id) {
        return new Promise(function (resolve, reject) {
            if (!root.presetList)
                reject(new Error("intenal-error"))
            else
                root.presetList.recall(TK46ConnectionWatcher.currentDeviceID, id, function (error, result) {
                    if (error)
                        reject(error)
                    else if (result === false)
                        reject(new Error("intenal-error"))
                    else
                        resolve(result)
                })
        }).catch(function (error) {
            alert.text = error && error.message !== undefined ? error.message : String(error)
            alert.open()
        })
    }

    delegate: ItemDelegate {
        id: row
        required property int index
        required property string displayName
        width: ListView.view ? ListView.view.width : root.width
        height: root.height * 1.5
        contentItem: Text {
            text: row.displayName
            font: root.font
            color: root.defaultStyle.text.color
            horizontalAlignment: Text.AlignLeft
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }
        background: Rectangle {
            color: row.highlighted ? "#7c484848" : "transparent"
        }
    }

    BasicModal {
        id: alert
        property string text
        width: 360
        contentItem: Column {
            spacing: 16
            HeaderText { width: alert.availableWidth; text: qsTr("Failed to recall"); horizontalAlignment: Text.AlignHCenter }
            BodyText { width: alert.availableWidth; text: alert.text; horizontalAlignment: Text.AlignHCenter }
            BasicButton {
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("OK")
                onClicked: alert.close()
            }
        }
    }
}
