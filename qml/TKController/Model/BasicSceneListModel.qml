import QtQuick

// The stored scenes of `target` as the nine rows of the console-files table: one Occupied row
// per scene in list order, then the New row that offers another, then Empty rows. Scenes past
// the ninth are not shown. After the first set-up the rows follow the list's change signals
// only, so that a change moves the rows it touches rather than rebuilding the table.
Item {
    id: root

    enum SlotStatus { Occupied, New, Empty }

    readonly property alias model: rows
    readonly property int maxSceneCount: 9
    property QtObject target: null
    // How many scenes the rows believe the target holds.
    property int sceneCount: 0

    function sceneData(scene) {
        return { name: scene.name, dateCreated: scene.dateCreated, comment: scene.comment }
    }

    function setupModel() {
        rows.clear()
        var scenes = target ? target.scenes : []
        for (var i = 0; i < scenes.length; ++i)
            rows.append({ status: BasicSceneListModel.SlotStatus.Occupied, metaData: sceneData(scenes[i]) })
        sceneCount = scenes.length
        rows.append({ status: BasicSceneListModel.SlotStatus.New, metaData: { name: "" } })
        fitModel()
    }

    function fitModel() {
        while (rows.count > maxSceneCount)
            rows.remove(rows.count - 1)
        while (rows.count < maxSceneCount)
            rows.append({ status: BasicSceneListModel.SlotStatus.Empty, metaData: { name: "" } })
        if (sceneCount < rows.count && rows.get(sceneCount).status !== BasicSceneListModel.SlotStatus.New)
            rows.setProperty(sceneCount, "status", BasicSceneListModel.SlotStatus.New)
    }

    onTargetChanged: setupModel()
    Component.onCompleted: setupModel()

    ListModel { id: rows }

    Connections {
        target: root.target
        // The list's operations: Add 0, Remove 1, Modify 2, Refresh 3.
        function onScenesChanged(operation, args) {
            // With more entries than rows, a change may bring a hidden entry into view or
            // concern none shown: the rows are set up again from the list.
            if ((operation === 0 || operation === 1) && root.sceneCount >= root.maxSceneCount) {
                root.setupModel()
                return
            }
            switch (operation) {
            case 0:
                rows.insert(args.index, { status: BasicSceneListModel.SlotStatus.Occupied,
                                          metaData: root.sceneData(args.metaData) })
                ++root.sceneCount
                root.fitModel()
                break
            case 1:
                --root.sceneCount
                rows.remove(args.index)
                root.fitModel()
                break
            case 2:
                if (args.index < 0 || args.index >= root.sceneCount || args.index >= rows.count)
                    break
                rows.set(args.index, { status: BasicSceneListModel.SlotStatus.Occupied,
                                       metaData: root.sceneData(args.metaData) })
                break
            case 3:
                root.setupModel()
                break
            }
        }
    }
}
