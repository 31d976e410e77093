pragma Singleton
import QtQuick

// The one timer on which every meter refreshes.
QtObject {
    property Timer meterTimerDefault: Timer {
        interval: 50
        repeat: true
        running: true
    }
}
