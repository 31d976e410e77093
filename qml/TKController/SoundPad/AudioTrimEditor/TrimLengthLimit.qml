import QtQml

// An upper bound on the trim length that the host may switch on (microseconds).
QtObject {
    property bool enabled: false
    property real value: 1000000
}
