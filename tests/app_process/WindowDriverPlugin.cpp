// Drives the program's main window from inside the program, as a mouse would, once the main
// view is up. Loaded by Qt through QT_QPA_GENERIC_PLUGINS=tkwindowdriver:<action>:
//   report   prints "fxSend <0|1>": the state of the FX1 SEND switch shown at start
//   toggle   prints the same, clicks the switch, and prints "changed <0|1>" once it shows
//            the new state
//   eqThumbnail  opens CH1's detail view and, once it has opened, prints
//            "eqThumbnailDrawn <0|1>": whether its EQ thumbnail shows a curve
// Lines go to standard output, one at a time, as they happen.
#include "support/QuickItemSearch.h"

#include <QGenericPlugin>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>
#include <QImage>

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
        m_poll.start(100);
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

    // Opens CH1's detail view from its tile and, once it has opened, says whether its EQ
    // thumbnail shows a curve in what the window draws.
    void openChannelOneAndWatchTheEqThumbnail(QQuickWindow* window) {
        if (!m_clicked) {
            QQuickItem* tile = TestSupport::find(window->contentItem(), "ch1Tile");
            QQuickItem* open = TestSupport::find(TestSupport::find(tile, "gateArea"), "openButton");
            if (!open)
                return;
            const QPointF centre = open->mapToScene(QPointF(open->width() / 2, open->height() / 2));
            QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
            m_clicked = true;
            return;
        }
        // Looked at once the popup has finished opening and the page it opened on shows.
        QQuickItem* thumbnail = TestSupport::find(window->contentItem(), "eqThumbnail");
        QObject* popup = window->findChild<QObject*>(QStringLiteral("channelPopup"));
        QQuickItem* gate = TestSupport::find(window->contentItem(), "gatePage");
        if (!thumbnail || !thumbnail->isVisible() || !thumbnail->property("ready").toBool() || !popup ||
            popup->property("opacity").toReal() < 1 || popup->property("scale").toReal() != 1 || !gate ||
            !gate->property("shown").toBool())
            return;
        m_poll.stop();
        // Two frames: one for whatever was asked for while the popup opened.
        window->grabWindow();
        const QImage shot = window->grabWindow();
        const QRect area = thumbnail->mapRectToScene(QRectF(0, 0, thumbnail->width(), thumbnail->height())).toRect();
        bool drawn = false;
        for (int y = area.top(); y <= area.bottom() && !drawn; ++y) {
            for (int x = area.left(); x <= area.right() && !drawn; ++x)
                drawn = shot.valid(x, y) && qGreen(shot.pixel(x, y)) > 150;  // the curve's green
        }
        say("eqThumbnailDrawn", drawn);
    }

    void step() {
        QQuickWindow* window = mainWindow();
        QQuickItem* item = window ? fxSend(window) : nullptr;
        if (!item)
            return;
        if (m_action == QLatin1String("eqThumbnail"))
            return openChannelOneAndWatchTheEqThumbnail(window);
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
