import QtQuick

// The application's stored scenes (its "SceneList") as the nine table rows; no rows but the
// New one where that list is not registered.
BasicSceneListModel {
    id: root

    function lookUpSceneList() {
        try {
            return Qt.createQmlObject(
                "import QtQuick; import ruvaka.tk46; QtObject { property QtObject list: SceneList }",
                root, "SceneListModel").list
        } catch (e) {
            return null
        }
    }

    target: lookUpSceneList()
}
