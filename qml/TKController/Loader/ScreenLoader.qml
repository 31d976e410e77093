import QtQuick

// Loads a screen in the background when launched, fades it out and frees it when closed.
Loader {
    id: root

    asynchronous: true
    active: false

    // Resolves when the screen is ready, rejects when it fails to load.
    function launch() {
        return new Promise(function (resolve, reject) {
            function onStatus() {
                if (root.status === Loader.Ready) {
                    root.statusChanged.disconnect(onStatus)
                    resolve(root.item)
                } else if (root.status === Loader.Error) {
                    root.statusChanged.disconnect(onStatus)
                    reject(new Error("screen failed to load: " + root.source))
                }
            }
            root.statusChanged.connect(onStatus)
            root.active = true
            // Already settled (a synchronous or earlier load) means no further change comes.
            onStatus()
        })
    }

    function close() {
        fadeOut.restart()
    }

    // Frees the screen at once, for a window that is going away. A screen still being built
    // in the background is left to go with its window: Qt 6.4 crashes when an unfinished
    // build is cut short.
    function release() {
        if (root.status !== Loader.Loading)
            root.active = false
    }

    SequentialAnimation {
        id: fadeOut
        PropertyAction { target: root; property: "layer.enabled"; value: true }
        NumberAnimation { target: root; property: "opacity"; to: 0; duration: 200; easing.type: Easing.OutQuad }
        PropertyAction { target: root; property: "layer.enabled"; value: false }
        ScriptAction {
            script: {
                root.source = ""
                root.sourceComponent = undefined
                gc()
            }
        }
    }
}
