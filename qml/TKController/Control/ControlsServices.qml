pragma Singleton
import QtQuick

// Lets the application cancel every open parameter edit at once.
QtObject {
    signal textEditCanceled()
}
