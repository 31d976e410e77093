// A language switch in the real main window over the fake mixer, drawn offscreen, with the
// screens a user may have open: simple mode, a detail view, the menu with three settings pages,
// and the close question. The time runs from the choice to the frame that shows the new words.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickWindow>
#include <functional>
#include <memory>

#include "AppBenchProgram.h"

namespace {

using AppBench::waitFor;

struct Program {
    std::unique_ptr<QQmlApplicationEngine> engine;
    QQuickWindow* window = nullptr;
    QString error;

    // Runs a script in the main window's own scope, as its documents would.
    QVariant eval(const QString& script) {
        QQmlExpression e(qmlContext(window), window, script);
        const QVariant v = e.evaluate();
        if (e.hasError() && error.isEmpty())
            error = e.error().toString();
        return v;
    }
    bool waitTrue(const QString& script) {
        return waitFor([&] { return eval(script).toBool(); }, 60000);
    }
};

Program& program() {
    static Program p = [] {
        Program made;
        made.window = AppBench::startOverFakeWorld("bench_language_switch", made.engine);
        if (!made.window) {
            made.error = QStringLiteral("no main window");
            return made;
        }
        const bool ready =
            (made.eval("world.reset(true)"), made.waitTrue("TK46ConnectionWatcher.online")) &&
            (made.eval("TKApplication.soundSettingsMode = 'detail';"
                       "mainViewLoader.item.detailModeView.children.length;"
                       "var p = null; function find(i) { if (!i || p) return; if (i.objectName === 'maximizerPopup') p = i;"
                       "  for (var k = 0; k < i.children.length; ++k) find(i.children[k]) }"
                       "find(mainViewLoader.item); p.open(); true"),
             made.waitTrue("TKApplication.soundSettingsMode === 'detail'"));
        if (!ready)
            return made;
        made.eval("TKApplication.soundSettingsMode = 'simple'; mainViewLoader.item.menuNavigation.openMenuView()");
        made.waitTrue("mainViewLoader.item.menuNavigation.menuView.state === 'show'");
        for (const char* page : {"language", "output", "stereo-pair"}) {
            made.eval(QStringLiteral("var m = mainViewLoader.item.menuNavigation.menuView;"
                                     "m.mainList.item('settings').clicked(); m.settingsList.item('%1').clicked()")
                          .arg(QLatin1String(page)));
            made.waitTrue("mainViewLoader.item.menuNavigation.menuView.detail.currentPage !== null");
        }
        made.window->close();
        made.waitTrue("closeConfirmWindow.opened");
        return made;
    }();
    return p;
}

void LanguageSwitchToFrame(benchmark::State& state) {
    Program& p = program();
    if (!p.window || !p.error.isEmpty()) {
        state.SkipWithError(qPrintable(p.error.isEmpty() ? QStringLiteral("screens did not open") : p.error));
        return;
    }
    const char* const codes[] = {"ja_JP", "zh_CN", "en_US"};
    int which = 0;
    for (auto _ : state) {
        bool swapped = false;
        auto c = QObject::connect(p.window, &QQuickWindow::frameSwapped, [&swapped] { swapped = true; });
        QElapsedTimer t;
        t.start();
        p.eval(QStringLiteral("languageSelector.currentLanguage = '%1'").arg(QLatin1String(codes[which])));
        p.window->update();
        waitFor([&swapped] { return swapped; }, 5000);
        state.SetIterationTime(t.nsecsElapsed() / 1e9);
        QObject::disconnect(c);
        which = (which + 1) % 3;
    }
    // What was open while it ran, so that a figure without its screens does not pass unseen.
    state.counters["close_question"] = p.eval("closeConfirmWindow.opened").toBool();
    state.counters["simple_mode"] = p.eval("TKApplication.soundSettingsMode === 'simple'").toBool();
    state.counters["menu_pages"] = p.eval("mainViewLoader.item.menuNavigation.menuView.detail.loaders").toMap().size();
    if (!p.error.isEmpty())
        state.SkipWithError(qPrintable(p.error));
}
BENCHMARK(LanguageSwitchToFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

}  // namespace
