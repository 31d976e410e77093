pragma Singleton
import QtQuick
import ruvaka.rqframework

QtObject {
    // Assign another TKBaseStyle to restyle every bound item.
    property TKBaseStyle current: BasicStyle {}

    // A point size meant for a 72-dpi screen, corrected for this screen's resolution.
    function calcPoint(pointSize) {
        return RQScreen.optimizePointSize(pointSize, 72)
    }
}
