pragma Singleton
import QtQml

// One sentence for what went wrong with an import or export, from the file list's
// lastFailure key; the technical code stays in the log.
QtObject {
    // kindSentence: what a file of the wrong kind is told, e.g. "This is not a console file."
    function importFailure(key, kindSentence) {
        switch (key) {
        case "wrong-kind": return kindSentence
        case "damaged": return qsTr("The file is damaged.")
        case "unsafe-name": return qsTr("The file holds an entry whose name points outside its folder.")
        case "disk-full": return qsTr("The file could not be imported: the disk is full.")
        case "permission-denied": return qsTr("The file could not be read: permission denied.")
        case "not-found": return qsTr("The file could not be read: it does not exist.")
        default: return qsTr("The file could not be read.")
        }
    }
    function exportFailure(key) {
        switch (key) {
        case "disk-full": return qsTr("The file could not be written: the disk is full.")
        case "permission-denied": return qsTr("The file could not be written: permission denied.")
        case "not-found": return qsTr("The file could not be written: the folder does not exist.")
        default: return qsTr("The file could not be written.")
        }
    }
}
