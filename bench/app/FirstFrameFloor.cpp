// The floor: the smallest Qt Quick program with a window of the same size.
#include "FirstFrameProbe.h"

#include <QQmlApplicationEngine>

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    engine.loadData("import QtQuick\nWindow { width: 1018; height: 720; visible: true; color: \"#1e1f22\" }");
    FirstFrameProbe::arm("floor");
    return QGuiApplication::exec();
}
