// Drives the program's main window from inside the program, as a mouse would, once the main
// view is up. Loaded by Qt through QT_QPA_GENERIC_PLUGINS=tkwindowdriver:<action>:
//   report   prints "fxSend <0|1>": the state of the FX1 SEND switch shown at start
//   toggle   prints the same, clicks the switch, and prints "changed <0|1>" once it shows
//            the new state
//   menupages opens the menu's console-files page, then its sound-pad-files page, and prints
//            "pages 1" once both have been shown
// Every QML warning the engine reports is printed as "qmlWarning <text>".
// Lines go to standard output, one at a time, as they happen.
#include "support/QmlWarnings.h"
#include "support/QuickItemSearch.h"

#include <QGenericPlugin>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>

#include <cstdio>

namespace {

void say(const char* what, bool on) {
    std::printf("%s %d\n", what, on ? 1 : 0);
    std::fflush(stdout);
}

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

    // One step of the menupages walk: open the menu, select each page and wait for it.
    void menuPagesStep(QQuickWindow* window) {
        static const char* const pages[] = {"console-files", "sound-pad-files"};
        QObject* menu = window->findChild<QObject*>(QStringLiteral("menuView"));
        if (!menu)
            return;
        if (m_stage == 0) {
            if (QQuickItem* button = TestSupport::find(window->contentItem(), QStringLiteral("menuButton"))) {
                clickItem(window, button);
                m_stage = 1;
            }
            return;
        }
        if (menu->property("state").toString() != QLatin1String("show"))
            return;
        const int page = (m_stage - 1) / 2;
        if (page >= 2) {
            say("pages", true);
            m_poll.stop();
            return;
        }
        if ((m_stage - 1) % 2 == 0) {
            QQuickItem* entry = TestSupport::find(TestSupport::find(window->contentItem(), QStringLiteral("mainMenuList")),
                                                  QLatin1String(pages[page]));
            if (entry && entry->isEnabled() && entry->isVisible()) {
                clickItem(window, entry);
                ++m_stage;
            }
        } else if (pageShown(window, pages[page])) {
            ++m_stage;
        }
    }

    void step() {
        QQuickWindow* window = mainWindow();
        if (window)
            watchWarnings(window);
        if (window && m_action == QLatin1String("menupages")) {
            if (fxSend(window))
                menuPagesStep(window);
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
    int m_stage = 0;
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
