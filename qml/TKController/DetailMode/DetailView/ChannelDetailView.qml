import QtQuick
import QtQuick.Layouts
import Common
import ruvaka.rqframework
import TKController
import TKController.Graph
import "qrc:/QuickGadget/BusyIndicators"

// The channel popup's content: a tab bar of live thumbnails of the channel's blocks with its
// meters, and the page of the chosen block. Each page is compiled the first time its tab is
// chosen and then kept.
Rectangle {
    id: root

    enum ContentType { None, GATE, COMP, EQ, VoiceChanger, AMP, FX }

    property int channel: 1
    property int contentType: ChannelDetailView.ContentType.None
    property color backgroundColor: "#101216"
    radius: 12

    readonly property bool paired: pair.current !== 0
    readonly property string titleText: paired ? "CH 1/2" : (channel === 2 ? "CH2" : "CH1")
    readonly property string dev: TK46ConnectionWatcher.currentDeviceID
    readonly property alias tabBar: tabBar
    readonly property alias header: header
    readonly property alias marker: marker
    // The loader of each page by content type; null for None.
    readonly property var pages: [null, gatePage, compPage, eqPage, vcPage, ampPage, fxPage]

    color: backgroundColor

    function updateMeter() {
        inGroup.updateMeter()
        outGroup.updateMeter()
        fxOutGroup.updateMeter()
    }

    function activateSelected() {
        var page = pages[contentType]
        if (page && !page.active)
            page.active = true
    }
    onContentTypeChanged: activateSelected()
    Component.onCompleted: {
        activateSelected()
        markerShown()
    }

    RQIndexParamHandler { id: pair; deviceID: root.dev; paramID: RQParamID.MIC1_PAIR }
    RQIndexParamHandler {
        id: compType
        deviceID: root.dev
        paramID: root.channel === 2 ? RQParamID.MIC2_COMP_TYPE : RQParamID.MIC1_COMP_TYPE
    }
    // The tab bar, its left corners rounded like the view.
    Rectangle {
        id: tabBar
        objectName: "tabBar"
        width: 120
        height: parent.height
        radius: root.radius
        color: "#61646a"
        Rectangle {
            anchors.right: parent.right
            width: root.radius
            height: parent.height
            color: parent.color
        }

        ColumnLayout {
            id: tabColumn
            anchors.fill: parent
            anchors.topMargin: 12
            anchors.bottomMargin: 35
            spacing: 0

            MeterGroup {
                id: inGroup
                objectName: "inMeterGroup"
                Layout.alignment: Qt.AlignHCenter
                title: "IN"
                leftMeterID: root.channel === 2 ? RQMeterID.Input_Ch2 : RQMeterID.Input_Ch1
                rightMeterID: RQMeterID.Input_Ch2
                stereo: root.paired
            }
            DetailTabItem {
                id: gateTab
                objectName: "gateTab"
                Layout.alignment: Qt.AlignHCenter
                text: "GATE"
                readonly property int contentType: ChannelDetailView.ContentType.GATE
                checked: root.contentType === contentType
                onClicked: root.contentType = contentType
                ChannelGateGraph {
                    objectName: "gateThumbnail"
                    anchors.fill: parent
                    channel: root.channel
                }
            }
            DetailTabItem {
                id: compTab
                objectName: "compTab"
                Layout.alignment: Qt.AlignHCenter
                text: "COMP"
                readonly property int contentType: ChannelDetailView.ContentType.COMP
                checked: root.contentType === contentType
                onClicked: root.contentType = contentType
                ChannelCompGraph {
                    objectName: "compThumbnail"
                    anchors.fill: parent
                    visible: compType.current === 0
                    channel: root.channel
                }
                ChannelCompanderGraph {
                    objectName: "companderThumbnail"
                    anchors.fill: parent
                    visible: compType.current !== 0
                    channel: root.channel
                    type: compType.current === 1 ? "companderH" : compType.current === 2 ? "companderS" : ""
                }
            }
            DetailTabItem {
                id: eqTab
                objectName: "eqTab"
                Layout.alignment: Qt.AlignHCenter
                text: "EQ"
                readonly property int contentType: ChannelDetailView.ContentType.EQ
                checked: root.contentType === contentType
                onClicked: root.contentType = contentType
                ChannelEQGraph {
                    objectName: "eqThumbnail"
                    anchors.fill: parent
                    channel: root.channel
                }
            }
            DetailTabItem {
                id: vcTab
                objectName: "vcTab"
                Layout.alignment: Qt.AlignHCenter
                visible: root.channel !== 2
                enabled: !root.paired
                text: "VC"
                readonly property int contentType: ChannelDetailView.ContentType.VoiceChanger
                checked: root.contentType === contentType
                onClicked: root.contentType = contentType
                Row {
                    anchors.centerIn: parent
                    spacing: 8
                    SmallDial { paramID: RQParamID.MIC1_VT_VH_TRANS }
                    SmallDial { paramID: RQParamID.MIC1_VT_VH_FORMANT }
                }
            }
            DetailTabItem {
                id: ampTab
                objectName: "ampTab"
                Layout.alignment: Qt.AlignHCenter
                visible: root.channel === 2
                text: "AMP SIM"
                readonly property int contentType: ChannelDetailView.ContentType.AMP
                checked: root.contentType === contentType
                onClicked: root.contentType = contentType
                Row {
                    anchors.centerIn: parent
                    spacing: 4
                    SmallDial { paramID: RQParamID.GAS_HI_LO }
                    SmallDial { paramID: RQParamID.GAS_GAIN }
                    SmallDial { paramID: RQParamID.GAS_MASTER }
                }
            }
            MeterGroup {
                id: outGroup
                objectName: "outMeterGroup"
                Layout.alignment: Qt.AlignHCenter
                title: "OUT"
                leftMeterID: root.channel === 2 ? RQMeterID.Input_Ch2_Post_Fader : RQMeterID.Input_Ch1_Post_Fader
                rightMeterID: RQMeterID.Input_Ch2_Post_Fader
                stereo: root.paired
            }
            Rectangle {
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: 110
                Layout.preferredHeight: 2
                color: "#60525252"
            }
            DetailTabItem {
                id: fxTab
                objectName: "fxTab"
                Layout.alignment: Qt.AlignHCenter
                text: "FX"
                readonly property int contentType: ChannelDetailView.ContentType.FX
                checked: root.contentType === contentType
                onClicked: root.contentType = contentType
                FXThumbnail {
                    id: fxThumb
                    objectName: "fxThumbnail"
                    anchors.fill: parent
                    channel: root.channel
                    backgroundColor: root.backgroundColor
                }
            }
            MeterGroup {
                id: fxOutGroup
                objectName: "fxOutMeterGroup"
                Layout.alignment: Qt.AlignHCenter
                title: "FX OUT"
                stereo: true
                leftMeterID: root.paired ? RQMeterID.FXOUT_MIX_L
                             : root.channel === 2 ? RQMeterID.Input_FX2_OUT_L : RQMeterID.Input_FX1_OUT_L
                rightMeterID: root.paired ? RQMeterID.FXOUT_MIX_R
                              : root.channel === 2 ? RQMeterID.Input_FX2_OUT_R : RQMeterID.Input_FX1_OUT_R
            }
        }
    }

    // Points from the tab bar at the chosen tab, in the page's colour.
    Canvas {
        id: marker
        objectName: "selectionMarker"
        readonly property Item tab: [null, gateTab, compTab, eqTab, vcTab, ampTab, fxTab][root.contentType] || null
        readonly property real targetY: tab ? tabColumn.y + tab.y + tab.button.y + tab.button.height / 2 - height / 2 : 0
        property bool animated: false
        // Slides to its tab; placed at once while the view is hidden or just shown.
        function follow() {
            slide.stop()
            if (animated) {
                slide.to = targetY
                slide.restart()
            } else {
                y = targetY
            }
        }
        onTargetYChanged: follow()
        Component.onCompleted: follow()
        x: tabBar.width - width + 2
        width: 12
        height: 26
        visible: tab !== null && tab.visible
        NumberAnimation {
            id: slide
            target: marker
            property: "y"
            duration: 100
            easing.type: Easing.OutCubic
        }
        onPaint: {
            var ctx = getContext("2d")
            ctx.reset()
            ctx.fillStyle = root.backgroundColor
            ctx.beginPath()
            ctx.moveTo(width, 0)
            ctx.lineTo(0, height / 2)
            ctx.lineTo(width, height)
            ctx.closePath()
            ctx.fill()
        }
    }
    // On showing, the marker jumps to its tab; afterwards it slides.
    function markerShown() {
        marker.animated = false
        marker.follow()
        if (visible)
            Qt.callLater(() => { marker.animated = root.visible })
    }
    onVisibleChanged: markerShown()

    Item {
        id: contentArea
        objectName: "contentArea"
        anchors.left: tabBar.right
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom

        PageLoader {
            view: root
            id: gatePage
            objectName: "gatePage"
            contentType: ChannelDetailView.ContentType.GATE
            url: "qrc:/TKController/DetailMode/DetailView/GateDetailView.qml"
        }
        PageLoader {
            view: root
            id: compPage
            objectName: "compPage"
            contentType: ChannelDetailView.ContentType.COMP
            url: "qrc:/TKController/DetailMode/DetailView/CompDetailView.qml"
        }
        PageLoader {
            view: root
            id: eqPage
            objectName: "eqPage"
            contentType: ChannelDetailView.ContentType.EQ
            url: "qrc:/TKController/DetailMode/DetailView/EQDetailView.qml"
        }
        PageLoader {
            view: root
            id: vcPage
            objectName: "vcPage"
            contentType: ChannelDetailView.ContentType.VoiceChanger
            url: "qrc:/TKController/DetailMode/DetailView/VoiceChangerDetailView.qml"
            passChannel: false
        }
        PageLoader {
            view: root
            id: ampPage
            objectName: "ampPage"
            contentType: ChannelDetailView.ContentType.AMP
            url: "qrc:/TKController/DetailMode/DetailView/AMPDetailView.qml"
            passChannel: false
        }
        PageLoader {
            view: root
            id: fxPage
            objectName: "fxPage"
            contentType: ChannelDetailView.ContentType.FX
            url: "qrc:/TKController/DetailMode/DetailView/FXDetailView.qml"
        }

        // Above the pages, whose heading rows reach up under it.
        DetailPopupHeader {
            id: header
            objectName: "header"
            anchors.left: parent.left
            anchors.right: parent.right
            titleText: root.titleText
        }

        SharinganSpinner {
            objectName: "pageSpinner"
            anchors.centerIn: parent
            radius: 20
            useCircle: true
            readonly property var page: root.pages[root.contentType]
            visible: !!page && !page.shown
            running: visible
        }
    }

    // A page, loaded in the background the first time its tab is chosen and then kept.
    component PageLoader: Loader {
        id: loader
        property Item view
        property int contentType
        property url url
        property bool passChannel: true
        readonly property bool shown: status === Loader.Ready && visible

        anchors.fill: parent
        active: false
        asynchronous: true
        visible: status === Loader.Ready && view.contentType === contentType
        opacity: 0

        onActiveChanged: {
            if (active)
                setSource(url, passChannel ? { channel: view.channel } : {})
        }
        onLoaded: {
            if (passChannel)
                item.channel = Qt.binding(() => loader.view.channel)
            fade.start()
        }
        SequentialAnimation {
            id: fade
            PropertyAction { target: loader; property: "layer.enabled"; value: true }
            NumberAnimation { target: loader; property: "opacity"; from: 0; to: 1; duration: 200; easing.type: Easing.OutQuad }
            PropertyAction { target: loader; property: "layer.enabled"; value: false }
        }
    }

    // The title above one level bar, or above two 3 apart when stereo.
    component MeterGroup: Column {
        id: group
        property string title: ""
        property int leftMeterID: RQMeterID.InvalidID
        property int rightMeterID: RQMeterID.InvalidID
        property bool stereo: false
        property string deviceID: TK46ConnectionWatcher.currentDeviceID
        function updateMeter() {
            leftBar.updateMeter()
            if (stereo)
                rightBar.updateMeter()
        }
        width: 80
        spacing: 3
        TKText {
            state: String(TKText.DetailModeOverviewMeterTitle)
            text: group.title
        }
        TKLevelMeter {
            id: leftBar
            objectName: "leftMeter"
            width: group.width
            height: 7
            landscape: true
            deviceID: group.deviceID
            meterID: group.leftMeterID
            expression: RQMeterDataAccessor.Normalized
            updateTimer: TimerPool.meterTimerDefault
        }
        TKLevelMeter {
            id: rightBar
            objectName: "rightMeter"
            width: group.width
            height: 7
            landscape: true
            visible: group.stereo
            deviceID: group.deviceID
            meterID: group.stereo ? group.rightMeterID : RQMeterID.InvalidID
            expression: RQMeterDataAccessor.Normalized
            updateTimer: TimerPool.meterTimerDefault
        }
    }

    // A display-only knob of a thumbnail.
    component SmallDial: TKDial {
        width: 20
        height: 20
        enabled: false
        deviceID: TK46ConnectionWatcher.currentDeviceID
        inputMode: TKApplication.dialInputMode
    }

    // The channel's effect as small pictures: reverb, delay, or delay then reverb.
    component FXThumbnail: Item {
        id: thumb
        property string effectText: ""
        property int channel: 1
        property color backgroundColor
        readonly property bool showDelay: effectText === "Delay" || effectText === "Delay->Reverb"
        readonly property bool showReverb: effectText === "Reverb" || effectText === "Delay->Reverb"
        readonly property bool both: showDelay && showReverb
        readonly property real graphHeight: Math.min(width * 0.6, both ? (height - 12 - 8) / 2 : height - 8)

        function readType() {
            var t = typeAccessor.current(RQParameterAccessor.Text)
            effectText = t === undefined || t === null ? "" : String(t)
        }
        Component.onCompleted: readType()

        RQParameterAccessor {
            id: typeAccessor
            deviceID: TK46ConnectionWatcher.currentDeviceID
            paramID: thumb.channel === 2 ? RQParamID.MIC2_ECHO_EFF_TYPE : RQParamID.MIC1_ECHO_EFF_TYPE
            onCurrentChanged: thumb.readType()
            onParamIDChanged: thumb.readType()
            onDeviceIDChanged: thumb.readType()
            onAvailableChanged: thumb.readType()
        }
        RQSystem {
            onDatabaseRefreshed: (deviceID, options) => {
                if (deviceID === typeAccessor.deviceID)
                    thumb.readType()
            }
        }

        Column {
            anchors.centerIn: parent
            width: parent.width
            DelayGraph {
                objectName: "delayThumbnail"
                visible: thumb.showDelay
                width: parent.width
                height: thumb.graphHeight
                color: thumb.backgroundColor
                type: thumb.channel === 2 ? DelayGraph.Type.FX2 : DelayGraph.Type.FX1
            }
            Item {
                objectName: "fxArrow"
                visible: thumb.both
                width: parent.width
                height: 12
                Rectangle {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 1
                    height: 7
                    color: "#808080"
                }
                Canvas {
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: 7
                    width: 7
                    height: 5
                    onPaint: {
                        var ctx = getContext("2d")
                        ctx.reset()
                        ctx.fillStyle = "#808080"
                        ctx.beginPath()
                        ctx.moveTo(0, 0)
                        ctx.lineTo(width, 0)
                        ctx.lineTo(width / 2, height)
                        ctx.closePath()
                        ctx.fill()
                    }
                }
            }
            ReverbGraph {
                objectName: "reverbThumbnail"
                visible: thumb.showReverb
                width: parent.width
                height: thumb.graphHeight
                color: thumb.backgroundColor
                type: thumb.channel === 2 ? ReverbGraph.Type.FX2 : ReverbGraph.Type.FX1
            }
            Rectangle {
                visible: thumb.showReverb
                width: parent.width
                height: 1
                color: "#808080"
            }
        }
    }
}
