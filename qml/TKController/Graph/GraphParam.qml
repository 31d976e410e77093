import QtQuick
import Common
import ruvaka.rqframework
import TKController

// One parameter of a graph on the addressed mixer: read in any form, written in Value form.
// `updated` fires whenever what it reads may have changed. Reads and writes set the
// accessor's keys first, so the first read after completion does not depend on the order in
// which QML completes the graph's children.
RQIndexParamHandler {
    id: root

    signal updated()

    deviceID: TK46ConnectionWatcher.currentDeviceID

    function sync() {
        if (paramAccessor.deviceID !== deviceID)
            paramAccessor.deviceID = deviceID
        if (paramAccessor.paramID !== paramID)
            paramAccessor.paramID = paramID
    }
    function defined(v, fallback) { return v === undefined || v === null ? fallback : v }
    function value(fallback) { sync(); return defined(paramAccessor.current(RQParameterAccessor.Value), fallback) }
    function index() { sync(); return defined(paramAccessor.current(RQParameterAccessor.Index), 0) }
    function text() { sync(); return defined(paramAccessor.current(RQParameterAccessor.Text), "") }
    function minValue(fallback) { sync(); return defined(paramAccessor.minimum(RQParameterAccessor.Value), fallback) }
    function maxValue(fallback) { sync(); return defined(paramAccessor.maximum(RQParameterAccessor.Value), fallback) }
    function write(v) { sync(); paramAccessor.setCurrent(v, RQParameterAccessor.Value) }
    function step(count) { sync(); paramAccessor.incDec(count, false) }

    onDeviceIDChanged: updated()
    onParamIDChanged: updated()

    Connections {
        target: root.paramAccessor
        function onCurrentChanged() { root.updated() }
    }
}
