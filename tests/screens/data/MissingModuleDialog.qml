// Stands for Qt's file dialog on a machine that lacks one of the modules it imports.
import Qt.labs.nosuchmodule
import QtQuick

Item {}
