// Drives the program's main window from inside the program, as a mouse would, once the main
// view is up. Loaded by Qt through QT_QPA_GENERIC_PLUGINS=tkwindowdriver:<action>:
//   report   prints "fxSend <0|1>": the state of the FX1 SEND switch shown at start
//   toggle   prints the same, clicks the switch, and prints "changed <0|1>" once it shows
//            the new state
// Lines go to standard output, one at a time, as they happen.
#include "support/QuickItemSearch.h"

#include <QGenericPlugin>
#include <QGuiApplication>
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

    void step() {
        QQuickWindow* window = mainWindow();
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
            const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
            QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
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
};

}  // namespace

class WindowDriverPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "windowdriver.json")
public:
    QObject* create(const QString& key, const QString& specification) override {
        if (key.compare(QLatin1String("tkwindowdriver"), Qt::CaseInsensitive) != 0)
            return nullptr;
        return new WindowDriver(specification);
    }
};

#include "WindowDriverPlugin.moc"
