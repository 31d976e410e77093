import QtQuick
import ruvaka.rqframework

// The one shared style object the application ships.
TKBaseStyle {
    text.font.family: "Noto Sans CJK jp"
    // Sizes are given for a 72-dpi screen; the singleton's calcPoint cannot be used while
    // the singleton itself is being built.
    text.font.pointSize: RQScreen.optimizePointSize(13, 72)
    text.color: "white"
    colors.meterBackground.darkColor: "#000000"
    colors.meterBackground.lightColor: "#303030"
}
