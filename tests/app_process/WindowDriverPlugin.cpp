// Drives the program's main window from inside the program, as a mouse would, once the main
// view is up. Loaded by Qt through QT_QPA_GENERIC_PLUGINS=tkwindowdriver:<action>:
//   report   prints "fxSend <0|1>": the state of the FX1 SEND switch shown at start
//   toggle   prints the same, clicks the switch, and prints "changed <0|1>" once it shows
//            the new state
//   menupages opens the menu's console-files page, then its sound-pad-files page, and prints
//            "pages 1" once both have been shown
//   filework  with QML made in the background in thin slices (as on a busy machine): opens
//            the console-files page, adds a console file, loads and deletes it, opens the
//            sound-pad-files page, adds a sound-pad file, and prints "filework 1" once the
//            new file shows in the table
// Every QML warning the engine reports is printed as "qmlWarning <text>".
// Lines go to standard output, one at a time, as they happen.
#include "support/QmlWarnings.h"
#include "support/QuickItemSearch.h"

#include <QGenericPlugin>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQmlIncubationController>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <cstdio>
#include <functional>
#include <iterator>
#include <vector>

namespace {

void say(const char* what, bool on) {
    std::printf("%s %d\n", what, on ? 1 : 0);
    std::fflush(stdout);
}

// Makes QML objects in the background one sliver per turn of the event loop, as a busy
// machine does: whatever the program does meanwhile (a polish, a model change, a deferred
// delete, the end of a transition) lands between two slivers of a making.
class ThinIncubationController : public QObject, public QQmlIncubationController {
public:
    explicit ThinIncubationController(QObject* parent) : QObject(parent) {
        connect(&m_tick, &QTimer::timeout, this, [this] {
            // A flag already down stops the making at its first chance.
            std::atomic<bool> go{false};
            incubateWhile(&go);
        });
        m_tick.start(4);
    }

private:
    QTimer m_tick;
};

class WindowDriver : public QObject {
public:
    explicit WindowDriver(QString action) : m_action(std::move(action)) {
        connect(&m_poll, &QTimer::timeout, this, &WindowDriver::step);
        m_poll.start(50);
    }

private:
    QQuickWindow* mainWindow() const {
        for (QWindow* w : QGuiApplication::topLevelWindows()) {
            auto* quick = qobject_cast<QQuickWindow*>(w);
            if (quick && quick->property("mainViewReady").toBool())
                return quick;
        }
        return nullptr;
    }

    // The switch, once the launch screen over the main view has gone.
    QQuickItem* fxSend(QQuickWindow* window) const {
        QObject* launch = qvariant_cast<QObject*>(window->property("launchScreenLoader"));
        if (!launch || launch->property("item").value<QObject*>())
            return nullptr;
        QQuickItem* item = TestSupport::find(TestSupport::find(window->contentItem(), "fx1Tile"), "fxSendSwitch");
        return item && item->isVisible() ? item : nullptr;
    }

    void watchWarnings(QQuickWindow* window) {
        QQmlEngine* engine = m_watching ? nullptr : qmlEngine(window->contentItem());
        if (!engine)
            return;
        m_watching = true;
        if (m_action == QLatin1String("filework"))
            engine->setIncubationController(new ThinIncubationController(this));
        TestSupport::watchQmlWarnings(engine, [](const QString& text) {
            std::printf("qmlWarning %s\n", qPrintable(QString(text).replace(QLatin1Char('\n'), QLatin1Char(' '))));
            std::fflush(stdout);
        });
    }

    static void clickItem(QQuickWindow* window, QQuickItem* item) {
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
    }

    // The menu's page `name` once it is selected, slid in and faded in.
    static bool pageShown(QQuickWindow* window, const char* name) {
        auto* detail = window->findChild<QQuickItem*>(QStringLiteral("menuDetail"));
        auto* page = detail ? detail->property("currentPage").value<QQuickItem*>() : nullptr;
        return page && detail->property("targetDetailView").toString() == QLatin1String(name) && detail->x() == 0 &&
               page->parentItem() && page->parentItem()->opacity() >= 1;
    }

    static QQuickItem* page(QQuickWindow* window, const char* name) {
        auto* detail = window->findChild<QQuickItem*>(QStringLiteral("menuDetail"));
        return pageShown(window, name) ? detail->property("currentPage").value<QQuickItem*>() : nullptr;
    }

    static bool clickIn(QQuickWindow* window, QQuickItem* root, const QString& name) {
        QQuickItem* item = TestSupport::find(root, name);
        if (!item || !item->isVisible() || !item->isEnabled())
            return false;
        clickItem(window, item);
        return true;
    }

    // The page's window `alias` (a popup) once it is open, or null.
    static QObject* openWindow(QQuickItem* page, const char* alias) {
        QObject* popup = page ? page->property(alias).value<QObject*>() : nullptr;
        return popup && popup->property("opened").toBool() ? popup : nullptr;
    }

    static bool clickInWindow(QQuickWindow* window, QObject* popup, const char* button) {
        return popup && clickIn(window, popup->property("contentItem").value<QQuickItem*>(), QLatin1String(button));
    }

    // Types `text` into the page's open new-file window and adds it.
    static bool addFile(QQuickWindow* window, QQuickItem* page, const char* text) {
        QObject* popup = openWindow(page, "newFileWindow");
        if (!popup)
            return false;
        popup->property("field").value<QQuickItem*>()->setProperty("text", QLatin1String(text));
        return clickInWindow(window, popup, "acceptButton");
    }

    // The page at rest: no busy cover, no window, and an alert (a failed step) answered.
    static bool idle(QQuickWindow* window, QQuickItem* page) {
        if (QObject* alert = openWindow(page, "alertWindow")) {
            clickInWindow(window, alert, "okButton");
            return false;
        }
        // A closing window still takes the clicks until its exit transition is over.
        for (const char* alias : {"overlay", "loadConfirmWindow", "newFileWindow", "alertWindow"})
            if (page->property(alias).value<QObject*>()->property("visible").toBool())
                return false;
        return true;
    }

    static bool rowIs(QQuickItem* page, const char* row, const char* slot) {
        QQuickItem* item = TestSupport::find(page, QLatin1String(row));
        return item && item->property(slot).toBool();
    }

    // The action's steps, one after another; a step answers whether it is done. menupages
    // only opens both file pages; filework does a user's work on them.
    void makeSteps() {
        using W = QQuickWindow;
        const auto menuEntry = [](const char* name) {
            return [name](W* w) {
                return clickIn(w, TestSupport::find(w->contentItem(), QStringLiteral("mainMenuList")), QLatin1String(name));
            };
        };
        const auto onPage = [](const char* name, std::function<bool(W*, QQuickItem*)> what) {
            return [name, what](W* w) {
                QQuickItem* p = page(w, name);
                return p && what(w, p);
            };
        };
        const char* const console = "console-files";
        const char* const pads = "sound-pad-files";
        const std::function<bool(W*)> openMenu[] = {
            [](W* w) { return clickIn(w, w->contentItem(), QStringLiteral("menuButton")); },
            [](W* w) {
                QObject* menu = w->findChild<QObject*>(QStringLiteral("menuView"));
                return menu && menu->property("state").toString() == QLatin1String("show");
            },
        };
        m_steps.assign(std::begin(openMenu), std::end(openMenu));
        if (m_action == QLatin1String("menupages")) {
            const auto shown = [](W*, QQuickItem*) { return true; };
            m_steps.insert(m_steps.end(), {menuEntry(console), onPage(console, shown), menuEntry(pads), onPage(pads, shown)});
            return;
        }
        m_steps.insert(m_steps.end(), {
            menuEntry(console),
            onPage(console, [](W* w, QQuickItem* p) { return clickIn(w, p, QStringLiteral("sceneRow0")); }),
            onPage(console, [](W* w, QQuickItem* p) { return addFile(w, p, "Stage"); }),
            onPage(console, [](W* w, QQuickItem* p) { return idle(w, p) && rowIs(p, "sceneRow0", "occupied"); }),
            onPage(console, [](W* w, QQuickItem* p) { return clickIn(w, p, QStringLiteral("sceneRow0")); }),
            onPage(console, [](W* w, QQuickItem* p) { return clickIn(w, p, QStringLiteral("loadButton")); }),
            onPage(console, [](W* w, QQuickItem* p) {
                return clickInWindow(w, openWindow(p, "loadConfirmWindow"), "okButton");
            }),
            onPage(console, [](W* w, QQuickItem* p) { return idle(w, p); }),
            onPage(console, [](W* w, QQuickItem* p) { return clickIn(w, p, QStringLiteral("deleteButton")); }),
            onPage(console, [](W* w, QQuickItem* p) { return idle(w, p) && rowIs(p, "sceneRow0", "newSlot"); }),
            menuEntry(pads),
            onPage(pads, [](W* w, QQuickItem* p) { return clickIn(w, p, QStringLiteral("fileRow0")); }),
            onPage(pads, [](W* w, QQuickItem* p) { return addFile(w, p, "Pads"); }),
            onPage(pads, [](W* w, QQuickItem* p) { return idle(w, p) && rowIs(p, "fileRow0", "occupied"); }),
        });
    }

    void step() {
        QQuickWindow* window = mainWindow();
        if (window)
            watchWarnings(window);
        if (window && (m_action == QLatin1String("filework") || m_action == QLatin1String("menupages"))) {
            if (m_steps.empty())
                makeSteps();
            if (!fxSend(window))
                return;
            if (m_next < m_steps.size() && m_steps[m_next](window))
                ++m_next;
            if (m_next == m_steps.size()) {
                say(m_action == QLatin1String("menupages") ? "pages" : "filework", true);
                m_poll.stop();
            }
            return;
        }
        QQuickItem* item = window ? fxSend(window) : nullptr;
        if (!item)
            return;
        const bool on = item->property("checked").toBool();
        if (!m_clicked) {
            say("fxSend", on);
            if (m_action != QLatin1String("toggle")) {
                m_poll.stop();
                return;
            }
            m_before = on;
            m_clicked = true;
            clickItem(window, item);
            return;
        }
        if (on != m_before) {
            say("changed", on);
            m_poll.stop();
        }
    }

    QString m_action;
    QTimer m_poll;
    bool m_clicked = false;
    bool m_before = false;
    bool m_watching = false;
    std::vector<std::function<bool(QQuickWindow*)>> m_steps;
    size_t m_next = 0;
};

}  // namespace

class WindowDriverPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "windowdriver.json")
public:
    QObject* create(const QString& key, const QString& parameters) override {
        if (key.compare(QLatin1String("tkwindowdriver"), Qt::CaseInsensitive) != 0)
            return nullptr;
        return new WindowDriver(parameters);
    }
};

#include "WindowDriverPlugin.moc"
