import QtQuick
import Common
import ruvaka.rqframework

// A gain-reduction bar growing down from the top.
Item {
    id: root

    property alias deviceID: handler.deviceID
    property alias meterID: handler.meterID
    property alias expression: handler.expression
    property alias updateTimer: handler.updateTimer
    property bool backgroundColorLightness: false
    property bool landscape: false
    readonly property real level: handler.level

    implicitWidth: 8
    implicitHeight: 70

    function updateMeter() {
        handler.update()
    }

    RQMeterDataHandler {
        id: handler
        onLevelChanged: bar.requestPaint()
    }

    Rectangle {
        anchors.fill: parent
        color: TKStyle.current.colors.meterBackground.lightColor
        Canvas {
            id: bar
            objectName: "grBar"
            anchors.fill: parent
            onPaint: {
                var c = getContext("2d")
                c.clearRect(0, 0, width, height)
                var l = Math.max(0, Math.min(1, handler.level))
                if (l <= 0)
                    return
                c.fillStyle = "#efb254"
                c.fillRect(0, 0, width, height * l)
            }
            Component.onCompleted: requestPaint()
        }
    }
}
