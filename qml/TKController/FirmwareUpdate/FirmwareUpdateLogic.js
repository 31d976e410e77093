.pragma library

// The firmware window's decisions, free of any window so that they can be tested alone.

// The areas the window shows, with the keys of the updater's version map.
var areas = [
    { label: "Boot", current: "currentBootVersion", target: "targetBootVersion" },
    { label: "Main", current: "currentMainVersion", target: "targetMainVersion" },
    { label: "Soundpad", current: "currentSoundPadVersion", target: "targetSoundPadVersion" }
]

// [major, minor] of a version text the way the native updater reads it ("V2.00", "2.1.7"),
// or null when it is not one. Values wrap at 256 as there.
function parseVersion(text) {
    var s = String(text === undefined || text === null ? "" : text).toUpperCase()
    if (s.charAt(0) === "V")
        s = s.substring(1)
    var parts = s.split(".")
    if (parts.length < 2)
        return null
    var digits = /^[0-9]+$/
    if (!digits.test(parts[0]) || !digits.test(parts[1]))
        return null
    return [parseInt(parts[0], 10) % 256, parseInt(parts[1], 10) % 256]
}

// <0, 0 or >0 as `a` is older than, equal to or newer than `b`. Numbers decide, so "V10.00"
// is newer than "V9.00"; texts that are not versions fall back to plain text order.
function compareVersions(a, b) {
    var pa = parseVersion(a)
    var pb = parseVersion(b)
    if (pa && pb) {
        if (pa[0] !== pb[0])
            return pa[0] - pb[0]
        return pa[1] - pb[1]
    }
    var sa = String(a)
    var sb = String(b)
    return sa < sb ? -1 : (sa > sb ? 1 : 0)
}

function present(value) {
    return value !== undefined && value !== null && String(value) !== ""
}

// True when some area's target is newer than what the mixer runs and none is older: the
// mixer's firmware is behind the built-in update. An area without a current version counts
// neither way.
function firmwareOld(versions) {
    var old = false
    var newer = false
    if (!versions)
        return false
    for (var i = 0; i < areas.length; ++i) {
        var current = versions[areas[i].current]
        var target = versions[areas[i].target]
        if (!present(current) || !present(target))
            continue
        var c = compareVersions(target, current)
        if (c > 0)
            old = true
        else if (c < 0)
            newer = true
    }
    return old && !newer
}

// "V1.00 → V2.00", "V1.00" without a target, "" without a current version.
function versionText(versions, area) {
    if (!versions)
        return ""
    var current = versions[area.current]
    var target = versions[area.target]
    var text = present(current) ? String(current) : ""
    if (present(target))
        text += " → " + String(target)
    return text
}

var notDetectedText = "Device is not detected. Please check the connection."
var damagedText = "Update data is damaged."
// The updater's sentence for a mixer that came back during the update without running it.
var notRunText = "The update did not run: the TK46 came back with its current firmware."

// The line under the versions for the window's phase, the first rule that applies. In
// Failed, `message` is the updater's sentence at the failure.
function statusText(phase, available, old, message, deviceLost) {
    if (phase === "Retrying")
        return "Retrying..."
    if (phase === "ReadyToUpdate")
        return "Ready."
    if (phase === "Completed" && !available)
        return notDetectedText
    if (phase === "Completed" && String(message) === damagedText)
        return damagedText
    if (phase === "Completed" && !old)
        return "Already updated."
    if (phase === "Failed")
        return deviceLost ? notDetectedText : (String(message) === notRunText ? notRunText : "Update failed.")
    // The mixer is away restarting; its next connection carries the update on.
    if (phase === "Updating" && !available)
        return "Rebooting..."
    return message ? String(message) : ""
}

// Whether the bar sweeps rather than shows an amount.
function indeterminate(phase, available, message) {
    return phase === "Retrying" || message === "Starting..." || message === "Rebooting..."
        || (phase === "Updating" && !available)
}

// Messages from the updater after which there is nothing to wait for.
function endsWaiting(message) {
    var m = String(message || "")
    return m.indexOf("Device is not detected.") === 0 || m.indexOf("Please install Ruvaka USB Driver.") === 0
        || m.indexOf("Already updated.") === 0 || m === damagedText
}
