import QtQuick

// The cursor's time as mm:ss.cc, held within the sound.
Text {
    id: root

    // Microseconds.
    property real time: 0
    property real duration: 0
    property bool available: false

    function pad(n) {
        return (n < 10 ? "0" : "") + n
    }

    function format(t) {
        var us = available ? Math.max(0, Math.min(t, duration)) : 0
        var minutes = Math.floor(us / 60000000)
        var seconds = Math.floor(us / 1000000) % 60
        var hundredths = Math.floor((us % 1000000) / 10000)
        return pad(minutes) + ":" + pad(seconds) + "." + pad(hundredths)
    }

    text: format(time)
    color: "#fefefe"
    font.family: "Noto Sans CJK jp"
    font.bold: true
    font.pixelSize: 32
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
}
