import QtQuick
import ruvaka.rqframework
import TKController
import "GraphLogic.js" as Logic

// The delay picture: echoes spaced by the delay time, shrinking with less feedback.
Rectangle {
    id: root

    enum Type { FX1, FX2 }
    property int type: DelayGraph.Type.FX1

    readonly property var bars: d.bars

    function updateUI() {
        d.bars = Logic.delayBars(d.rate(time), d.rate(feedback), width, height)
        canvas.requestPaint()
    }

    color: "black"
    onWidthChanged: updateUI()
    onHeightChanged: updateUI()
    onTypeChanged: updateUI()
    Component.onCompleted: updateUI()

    QtObject {
        id: d
        property var bars: []
        function rate(a) {
            return Logic.rate(a.current(RQParameterAccessor.Index), a.minimum(RQParameterAccessor.Index),
                              a.maximum(RQParameterAccessor.Index))
        }
    }

    RQParameterAccessor {
        id: time
        deviceID: TK46ConnectionWatcher.currentDeviceID
        paramID: root.type === DelayGraph.Type.FX2 ? RQParamID.MIC2_ECHO_DLY_TIME : RQParamID.MIC1_ECHO_DLY_TIME
        onCurrentChanged: root.updateUI()
        onAvailableChanged: root.updateUI()
    }
    RQParameterAccessor {
        id: feedback
        deviceID: TK46ConnectionWatcher.currentDeviceID
        paramID: root.type === DelayGraph.Type.FX2 ? RQParamID.MIC2_ECHO_FB : RQParamID.MIC1_ECHO_FB
        onCurrentChanged: root.updateUI()
        onAvailableChanged: root.updateUI()
    }

    Canvas {
        id: canvas
        objectName: "delayBars"
        anchors.fill: parent
        onAvailableChanged: requestPaint()
        onPaint: {
            var ctx = getContext("2d")
            ctx.reset()
            ctx.fillStyle = "#808080"
            var line = height / 80
            ctx.fillRect(0, height / 2 - line / 2, width, line)
            var barWidth = width / 60
            var dot = width / 50
            for (var i = 0; i < root.bars.length; ++i) {
                var b = root.bars[i]
                ctx.fillStyle = "white"
                ctx.fillRect(b.x - barWidth / 2, b.top, barWidth, b.length)
                ctx.fillStyle = "#808080"
                ctx.beginPath()
                ctx.arc(b.x, height / 2, dot, 0, 2 * Math.PI)
                ctx.fill()
            }
        }
    }
}
