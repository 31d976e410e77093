import QtQuick
import QtQuick.Controls.Basic
import Common
import ruvaka.rqframework
import TKController
import TKController.DetailMode

// One send of a monitor mix: level field, fader, pre/post and mute. The fader moves along
// the send-level table rather than linearly in the index, and writes the nearest index.
Column {
    id: root

    property string deviceID: ""
    property string label
    property int levelID: RQParamID.InvalidID
    property int sendPointID: RQParamID.InvalidID
    property int muteID: RQParamID.InvalidID
    property int mainLevelID: RQParamID.InvalidID
    readonly property int nominalIndex: DetailLogic.monitorNominalIndex
    readonly property alias fader: fader
    readonly property alias preButton: preButton
    readonly property alias muteButton: muteButton
    readonly property alias levelHandler: level
    // Where the nominal dots lie below the strip's top.
    readonly property real nominalY: faderArea.y - 18 + 79

    function setIndex(index) {
        if (level.current !== index)
            level.setCurrent(index)
    }
    function setNominal() { setIndex(nominalIndex) }
    // The main mix's level; offline there is no mix to copy and every send goes to 0.
    function dupMix(online) {
        if (!online)
            level.setCurrent(0)
        else
            setIndex(mainLevel.current)
    }
    function setPre(pre) {
        if (root.sendPointID !== RQParamID.InvalidID && preButton.checked !== pre)
            preButton.checked = pre
    }

    width: 70
    spacing: 28

    RQIndexParamHandler {
        id: level
        deviceID: root.deviceID
        paramID: root.levelID
        onCurrentChanged: fader.value = DetailLogic.faderPosition(current)
        Component.onCompleted: fader.value = DetailLogic.faderPosition(current)
    }
    RQIndexParamHandler {
        id: mainLevel
        deviceID: root.deviceID
        paramID: root.mainLevelID
    }

    ParamEditField {
        objectName: "levelField"
        width: 70
        deviceID: root.deviceID
        paramID: root.levelID
        textAlign: "center"
    }

    Item {
        id: faderArea
        width: parent.width
        height: 320 - 18
        // 18 closer to the field than the column's spacing.
        Item {
            y: -18
            width: parent.width
            height: 320
            Repeater {
                model: 2
                Rectangle {
                    objectName: "nominalDot"
                    x: index === 0 ? 15 : parent.width - 15 - width
                    y: 79 - height / 2
                    width: 7
                    height: 7
                    radius: 3.5
                    color: "#3c3f43"
                }
            }
            TKSlider {
                id: fader
                objectName: "fader"
                width: 320
                x: (parent.width - width) / 2
                y: (parent.height - height) / 2
                rotation: -90
                padding: 0
                from: 0
                to: 100
                stepSize: 0.01
                snapMode: Slider.NoSnap
                enabledInitialValueReset: true
                onMoved: root.setIndex(DetailLogic.nearestFaderIndex(value))
                onIncreased: level.paramAccessor.incDec(1, false)
                onDecreased: level.paramAccessor.incDec(-1, false)
                onInitialized: root.setNominal()
                // A drag that stayed within one index settles back on the table's position.
                onPressedChanged: {
                    if (!pressed)
                        value = DetailLogic.faderPosition(level.current)
                }
            }
        }
    }
    TKToggleButtonOutline {
        id: preButton
        objectName: "preButton"
        width: parent.width
        text: "PRE"
        enabled: root.sendPointID !== RQParamID.InvalidID
        opacity: enabled ? 1 : 0
        RQButtonParamHandler {
            deviceID: root.deviceID
            paramID: root.sendPointID
            target: preButton
        }
    }
    TKToggleButtonOutline {
        id: muteButton
        objectName: "muteButton"
        width: parent.width
        text: "MUTE"
        RQButtonParamHandler {
            deviceID: root.deviceID
            paramID: root.muteID
            target: muteButton
        }
    }
    // 8 closer to the buttons than the column's spacing.
    Item {
        width: 70
        height: labelText.height - 8
        Text {
            id: labelText
            objectName: "label"
            y: -8
            width: 70
            horizontalAlignment: Text.AlignHCenter
            text: root.label
            font: TKControllerStyle.current.texts.parameterControl.font
            color: TKControllerStyle.current.texts.parameterControl.color
        }
    }
}
