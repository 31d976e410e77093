import QtQuick
import Common
import TKController

// The dialogs' check box.
TKCheckBox {
    id: root

    property TextStyle textStyle: TKControllerStyle.current.modal.body.text

    font: textStyle.font
    contentItem: Text {
        leftPadding: root.indicator.width + root.spacing
        text: root.text
        font: root.font
        color: root.textStyle.color
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.Wrap
    }
}
