import QtQuick
import QtTest
import ruvaka.rqframework 1.0

TestCase {
    id: testCase
    name: "VirtualMixer"

    readonly property string virtualID: "tk46-virtual-device"

    Component {
        id: accessorComponent
        RQParameterAccessor {}
    }
    Component {
        id: spyComponent
        SignalSpy {}
    }

    function accessor(deviceID, paramID) {
        return createTemporaryObject(accessorComponent, testCase, { deviceID: deviceID, paramID: paramID })
    }

    function spy(target, signalName) {
        return createTemporaryObject(spyComponent, testCase, { target: target, signalName: signalName })
    }

    function test_theVirtualMixerIsTheOnlyDevice() {
        var list = createTemporaryQmlObject("import ruvaka.rqframework 1.0; RQDeviceList {}", testCase)
        compare(list.deviceIDs, [virtualID])
    }

    // Each row writes one form through one accessor and reads every form back through another
    // accessor of the same parameter, which must hear the change.
    function test_writeAndReadBack_data() {
        return [
            { tag: "pan by index", paramID: RQParamID.MIC1_PAN, type: RQParameterAccessor.Index, input: 53,
              index: 53, text: "L10", value: -10 },
            { tag: "pan by text", paramID: RQParamID.MIC1_PAN, type: RQParameterAccessor.Text, input: "R20",
              index: 83, text: "R20", value: 20 },
            { tag: "pan by value", paramID: RQParamID.MIC1_PAN, type: RQParameterAccessor.Value, input: 0,
              index: 63, text: "C", value: 0 },
            // The fader starts at -∞ (index 0).
            { tag: "level by index", paramID: RQParamID.MIC1_LEVEL, type: RQParameterAccessor.Index, input: 80,
              index: 80, text: "2.54", value: 2.54 },
            { tag: "level by text", paramID: RQParamID.MIC1_LEVEL, type: RQParameterAccessor.Text, input: "-10.00",
              index: 41, text: "-10.00", value: -10 },
            { tag: "level by value, to the nearest step", paramID: RQParamID.MIC1_LEVEL,
              type: RQParameterAccessor.Value, input: -3.5, index: 56, text: "-3.48", value: -3.48 },
        ]
    }

    function test_writeAndReadBack(data) {
        var writer = accessor(virtualID, data.paramID)
        var reader = accessor(virtualID, data.paramID)
        verify(reader.available)
        var heard = spy(reader, "currentChanged")
        writer.setCurrent(data.input, data.type)
        compare(heard.count, 1)
        compare(reader.current(RQParameterAccessor.Index), data.index)
        compare(reader.current(RQParameterAccessor.Text), data.text)
        // The level's value is a float.
        fuzzyCompare(reader.current(RQParameterAccessor.Value), data.value, 1e-5)
    }

    function test_invalidIdGivesTheDefaults() {
        var invalid = accessor(virtualID, RQParamID.InvalidID)
        compare(invalid.available, false)
        compare(invalid.current(), undefined)
        compare(invalid.current(RQParameterAccessor.Text), undefined)
        compare(invalid.maximum(), undefined)
        compare(invalid.channelMax, 0)
        var heard = spy(invalid, "currentChanged")
        invalid.setCurrent(1)
        compare(heard.count, 0)
    }
}
