import QtQuick
import QtTest
import ruvaka.rqframework 1.0

TestCase {
    id: testCase
    name: "RQFramework"

    Component {
        id: accessorComponent
        RQParameterAccessor {}
    }
    Component {
        id: spyComponent
        SignalSpy {}
    }

    function init() {
        fakeBackend.reset()
    }

    function accessor(deviceID, paramID) {
        return createTemporaryObject(accessorComponent, testCase, { deviceID: deviceID, paramID: paramID })
    }

    function spy(target, signalName) {
        return createTemporaryObject(spyComponent, testCase, { target: target, signalName: signalName })
    }

    function test_enumerations_data() {
        return [
            { tag: "first parameter", value: RQParamID.MIC1_P48V, expected: 0 },
            { tag: "MIC1_LEVEL", value: RQParamID.MIC1_LEVEL, expected: 2 },
            { tag: "last parameter", value: RQParamID.MONITOR2_SOUNDPAD_LEVEL, expected: 417 },
            { tag: "parameter count", value: RQParamID.NumberOfIDs, expected: 418 },
            { tag: "invalid parameter", value: RQParamID.InvalidID, expected: -1 },
            { tag: "first meter", value: RQMeterID.Input_Ch1, expected: 0 },
            { tag: "last meter", value: RQMeterID.Monitor2PostR, expected: 52 },
            { tag: "parameter form", value: RQParameterAccessor.Text, expected: 1 },
            { tag: "meter form", value: RQMeterDataAccessor.LinearNormalizedWithDecibel, expected: 1 },
            { tag: "device status", value: RQDevice.Connected, expected: 3 },
            { tag: "update result", value: RQFirmwareUpdater.UpdateUnavailable, expected: 2 },
            { tag: "system status", value: RQSystemStatus.FirmwareUpdateMode, expected: 3 },
            { tag: "system event", value: RQSystemEventID.InvalidID, expected: -1 },
            { tag: "device event", value: RQDeviceEventID.InvalidID, expected: 0 },
            { tag: "orientation", value: RQScreen.Landscape, expected: 2 },
        ]
    }

    function test_enumerations(data) {
        compare(data.value, data.expected)
    }

    Component {
        id: holders
        Item {
            RQParamID {}
            RQMeterID {}
            RQDeviceEventID {}
            RQSystemEventID {}
            RQSystemStatus {}
            RQLanguageSelector {}
        }
    }

    function test_holdersAreCreatable() {
        verify(createTemporaryObject(holders, testCase) !== null)
    }

    function test_aWriteThroughOneAccessorIsAChangeForAll() {
        var writer = accessor("fake-device", RQParamID.MIC1_LEVEL)
        var reader = accessor("fake-device", RQParamID.MIC1_LEVEL)
        compare(fakeBackend.liveParameterImplementations(), 1)
        var writerSpy = spy(writer, "currentChanged")
        var readerSpy = spy(reader, "currentChanged")

        writer.setCurrent(73)  // Index form, fine mode
        compare(writerSpy.count, 1)
        compare(readerSpy.count, 1)
        compare(reader.current(), 73)
        compare(reader.current(RQParameterAccessor.Text), "36.5dB")
        compare(reader.current(RQParameterAccessor.Value), 36.5)

        writer.setCurrent(73, RQParameterAccessor.Index, false)  // coarse: snaps to the grid
        compare(reader.current(), 70)
        writer.incDec(2)
        compare(reader.current(), 72)

        fakeBackend.setIndex("fake-device", RQParamID.MIC1_LEVEL, 10)  // from the mixer's panel
        compare(readerSpy.count, 4)
        compare(reader.current(), 10)
    }

    function test_withoutImplementationReadsAreUndefined() {
        var nowhere = accessor("no-such-device", RQParamID.MIC1_LEVEL)
        compare(nowhere.current(), undefined)
        compare(nowhere.minimum(RQParameterAccessor.Text), undefined)
        compare(nowhere.available, false)
        compare(nowhere.channelMax, 0)
        nowhere.setCurrent(5)

        var invalid = accessor("fake-device", RQParamID.InvalidID)
        compare(invalid.current(), undefined)
        compare(invalid.available, false)
    }

    Component {
        id: meterComponent
        RQMeterDataAccessor {}
    }

    function test_meterOfTheVirtualDeviceIsUnavailable() {
        fakeBackend.setMeter("fake-device", RQMeterID.Input_Ch1, -300)
        var connected = createTemporaryObject(meterComponent, testCase,
                                              { deviceID: "fake-device", meterID: RQMeterID.Input_Ch1 })
        compare(connected.current(RQMeterDataAccessor.RawData), -300)
        compare(connected.current(RQMeterDataAccessor.Text), "-30.0dB")
        var offline = createTemporaryObject(meterComponent, testCase,
                                            { deviceID: "fake-virtual", meterID: RQMeterID.Input_Ch1 })
        compare(offline.available, false)
        compare(offline.current(), undefined)
    }

    Component {
        id: deviceComponent
        Item {
            property alias list: list
            property alias device: device
            RQDeviceList { id: list }
            RQDevice { id: device; deviceID: list.deviceIDs.length > 0 ? list.deviceIDs[0] : "" }
        }
    }

    function test_deviceFollowsTheList() {
        var world = createTemporaryObject(deviceComponent, testCase)
        compare(world.list.deviceIDs, ["fake-device", "fake-virtual"])
        compare(world.device.deviceID, "fake-device")
        compare(world.device.status, RQDevice.Connected)
        compare(world.device.modelID, "TK46")
        fakeBackend.removeDevice("fake-device")
        compare(world.device.deviceID, "fake-virtual")
        fakeBackend.removeDevice("fake-virtual")
        compare(world.device.deviceID, "")
        compare(world.device.status, RQDevice.InvalidDeviceStatus)
        compare(world.device.requestConnect(), false)
    }

    Component {
        id: systemComponent
        RQSystem {}
    }

    function test_systemEventReachesEveryInstance() {
        var sender = createTemporaryObject(systemComponent, testCase)
        var listener = createTemporaryObject(systemComponent, testCase)
        var received = spy(listener, "eventReceived")
        verify(sender.sendEvent(RQSystemEventID.InvalidID))
        compare(received.count, 1)
        compare(received.signalArguments[0][0], RQSystemEventID.InvalidID)
        compare(sender.status, RQSystemStatus.InvalidStatus)
    }

    function test_screenSingleton() {
        compare(RQScreen.orientation, RQScreen.Uninitialized)
        compare(RQScreen.safeAreaTopMargin, 0)
        verify(RQScreen.optimizePointSize(0.1) >= 1.0)
        // Offscreen reports 96 logical dots per inch.
        compare(RQScreen.optimizePointSize(13), 9.75)
    }
}
