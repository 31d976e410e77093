import QtQuick
import TKController

// Body text of the wizard's pages, wrapped to its width.
Text {
    font: TKControllerStyle.current.soundCheck.descriptionText.font
    color: TKControllerStyle.current.soundCheck.descriptionText.color
    wrapMode: Text.Wrap
}
