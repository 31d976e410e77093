import QtQuick
import QuickToolkit
import "qrc:/QuickGadget/BusyIndicators"

// The area beside the lists that shows the page a list selected. Each page is created the
// first time it is selected, in the background, and then kept.
Item {
    id: root

    property string targetDetailView: "none"
    property real leftPadding: 0
    readonly property bool closed: d.closed
    readonly property var loaders: d.loaders
    // The page shown now, or null while it is still being created.
    readonly property Item currentPage: {
        var l = d.loaders[targetDetailView]
        return l && l.status === Loader.Ready ? l.item : null
    }
    readonly property bool spinnerVisible: spinner.visible

    // Page name → document. Pages whose document is not part of the program yet cannot be
    // selected (see hasPage()).
    readonly property var pages: ({
        "console-files": "ConsoleFiles/ConsoleFiles.qml",
        "privacy": "Privacy/Privacy.qml",
        "license": "License/License.qml",
        "sound-pad-files": "SoundPadFiles/SoundPadFiles.qml",
        "settings.language": "Settings/Language.qml",
        "settings.stereo-pair": "Settings/StereoPair.qml",
        "settings.assignable-foot-switch": "Settings/AssignableFootSwitch.qml",
        "settings.mix-minus": "Settings/MixMinus.qml",
        "settings.headset-gain": "Settings/HeadsetGain.qml",
        "settings.output": "Settings/Output.qml",
        "settings.ch1-prest-led-color": "Settings/Ch1PresetLEDColor.qml",
        "settings.options": "Settings/Options.qml",
        "developer": "Developer/Developer.qml"
    })

    function pageUrl(name) {
        return pages[name] ? "qrc:/TKController/Menu/" + pages[name] : ""
    }

    function hasPage(name) {
        var url = pageUrl(name)
        if (url === "")
            return false
        var path = NewPath.fromUrl(url)
        return path !== null && path.isFile
    }

    function open() {
        if (!d.closed && !slide.running)
            return
        d.closed = false
        slide.to = 0
        slide.restart()
    }

    function close() {
        if (d.closed)
            return
        d.closed = true
        slide.to = root.closedX
        slide.restart()
    }

    readonly property real closedX: -(width - leftPadding)

    x: closedX
    visible: !d.closed || slide.running
    clip: true

    onTargetDetailViewChanged: d.activate(targetDetailView)
    onClosedXChanged: {
        if (d.closed && !slide.running)
            x = closedX
    }

    NumberAnimation {
        id: slide
        target: root
        property: "x"
        duration: 300
        easing.type: Easing.OutCubic
    }

    QtObject {
        id: d
        property bool closed: true
        property var loaders: ({})

        function activate(name) {
            if (name === "none" || loaders[name] !== undefined || !root.hasPage(name))
                return
            var loader = pageLoader.createObject(pageArea, { name: name, source: root.pageUrl(name) })
            var next = Object.assign({}, loaders)
            next[name] = loader
            loaders = next
        }

        function unloadAll() {
            // Pages may own popups; they go before the area does, while everything they refer
            // to still exists.
            for (var name in loaders) {
                var l = loaders[name]
                if (l) {
                    l.active = false
                    l.source = ""
                }
            }
        }
    }

    Component.onDestruction: d.unloadAll()

    Rectangle {
        anchors.fill: parent
        color: "#1c1e20"
        // Clicks on the page's background stay in the menu.
        MouseArea { anchors.fill: parent }
    }

    Item {
        id: pageArea
        x: root.leftPadding
        width: root.width - root.leftPadding
        height: root.height
    }

    Component {
        id: pageLoader
        Loader {
            id: loader
            property string name
            readonly property bool selected: root.targetDetailView === name
            anchors.fill: parent
            asynchronous: true
            visible: selected && status === Loader.Ready
            opacity: 0
            onStatusChanged: {
                if (status === Loader.Ready)
                    fadeIn.restart()
            }
            SequentialAnimation {
                id: fadeIn
                PropertyAction { target: loader; property: "layer.enabled"; value: true }
                NumberAnimation { target: loader; property: "opacity"; from: 0; to: 1; duration: 200; easing.type: Easing.OutQuad }
                PropertyAction { target: loader; property: "layer.enabled"; value: false }
            }
        }
    }

    SharinganSpinner {
        id: spinner
        x: pageArea.x + (pageArea.width - width) / 2
        anchors.verticalCenter: parent.verticalCenter
        radius: 20
        useCircle: true
        visible: root.targetDetailView !== "none" && root.currentPage === null
        running: visible
    }
}
