pragma Singleton
import QtQuick

QtObject {
    // Assign another TKControllerBaseStyle to restyle every bound item.
    property TKControllerBaseStyle current: BasicStyle {}
}
