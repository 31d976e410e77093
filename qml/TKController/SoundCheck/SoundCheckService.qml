pragma Singleton
import QtQuick

// Where the menu and simple mode find the sound-check wizard: the main view's launcher
// registers itself here, and they call `windowLauncher.launch()`.
QtObject {
    // A SoundCheckWindowLauncher; held as an Item since the launcher refers back to this service.
    property Item windowLauncher: null
}
