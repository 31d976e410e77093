// The floor under the application's CPU online: the smallest Qt Quick program that redraws as
// many meter bars as the main window shows online (30 level and 5 gain-reduction bars), each
// moving on every tick of a 20-a-second timer, in a window of the application's size. The bars'
// lengths are set from C++, so no script runs; what it costs is Qt Quick drawing 20 frames a
// second on this machine. With --bare the window stays empty and still: the bare window.

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <vector>

namespace {

constexpr int kBars = 35;

void collectBars(QQuickItem* item, std::vector<QQuickItem*>& bars) {
    if (item->objectName() == QLatin1String("bar"))
        bars.push_back(item);
    for (QQuickItem* child : item->childItems())
        collectBars(child, bars);
}

}  // namespace

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    if (app.arguments().contains(QStringLiteral("--bare"))) {
        engine.loadData("import QtQuick\nWindow { width: 1018; height: 720; visible: true; color: \"#1e1f22\" }");
        return engine.rootObjects().isEmpty() ? 1 : QGuiApplication::exec();
    }
    engine.loadData(QByteArrayLiteral(R"(import QtQuick
Window {
    width: 1018; height: 720; visible: true; color: "#1e1f22"
    Grid {
        x: 30; y: 80; columns: 12; columnSpacing: 72; rowSpacing: 120
        Repeater {
            model: )") + QByteArray::number(kBars) + QByteArrayLiteral(R"(
            Rectangle {
                width: 8; height: 70; color: "#303030"
                Rectangle { objectName: "bar"; width: 8; height: 0; anchors.bottom: parent.bottom; color: "#71bf39" }
            }
        }
    }
})"));
    if (engine.rootObjects().isEmpty())
        return 1;
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst());
    std::vector<QQuickItem*> bars;
    collectBars(window->contentItem(), bars);

    // Every bar moves by whole pixels on every tick, so every tick asks for a frame.
    int tick = 0;
    QTimer timer;
    timer.setInterval(50);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ++tick;
        for (size_t i = 0; i < bars.size(); ++i)
            bars[i]->setHeight(static_cast<qreal>(5 + (tick * 7 + static_cast<int>(i) * 13) % 60));
    });
    timer.start();
    return QGuiApplication::exec();
}
