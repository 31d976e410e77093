// The trim editor's peak lookup for one frame: a 30-minute sound (90000 base peaks), a
// 1000-pixel view, the cursor moving 3 ms per frame as while playing. "Warm" frames read mostly
// from the cache; "cold" frames change the zoom every time (a pinch), which drops the cache.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QVariant>
#include <QtQml/qqmlextensionplugin.h>
#include <memory>

Q_IMPORT_QML_PLUGIN(TKControllerAudioTrimEditorPlugin)

namespace {

QGuiApplication& app() {
    static int argc = 1;
    static char name[] = "bench_peak_monitor";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* instance = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return std::make_unique<QGuiApplication>(argc, argv).release();
    }();
    return *instance;
}

// The harness mirrors the editor's drawing: the window is cursor ± half the width, cut at the
// sound's ends, and one output array is reused.
const char* kHarness = R"(
import QtQml
import TKController.SoundPad.AudioTrimEditor
QtObject {
    property real duration: 1800000000
    property real width: 1000
    property real cursor: 0
    property real dpp: 2500
    property var out: []
    property PeakMonitor monitor: PeakMonitor {}
    function setUp(zoom) {
        var base = new Array(Math.floor(duration / 20000))
        for (var i = 0; i < base.length; ++i)
            base[i] = Math.sin(i * 0.013) * Math.cos(i * 0.0007)
        monitor.basePeaks = base
        dpp = zoom
        monitor.durationPerPeak = dpp * 8
        cursor = 0
    }
    function frame() {
        cursor += 3000
        if (cursor > duration)
            cursor = 0
        var start = Math.max(0, cursor - width / 2 * dpp)
        var end = Math.min(cursor + width / 2 * dpp, duration - 2 * dpp)
        return monitor.getPeaks(start, end, out).count
    }
    function coldFrame() {
        dpp = dpp === 2500 ? 2600 : 2500
        monitor.durationPerPeak = dpp * 8
        return frame()
    }
}
)";

void run(benchmark::State& state, double zoom, const char* method) {
    app();
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine);
    component.setData(kHarness, QUrl(QStringLiteral("qrc:/bench/PeakMonitorBench.qml")));
    std::unique_ptr<QObject> root(component.create());
    if (!root) {
        state.SkipWithError(qPrintable(component.errorString()));
        return;
    }
    QMetaObject::invokeMethod(root.get(), "setUp", Q_ARG(QVariant, zoom));
    QVariant count;
    // Fills the cache around the start, as a sound that has been on screen for a while.
    for (int i = 0; i < 100; ++i)
        QMetaObject::invokeMethod(root.get(), method, Q_RETURN_ARG(QVariant, count));
    for (auto _ : state) {
        QMetaObject::invokeMethod(root.get(), method, Q_RETURN_ARG(QVariant, count));
        benchmark::DoNotOptimize(count);
    }
    state.counters["peaks"] = count.toDouble();
}

void WarmFrameFinestZoom(benchmark::State& state) { run(state, 2500, "frame"); }
void WarmFrameCoarsestZoom(benchmark::State& state) { run(state, 25000, "frame"); }
void ColdFrame(benchmark::State& state) { run(state, 2500, "coldFrame"); }

}  // namespace

BENCHMARK(WarmFrameFinestZoom)->Unit(benchmark::kMicrosecond);
BENCHMARK(WarmFrameCoarsestZoom)->Unit(benchmark::kMicrosecond);
BENCHMARK(ColdFrame)->Unit(benchmark::kMicrosecond);
