import QtQuick
import Common
import ruvaka.rqframework
import "DetailLogic.js" as DetailLogic

// A tile's header: title at the left, level meters at the right.
Item {
    id: root

    property color backgroundColor: "#60656b"
    property real widthToStartStretching: 100
    property string titleText
    property bool stereoIn: false
    property bool stereoOut: false
    property bool meterBackgroundLightness: false
    property int inLeftMeterID: RQMeterID.InvalidID
    property int inRightMeterID: RQMeterID.InvalidID
    property int outLeftMeterID: RQMeterID.InvalidID
    property int outRightMeterID: RQMeterID.InvalidID
    readonly property alias meter: meter

    implicitHeight: 36

    function updateMeter() { meter.updateMeter() }

    TileArea {
        anchors.fill: parent
        color: root.backgroundColor
        roundTop: true
    }
    OverviewBoxTitleText {
        x: 8
        anchors.verticalCenter: parent.verticalCenter
        text: root.titleText
    }
    DetailOverviewMeter {
        id: meter
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        width: DetailLogic.headerMeterWidth(root.width, root.widthToStartStretching)
        stereoIn: root.stereoIn
        stereoOut: root.stereoOut
        lightBackground: root.meterBackgroundLightness
        inLeftMeterID: root.inLeftMeterID
        inRightMeterID: root.inRightMeterID
        outLeftMeterID: root.outLeftMeterID
        outRightMeterID: root.outRightMeterID
    }
}
