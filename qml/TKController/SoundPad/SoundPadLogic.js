.pragma library

// The mixer's sound-pad state codes, the low byte of its sound-pad state item. The same codes
// as the synchroniser's DeviceStatus, repeated here so that the screens need no native module
// to read the state.
var Uninitialize = 0
var Idle = 1
var Playing = 2
var Downloading = 3
var Uploading = 4
var Loading = 5
var Saving = 6
var RecArming = 7
var Previewing = 8
var Recording = 9
var Reloading = 10
var UpdateingCache = 11
var Editing = 12

var statusNames = ["Uninitialize", "Idle", "Playing", "Downloading", "Uploading", "Loading", "Saving",
                   "RecArming", "Previewing", "Recording", "Reloading", "UpdateingCache", "Editing"]

// The states that concern one pad, named by the high byte.
var singlePadStates = [Downloading, Uploading, Loading, Saving, RecArming, Previewing, Recording, Editing]

// The state item's value taken apart: the state code in the low byte, the pad field above it
// (one pad's index for a single-pad state, one bit per pad while playing).
function decode(value) {
    var v = Number(value) || 0
    var field = v >> 8
    var status = v & 0xFF
    return {
        status: status,
        statusString: status < statusNames.length ? statusNames[status] : "Unknown",
        activePadIndex: singlePadStates.indexOf(status) >= 0 ? field : -1,
        activePadIndexBits: status === Playing ? field : 0,
        activePadIndexField: field
    }
}

// The lowest pad whose bit is set in `bits` and not in `previousBits`, or -1.
function lowestNewPad(bits, previousBits) {
    var fresh = bits & ~previousBits
    for (var i = 0; i < 6; ++i) {
        if (fresh & (1 << i))
            return i
    }
    return -1
}

// The pad a change of the mixer's state selects on screen, or -1: the lowest pad that starts
// playing, or the pad armed for recording.
function padSelectedBy(status, bits, previousBits, activePad) {
    if (status === Idle || status === Playing)
        return lowestNewPad(bits, previousBits)
    if (status === RecArming)
        return activePad
    return -1
}

// Playback modes offered to the user, written as the pair (hold, play mode).
var playbackChoices = [
    { name: "ONE SHOT", hold: 0, playMode: 0 },
    { name: "HOLD", hold: 1, playMode: 1 },
    { name: "LOOP", hold: 0, playMode: 1 }
]

// The choice the pair shows, or -1 for a pair no choice writes.
function playbackChoice(hold, playMode) {
    for (var i = 0; i < playbackChoices.length; ++i) {
        if (playbackChoices[i].hold === hold && playbackChoices[i].playMode === playMode)
            return i
    }
    return -1
}
