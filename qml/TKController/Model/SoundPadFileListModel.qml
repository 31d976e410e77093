import QtQuick

// The sound-pad files of `target` (a sound-pad file list) as the nine rows of the sound-pad
// files table: one Occupied row per file in list order, then the New row, then Empty rows.
// Row i is file i of the list, so the page hands row indexes to the list. Files past the ninth
// are not shown.
Item {
    id: root

    enum SlotStatus { Occupied, New, Empty }

    readonly property alias model: rows
    readonly property int maxSceneCount: 9
    property QtObject target: null
    // How many files the rows believe the target holds.
    property int sceneCount: 0

    function setupModel() {
        rows.clear()
        var files = target ? target.soundPadFileDataList : []
        for (var i = 0; i < files.length; ++i)
            rows.append({ status: SoundPadFileListModel.SlotStatus.Occupied, metaData: files[i] })
        sceneCount = files.length
        rows.append({ status: SoundPadFileListModel.SlotStatus.New, metaData: { name: "" } })
        fitModel()
    }

    function fitModel() {
        while (rows.count > maxSceneCount)
            rows.remove(rows.count - 1)
        while (rows.count < maxSceneCount)
            rows.append({ status: SoundPadFileListModel.SlotStatus.Empty, metaData: { name: "" } })
        if (sceneCount < rows.count && rows.get(sceneCount).status !== SoundPadFileListModel.SlotStatus.New)
            rows.setProperty(sceneCount, "status", SoundPadFileListModel.SlotStatus.New)
    }

    onTargetChanged: setupModel()
    Component.onCompleted: setupModel()

    ListModel { id: rows }

    Connections {
        target: root.target
        // The list's operations: Add 0, Remove 1, Modify 2, Refresh 3.
        function onSoundPadFileDataListUpdated(operation, data) {
            // With more entries than rows, a change may bring a hidden entry into view or
            // concern none shown: the rows are set up again from the list.
            if ((operation === 0 || operation === 1) && root.sceneCount >= root.maxSceneCount) {
                root.setupModel()
                return
            }
            switch (operation) {
            case 0:
                rows.insert(data.index, { status: SoundPadFileListModel.SlotStatus.Occupied, metaData: data })
                ++root.sceneCount
                root.fitModel()
                break
            case 1:
                --root.sceneCount
                rows.remove(data.index)
                root.fitModel()
                break
            case 2:
                if (data.index < 0 || data.index >= root.sceneCount || data.index >= rows.count)
                    break
                rows.set(data.index, { status: SoundPadFileListModel.SlotStatus.Occupied, metaData: data })
                break
            case 3:
                root.setupModel()
                break
            }
        }
    }
}
