pragma Singleton
import QtQuick
import TKController

// The one timer on which every meter refreshes. Only a connected mixer streams meters: with
// none the timer stops, so an idle program offline is woken by nothing.
QtObject {
    property Timer meterTimerDefault: Timer {
        interval: 50
        repeat: true
        running: TK46ConnectionWatcher.online
    }
}
