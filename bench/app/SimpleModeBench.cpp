// One repaint of each simple-mode background at its cell size (508 x 337), offscreen on the
// software scene graph: the animated property moves, then a frame is drawn and read back.
// The figure includes that frame, so it is an upper bound for the canvas's own painting.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQmlComponent>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QtQml/qqmlextensionplugin.h>
#include <memory>

Q_IMPORT_QML_PLUGIN(TKControllerSimpleModePlugin)

namespace {

QGuiApplication& app() {
    static int argc = 1;
    static char name[] = "bench_simple_mode";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* instance = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        return std::make_unique<QGuiApplication>(argc, argv).release();
    }();
    return *instance;
}

// `setup` is QML put into the background's declaration.
void repaint(benchmark::State& state, const char* type, const char* setup, const char* property, double a,
             double b) {
    app();
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine);
    component.setData(QByteArray("import QtQuick\nimport TKController.SimpleMode\n") + type +
                          " { width: 508; height: 337; " + setup + " }",
                      QUrl(QStringLiteral("qrc:/bench/SimpleModeBench.qml")));
    std::unique_ptr<QQuickItem> root(qobject_cast<QQuickItem*>(component.create()));
    if (!root) {
        state.SkipWithError("background did not load");
        return;
    }
    QQuickWindow view;
    view.resize(508, 337);
    root->setParentItem(view.contentItem());
    view.show();
    // The canvas takes a few frames to become available, and a state change its animation.
    QElapsedTimer settling;
    settling.start();
    while (settling.elapsed() < 800) {
        view.grabWindow();
        QCoreApplication::processEvents();
    }
    // The two values must draw differently, or the loop would time frames without a repaint.
    auto frameWith = [&](double value) {
        root->setProperty(property, value);
        QCoreApplication::processEvents();
        return view.grabWindow();
    };
    const QImage first = frameWith(a);
    if (frameWith(b) == first) {
        state.SkipWithError("the background did not repaint");
        return;
    }
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        QImage frame = frameWith(flip ? a : b);
        benchmark::DoNotOptimize(frame.constBits());
    }
}

void SineWaveRepaint(benchmark::State& state) {
    repaint(state, "BackgroundSinewave", "", "amplifier0", 0.7, 0.35);
}
// Between the centre and left frames, so that the progress moves the shapes.
void TriangleRepaint(benchmark::State& state) {
    repaint(state, "BackgroundTriangle", "state: \"LEFT\"", "progress", 0.3, 0.7);
}
void MetaballRepaint(benchmark::State& state) {
    repaint(state, "BackgroundMetaball", "", "progress", 0.3, 0.7);
}

BENCHMARK(SineWaveRepaint)->Unit(benchmark::kMillisecond);
BENCHMARK(TriangleRepaint)->Unit(benchmark::kMillisecond);
BENCHMARK(MetaballRepaint)->Unit(benchmark::kMillisecond);

}  // namespace
