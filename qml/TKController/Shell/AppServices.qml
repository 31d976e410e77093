pragma Singleton
import QtQuick

// The application's own services (analytics, the sound-pad synchroniser, the presets, the
// scenes, the console files and the pad sounds) live in a module it registers at run time. They are looked up lazily, so that the screens also run
// where that module is absent (the screen tests); a call to a missing service does nothing.
QtObject {
    id: root

    property QtObject lookup: null

    function service(name) {
        if (lookup === null) {
            try {
                lookup = Qt.createQmlObject(
                    "import QtQuick; import ruvaka.tk46; QtObject {"
                    + " function get(n) { return n === 'FirebaseAnalytics' ? FirebaseAnalytics"
                    + " : n === 'AudioSampleSynchronizerAPI' ? AudioSampleSynchronizerAPI"
                    + " : n === 'PresetList' ? PresetList"
                    + " : n === 'SceneList' ? SceneList"
                    + " : n === 'ConsoleFileList' ? ConsoleFileList"
                    + " : n === 'PadSoundDataList' ? PadSoundDataList : null }"
                    + " function create(n, parent) { return n === 'SoundPadFileDataList'"
                    + " ? Qt.createQmlObject('import ruvaka.tk46; SoundPadFileDataList {}', parent, n) : null }"
                    + " function enumValue(n, key) { return n === 'FirebaseAnalytics' ? FirebaseAnalytics[key]"
                    + " : n === 'PresetCategoryMask' ? PresetCategoryMask[key]"
                    + " : n === 'PresetCategoryID' ? PresetCategoryID[key] : undefined } }",
                    root, "AppServices")
            } catch (e) {
                lookup = none
            }
        }
        return lookup.get(name)
    }

    // A new object of the application's creatable type `name`, owned by `parent`; null where
    // the type is not registered.
    function create(name, parent) {
        service(name)
        return typeof lookup.create === "function" ? lookup.create(name, parent) : null
    }

    // Calls `method` of the service `name` with `args` when the service offers it.
    function call(name, method, args) {
        var s = service(name)
        if (s && typeof s[method] === "function")
            s[method].apply(s, args || [])
    }

    // An enumeration value of a service's type, such as ("FirebaseAnalytics", "Detail").
    function enumValue(name, key) {
        service(name)
        return lookup.enumValue(name, key)
    }

    property QtObject none: QtObject {
        function get(n) { return null }
        function enumValue(n, key) { return undefined }
        function create(n, parent) { return null }
    }
}
