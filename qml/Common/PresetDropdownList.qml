import QtQuick
import QtQuick.Controls.Basic
import Common
import TKController
import TKController.Window

// Lists the presets of the kinds in `categoryMask` and recalls the one clicked. It never
// shows a chosen entry.
TKDropdownList {
    id: root

    property int categoryMask: 0
    readonly property alias presets: presetModel.model
    // The object that lists and recalls presets: recall(deviceID, id, callback(error, result)).
    property alias presetList: presetModel.presetList
    readonly property QtObject alertWindow: alert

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
            alert.descriptionText = error && error.message !== undefined ? error.message : String(error)
            alert.launch()
        })
    }

    delegate: ItemDelegate {
        id: row
        required property string displayName
        width: ListView.view ? ListView.view.width : root.width
        height: root.height * 1.5
        // The list's current row is the one pointed at (the entries' own "index" is their number).
        highlighted: ListView.isCurrentItem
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

    AlertWindow {
        id: alert
        objectName: "presetRecallAlert"
        titleText: "Failed to recall"
    }
}
