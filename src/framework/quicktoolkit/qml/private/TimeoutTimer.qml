import QtQml

// One pending timeout of timeout.js: started by the script, destroyed when it fires or is cleared.
Timer {
    running: false
    repeat: false
}
