.pragma library

// The gate state shown by the channel tile's three lamps: "off", "inactive" (reducing by its
// full range), "engaging" or "active".
function gateState(online, compEqOn, gateOn, raw, rangeMaximum, rangeIndex) {
    if (!online)
        return "off"
    if (!compEqOn || !gateOn)
        return "off"
    // No reduction, or the meter's value before any meter data arrived.
    if (raw === 0 || raw === 0x1FFF)
        return "active"
    var step = raw === -1270 ? 73 : -raw / 10
    if (step === rangeMaximum - rangeIndex)
        return "inactive"
    return "engaging"
}

// The voice changer's effect as the channel tile names it.
function voiceEffectText(effectOn, effectType) {
    if (!effectOn)
        return "OFF"
    var names = ["Dual Pitch", "Radio Voice", "Tremolo", "Pitch Fix"]
    return names[effectType] !== undefined ? names[effectType] : ""
}

// Width of a header's meter: 100, growing with the header beyond `widthToStartStretching`,
// at most 150.
function headerMeterWidth(headerWidth, widthToStartStretching) {
    return Math.min(150, 100 + Math.max(0, headerWidth - widthToStartStretching))
}
