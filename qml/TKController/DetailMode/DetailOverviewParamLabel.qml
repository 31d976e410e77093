import QtQuick
import TKController

Text {
    font: TKControllerStyle.current.detailOverview.paramLabel.font
    color: TKControllerStyle.current.detailOverview.paramLabel.color
    verticalAlignment: Text.AlignVCenter
}
