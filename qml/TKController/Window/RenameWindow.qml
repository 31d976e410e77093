import QtQuick

TextEditWindow {
    titleText: qsTr("Rename")
    acceptText: qsTr("Rename")
}
