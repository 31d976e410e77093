// The channel popup of the detail view in the real program, offscreen, with a simulated TK46
// attached by the stand-in driver and its meters streaming: the first opening (the view's
// document compiled and its page loaded), a reopening for another channel and page, and the
// GUI thread's CPU time per meter tick while the popup is open.

#include <benchmark/benchmark.h>

#include "AppBenchProgram.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVariant>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>

namespace {

constexpr int kGate = 1;
constexpr int kComp = 2;
constexpr int kEq = 3;

QQuickWindow* gWindow = nullptr;
QQuickItem* gPopup = nullptr;

using AppBench::find;
using AppBench::waitFor;

QObject* popupContent() {
    auto* loader = qvariant_cast<QObject*>(gPopup->property("contentLoader"));
    return loader ? qvariant_cast<QObject*>(loader->property("item")) : nullptr;
}

// Open means: the popup is up and the chosen page is loaded and shown.
bool pageShown(const char* page) {
    QObject* content = popupContent();
    auto* item = qobject_cast<QQuickItem*>(content);
    QQuickItem* loader = item ? find(item, QString::fromLatin1(page)) : nullptr;
    return gPopup->isVisible() && loader && loader->property("shown").toBool();
}

bool openWith(int channel, int contentType, const char* page) {
    QMetaObject::invokeMethod(gPopup, "openWith", Q_ARG(QVariant, channel), Q_ARG(QVariant, contentType));
    return waitFor([page] { return pageShown(page); });
}

void closePopup() {
    QMetaObject::invokeMethod(gPopup, "close");
    waitFor([] { return !gPopup->isVisible(); });
}

double threadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

void BM_ChannelPopupFirstOpening(benchmark::State& state) {
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        if (!openWith(1, kComp, "compPage")) {
            state.SkipWithError("channel popup did not open");
            return;
        }
        state.SetIterationTime(t.nsecsElapsed() / 1e9);
    }
}
// Only the first opening compiles the document; the program runs once.
BENCHMARK(BM_ChannelPopupFirstOpening)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ChannelPopupReopening(benchmark::State& state) {
    // Every page of the round loaded once before.
    openWith(2, kEq, "eqPage");
    openWith(1, kGate, "gatePage");
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        closePopup();
        const bool eq = (round++ % 2) == 0;
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        if (!openWith(eq ? 2 : 1, eq ? kEq : kGate, eq ? "eqPage" : "gatePage")) {
            state.SkipWithError("channel popup did not reopen");
            return;
        }
        state.SetIterationTime(t.nsecsElapsed() / 1e9);
    }
}
BENCHMARK(BM_ChannelPopupReopening)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

// The GUI thread's own CPU time (meters read, items moved, frames drawn) over a stretch of
// streaming meters, per 50 ms meter tick.
void BM_MeterTickWithChannelPopupOpen(benchmark::State& state) {
    openWith(1, kComp, "compPage");
    constexpr int kStretchMs = 3000;
    for (auto _ : state) {
        const double before = threadCpuMs();
        QEventLoop loop;
        QTimer::singleShot(kStretchMs, &loop, &QEventLoop::quit);
        loop.exec();
        const double perTick = (threadCpuMs() - before) / (kStretchMs / 50.0);
        state.SetIterationTime(perTick / 1e3);
        state.counters["gui_ms_per_tick"] = perTick;
    }
}
BENCHMARK(BM_MeterTickWithChannelPopupOpen)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    AppBench::RealProgram program;
    gWindow = program.start(argv[0], [](const QString&) {
        qputenv("TK46_USBBULK_PLUGIN_ROOTS", TK_BENCH_PLUGIN_ROOT);
        qputenv("TK46_USBSIM_ATTACH", "1");
        qputenv("TK46_USBSIM_MODEL", TK_BENCH_SIM_MODEL);
    });
    if (!gWindow) {
        std::fprintf(stderr, "main view not ready\n");
        return 1;
    }
    // Online, the program asks once whether to overwrite the mixer; Return answers it.
    QObject* alert = gWindow->findChild<QObject*>(QStringLiteral("deviceConnectionAlert"));
    if (!alert || !waitFor([alert] { return alert->property("opened").toBool(); }, 60000)) {
        std::fprintf(stderr, "the simulated mixer did not come online\n");
        return 1;
    }
    QTest::qWait(200);
    QTest::keyClick(gWindow, Qt::Key_Return);
    waitFor([alert] { return !alert->property("visible").toBool(); });
    gPopup = find(gWindow->contentItem(), QStringLiteral("channelPopup"));
    if (!gPopup) {
        std::fprintf(stderr, "no channel popup\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    closePopup();
    return 0;
}
