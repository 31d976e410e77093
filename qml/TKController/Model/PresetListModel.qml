import QtQuick
import Common

// The presets of the kinds in `categoryMask` as a list model sorted by the order key before
// the first ":" of their names (natural order: "2.10" after "2.9"). Each row has the roles
// id, metaData (name, category, rating, isFactory), index and displayName.
Item {
    id: root

    // Nothing to draw: kept out of the scene, which the renderer walks on every frame.
    visible: false

    readonly property alias model: list
    property int categoryMask: 0
    property bool includesFactory: true
    // The application's "PresetList" singleton; null where it is not registered (screens
    // run without it in their tests, and then the list stays empty).
    property QtObject presetList: lookUpPresetList()

    function lookUpPresetList() {
        try {
            return Qt.createQmlObject(
                "import QtQuick; import ruvaka.tk46; QtObject { property QtObject list: PresetList }",
                root, "PresetListModel").list
        } catch (e) {
            return null
        }
    }

    function split(name) {
        var text = String(name)
        var colon = text.indexOf(":")
        if (colon < 0)
            return { index: text, displayName: text }
        return { index: text.substring(0, colon), displayName: text.substring(colon + 1) }
    }

    function refresh() {
        var rows = []
        if (presetList) {
            var ids = presetList.getPresetIDs(categoryMask)
            var presets = presetList.getPresets(ids)
            for (var i = 0; i < presets.length; ++i) {
                var meta = presets[i]
                if (!includesFactory && meta.isFactory)
                    continue
                var parts = split(meta.name)
                rows.push({
                    id: ids[i],
                    metaData: { name: meta.name, category: meta.category, rating: meta.rating,
                                isFactory: meta.isFactory },
                    index: parts.index,
                    displayName: parts.displayName
                })
            }
        }
        rows.sort(function (a, b) { return NSort.natcompare(a.index, b.index) })
        list.clear()
        for (var r = 0; r < rows.length; ++r)
            list.append(rows[r])
    }

    ListModel {
        id: list

        function findById(id) {
            for (var i = 0; i < count; ++i) {
                if (get(i).id === id)
                    return i
            }
            return -1
        }
    }

    Connections {
        target: root.presetList
        function onPresetsChanged(operation, args) {
            // PresetListOperation: Remove 1, Modify 2, Refresh 3.
            if (operation === 1) {
                var row = list.findById(args.id)
                if (row >= 0)
                    list.remove(row)
            } else if (operation === 2 || operation === 3) {
                root.refresh()
            }
        }
    }

    onCategoryMaskChanged: refresh()
    onIncludesFactoryChanged: refresh()
    onPresetListChanged: refresh()
    Component.onCompleted: refresh()
}
