// The menu in the real main window over the fake mixer, drawn offscreen: the licence page's
// first showing, a loaded page shown again, and the frames while the menu slides in over the
// live detail view. Times are wall-clock to the frame that shows the result.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "AppBenchProgram.h"

namespace {

using AppBench::waitFor;

// Runs the event loop until the window has drawn one more frame.
void nextFrame(QQuickWindow* w) {
    bool swapped = false;
    auto c = QObject::connect(w, &QQuickWindow::frameSwapped, [&swapped] { swapped = true; });
    w->update();
    waitFor([&swapped] { return swapped; }, 5000);
    QObject::disconnect(c);
}

struct Program {
    std::unique_ptr<QQmlApplicationEngine> engine;
    QQuickWindow* window = nullptr;
    QObject* menu = nullptr;
    QObject* detail = nullptr;
};

Program& program() {
    static Program p = [] {
        Program made;
        made.window = AppBench::startOverFakeWorld("bench_menu", made.engine);
        if (made.window) {
            made.menu = made.window->findChild<QObject*>(QStringLiteral("menuView"));
            made.detail = made.window->findChild<QObject*>(QStringLiteral("menuDetail"));
        }
        return made;
    }();
    return p;
}

bool openMenu(Program& p) {
    if (!p.menu)
        return false;
    QMetaObject::invokeMethod(p.menu, "openContentAreaWithPopup");
    return waitFor([&] { return p.menu->property("state").toString() == QLatin1String("show"); });
}

void closeMenu(Program& p) {
    QMetaObject::invokeMethod(p.menu, "closeContenAreaWithPopup");
    waitFor([&] { return p.menu->property("state").toString() == QLatin1String("hide"); });
}

// Showing the page with its notices, from a document already compiled: reading the text,
// splitting it into lines and the first frame of the list.
void LicencePageFirstShowing(benchmark::State& state) {
    Program& p = program();
    if (!openMenu(p)) {
        state.SkipWithError("no menu");
        return;
    }
    QQmlComponent component(p.engine.get(), QUrl(QStringLiteral("qrc:/TKController/Menu/License/License.qml")));
    auto* area = p.window->contentItem();
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        std::unique_ptr<QObject> page(component.createWithInitialProperties(
            {{QStringLiteral("width"), 618}, {QStringLiteral("height"), 720}}));
        auto* item = qobject_cast<QQuickItem*>(page.get());
        if (item)
            item->setParentItem(area);
        nextFrame(p.window);
        state.SetIterationTime(t.nsecsElapsed() / 1e9);
        state.counters["lines"] = page ? page->property("lineCount").toInt() : 0;
    }
    closeMenu(p);
}
BENCHMARK(LicencePageFirstShowing)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// A page loaded before, selected again: it shows without being created.
void PageSecondShowing(benchmark::State& state) {
    Program& p = program();
    if (!openMenu(p) || !p.detail) {
        state.SkipWithError("no menu");
        return;
    }
    const QStringList pages{QStringLiteral("settings.output"), QStringLiteral("license")};
    for (const QString& page : pages) {
        p.detail->setProperty("targetDetailView", page);
        QMetaObject::invokeMethod(p.detail, "open");
        waitFor([&] { return p.detail->property("currentPage").value<QObject*>() != nullptr; });
    }
    int which = 0;
    for (auto _ : state) {
        which = 1 - which;
        QElapsedTimer t;
        t.start();
        p.detail->setProperty("targetDetailView", pages[which]);
        nextFrame(p.window);
        state.SetIterationTime(t.nsecsElapsed() / 1e9);
    }
    closeMenu(p);
}
BENCHMARK(PageSecondShowing)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// The intervals between frames while the menu slides in over the detail view; the iteration
// time is the longest of them.
void MenuSlideFrameTime(benchmark::State& state) {
    Program& p = program();
    if (!p.menu) {
        state.SkipWithError("no menu");
        return;
    }
    double longestSum = 0;
    double meanSum = 0;
    for (auto _ : state) {
        std::vector<qint64> stamps;
        QElapsedTimer clock;
        clock.start();
        auto c = QObject::connect(p.window, &QQuickWindow::frameSwapped,
                                  [&] { stamps.push_back(clock.nsecsElapsed()); });
        openMenu(p);
        QObject::disconnect(c);
        double longest = 0;
        for (size_t i = 1; i < stamps.size(); ++i)
            longest = std::max(longest, double(stamps[i] - stamps[i - 1]));
        const double mean = stamps.size() > 1 ? double(stamps.back() - stamps.front()) / double(stamps.size() - 1) : 0;
        state.SetIterationTime(longest / 1e9);
        longestSum += longest / 1e6;
        meanSum += mean / 1e6;
        closeMenu(p);
    }
    state.counters["mean_frame_ms"] = meanSum / double(state.iterations());
    state.counters["longest_frame_ms"] = longestSum / double(state.iterations());
}
BENCHMARK(MenuSlideFrameTime)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
