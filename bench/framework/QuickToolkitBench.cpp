/*
 * Times three pieces of the Qt Quick code: filling a vertex array, painting a ruler into an image,
 * and a call through QuickConcurrent that ends in a JavaScript callback. The last two first call
 * app(), which creates the single application object on demand; the vertex build needs none. The
 * round trip also depends on the type registration done there, since it looks its singleton up by
 * QML name.
 */
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QJSEngine>
#include <QPainter>
#include <QQmlEngine>
#include <QtQml/qqml.h>
#include <cmath>
#include <memory>
#include <vector>

#include "framework/quickgadget/Ruler.h"
#include "framework/quickgadget/WaveformVertices.h"
#include "framework/quicktoolkit/QuickConcurrent.h"
#include "framework/quicktoolkit/QuickToolkit.h"

namespace {

QGuiApplication& app() {
    // QGuiApplication keeps a reference to argc and uses argv for its whole life, so these are
    // static rather than locals.
    static int argc = 1;
    static char name[] = "bench_framework";
    static char* argv[] = {name, nullptr};
    // The static initializer runs once, however often app() is called. The platform variable must
    // be set before the constructor, which picks the platform plugin; the released object is never
    // deleted here.
    static QGuiApplication* instance = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        auto* a = std::make_unique<QGuiApplication>(argc, argv).release();
        QuickToolkit::registerTypesInQml();
        return a;
    }();
    return *instance;
}

void WaveformVertexBuild(benchmark::State& state) {
    const int bars = static_cast<int>(state.range(0));
    QList<qreal> samples;
    for (int i = 0; i < bars; ++i)
        samples.append(std::sin(i * 0.01));
    std::vector<QSGGeometry::Point2D> vertices(
        static_cast<size_t>(QuickGadget::waveformVertexCount(QuickGadget::WaveformShape::Triangles, bars)));
    for (auto _ : state) {
        QuickGadget::buildWaveformVertices(samples, 2, 4.0, 80.0, vertices.data());
        benchmark::DoNotOptimize(vertices.data());
    }
}
BENCHMARK(WaveformVertexBuild)->Arg(2000)->Unit(benchmark::kMicrosecond);

void RulerPaint(benchmark::State& state) {
    app();
    QuickGadget::Ruler ruler;
    ruler.setSize({1018, 30});
    QImage image(1018, 30, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // The painter ends with each pass, before the next one opens on the same image, because a
        // paint device takes one painter at a time.
        QPainter painter(&image);
        ruler.paint(&painter);
    }
}
BENCHMARK(RulerPaint)->Unit(benchmark::kMicrosecond);

class Trivial : public QObject {
    Q_OBJECT

public:
    Q_INVOKABLE int answer() { return 42; }
};

// From run() to the callback on the GUI thread.
void ConcurrentRoundTrip(benchmark::State& state) {
    app();
    QQmlEngine engine;
    auto* concurrent =
        engine.singletonInstance<QuickToolkit::QuickConcurrent*>(qmlTypeId("QuickToolkit", 1, 0, "QuickConcurrent"));
    Trivial target;
    // The target lives on the stack, so the engine's garbage collector must not take ownership and
    // delete it.
    QJSEngine::setObjectOwnership(&target, QJSEngine::CppOwnership);
    // The callback increments n on its own object, which lets the C++ side watch for completion by
    // reading the property.
    QJSValue counter = engine.evaluate("(function () { var o = { n: 0 }; o.cb = function () { o.n++; }; return o; })()");
    const QJSValue callback = counter.property("cb");
    int expected = 0;
    for (auto _ : state) {
        concurrent->run(&target, QStringLiteral("answer()"), {}, callback);
        ++expected;
        // Events are pumped on this thread until n catches up, so the third pass waits for n to be
        // 3 and no two calls overlap.
        while (counter.property("n").toInt() < expected)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    }
}
// Repetitions give the median across runs.
BENCHMARK(ConcurrentRoundTrip)->Unit(benchmark::kMicrosecond)->Repetitions(5);

}  // namespace

#include "QuickToolkitBench.moc"
