import QtQuick
import ruvaka.rqframework
import TKController
import "GraphLogic.js" as Logic

// The reverb picture: seven bars whose start follows the initial delay and whose fall
// follows the reverb time.
Rectangle {
    id: root

    enum Type { FX1, FX2, SoundPad }
    property int type: ReverbGraph.Type.FX1

    readonly property var bars: d.bars

    function updateUI() {
        d.bars = Logic.reverbBars(d.rate(delay), d.rate(time), width, height)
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
        id: delay
        deviceID: TK46ConnectionWatcher.currentDeviceID
        paramID: root.type === ReverbGraph.Type.SoundPad ? RQParamID.SNDPD_REV_INIT_DLY
               : root.type === ReverbGraph.Type.FX2 ? RQParamID.MIC2_ECHO_INIT_DELAY : RQParamID.MIC1_ECHO_INIT_DELAY
        onCurrentChanged: root.updateUI()
        onAvailableChanged: root.updateUI()
    }
    RQParameterAccessor {
        id: time
        deviceID: TK46ConnectionWatcher.currentDeviceID
        paramID: root.type === ReverbGraph.Type.SoundPad ? RQParamID.SNDPD_REV_TIME
               : root.type === ReverbGraph.Type.FX2 ? RQParamID.MIC2_ECHO_REV_TIME : RQParamID.MIC1_ECHO_REV_TIME
        onCurrentChanged: root.updateUI()
        onAvailableChanged: root.updateUI()
    }
    RQSystem {
        onDatabaseRefreshed: root.updateUI()
    }

    Canvas {
        id: canvas
        objectName: "reverbBars"
        anchors.fill: parent
        onAvailableChanged: requestPaint()
        onPaint: {
            var ctx = getContext("2d")
            ctx.reset()
            ctx.fillStyle = "white"
            var barWidth = width / 60
            for (var i = 0; i < root.bars.length; ++i) {
                var b = root.bars[i]
                ctx.fillRect(b.x - barWidth / 2, b.top, barWidth, height - b.top)
            }
        }
    }
}
