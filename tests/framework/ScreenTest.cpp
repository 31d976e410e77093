/*
 * Checks RQScreen against real QQuickWindow objects: how the orientation follows the current
 * window, which margin signals a refresh emits and how point sizes are scaled. Where margins
 * matter, the test installs a callback that returns a captured variable, then changes the variable
 * and triggers a refresh to play a new safe area. One test lets the QML engine trigger that
 * refresh through RQFramework::initialize instead of calling it directly. The windows belong to
 * the tests and reach the screen as raw pointers, so the order in which they are destroyed
 * matters.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSignalSpy>
#include <memory>

#include "framework/RQFramework.h"
#include "framework/RQScreen.h"
#include "framework/SignalOrder.h"

namespace {

std::unique_ptr<QQuickWindow> window(int width, int height) {
    auto w = std::make_unique<QQuickWindow>();
    w->resize(width, height);
    return w;
}

TEST(Screen, OrientationFollowsTheCurrentWindowOnly) {
    RQScreen screen;
    EXPECT_EQ(screen.orientation(), RQScreen::Uninitialized);
    EXPECT_EQ(screen.safeAreaMargins(), QMargins());

    struct Row { int width, height; RQScreen::Orientation expected; };
    // Portrait needs a width below the height, so the square 720x720 row pins the tie to
    // landscape. A fresh screen per row keeps an earlier orientation from hiding a wrong result.
    for (const Row& r : {Row{1018, 720, RQScreen::Landscape}, Row{720, 720, RQScreen::Landscape},
                         Row{400, 800, RQScreen::Portrait}}) {
        RQScreen fresh;
        auto w = window(r.width, r.height);
        fresh.setWindow(w.get());
        EXPECT_EQ(fresh.orientation(), r.expected) << r.width << "x" << r.height;
    }

    auto first = window(1018, 720);
    auto second = window(1018, 720);
    // The spies are attached before the first window is set, so the step from Uninitialized to
    // Landscape is the one orientation signal counted below.
    QSignalSpy orientation(&screen, &RQScreen::orientationChanged);
    QSignalSpy windowChanged(&screen, &RQScreen::windowChanged);
    screen.setWindow(first.get());
    screen.setWindow(first.get());  // the same window again: nothing
    EXPECT_EQ(windowChanged.count(), 1);
    EXPECT_EQ(orientation.count(), 1);

    first->resize(1018, 2000);  // a height change alone is not looked at
    EXPECT_EQ(screen.orientation(), RQScreen::Landscape);
    // The width change makes the screen look at both sides again, and 700 against the earlier 2000
    // gives portrait.
    first->resize(700, 2000);
    EXPECT_EQ(screen.orientation(), RQScreen::Portrait);

    // Once replaced, the first window no longer moves the orientation.
    screen.setWindow(second.get());
    EXPECT_EQ(screen.orientation(), RQScreen::Landscape);
    // At 100x2000 this would turn to portrait if the screen still listened to the first window.
    first->resize(100, 2000);
    EXPECT_EQ(screen.orientation(), RQScreen::Landscape);

    second.reset();  // a destroyed window reads as none
    EXPECT_EQ(screen.window(), nullptr);
    EXPECT_EQ(screen.safeAreaMargins(), QMargins());
}

TEST(Screen, MarginSignalsOnlyForChangedSidesInOrder) {
    RQScreen screen;
    auto w = window(1018, 720);
    QMargins margins(0, 20, 0, 34);  // left, top, right, bottom
    // The lambda captures by reference, so later assignments to margins take effect without
    // installing the source again.
    screen.setSafeAreaMarginsSource([&](const QQuickWindow&) { return margins; });
    screen.setWindow(w.get());
    EXPECT_EQ(screen.safeAreaTopMargin(), 0);  // no native window yet

    w->create();
    EXPECT_EQ(screen.safeAreaTopMargin(), 20);  // read anew on every call
    SignalOrder order(&screen);
    screen.updateSafeAreaMargins();
    // Reading the top margin above did not count as announcing it: the refresh still reports top
    // from 0 to 20 and bottom from 0 to 34.
    EXPECT_EQ(order.names, (QList<QByteArray>{"safeAreaTopMarginChanged", "safeAreaBottomMarginChanged"}));
    order.names.clear();
    screen.updateSafeAreaMargins();
    EXPECT_TRUE(order.names.isEmpty());
    margins = QMargins(5, 20, 6, 0);
    screen.updateSafeAreaMargins();
    // Left goes from 0 to 5, bottom from 34 to 0 and right from 0 to 6, while top stays at 20 and
    // is silent. Bottom comes before right, unlike the argument order of QMargins.
    EXPECT_EQ(order.names, (QList<QByteArray>{"safeAreaLeftMarginChanged", "safeAreaBottomMarginChanged",
                                              "safeAreaRightMarginChanged"}));
}

TEST(Screen, PointSizeScalesByResolutionWithAFloorOfOne) {
    struct Row { double points; int baseDpi; double screenDpi; double expected; };
    // The size is points * baseDpi / screenDpi, as in 13 * 72 / 96 = 9.75. The third row gives
    // 0.75 and is raised to 1; a screen resolution of 0 leaves the size as it was.
    for (const Row& r : {Row{12, 72, 144, 6.0}, Row{13, 72, 96, 9.75}, Row{1.5, 72, 144, 1.0},
                         Row{12, 72, 72, 12.0}, Row{12, 72, 0, 12.0}}) {
        EXPECT_DOUBLE_EQ(RQScreen::optimizePointSize(r.points, r.baseDpi, r.screenDpi), r.expected)
            << r.points << " at " << r.screenDpi;
    }
    RQScreen screen;
    EXPECT_GE(screen.optimizePointSize(0.1), 1.0);
}

TEST(Screen, CreatedRootObjectsRefreshTheMarginsButAFailedMainDocumentDoesNot) {
    QQmlApplicationEngine engine;
    const QUrl mainUrl("qrc:/no/such/main.qml");
    RQFramework::initialize(QCoreApplication::instance(), &engine, mainUrl);
    RQScreen* screen = RQFramework::screen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->parent(), &engine);

    auto w = window(1018, 720);
    w->create();
    QMargins margins(0, 0, 0, 0);
    screen->setSafeAreaMarginsSource([&](const QQuickWindow&) { return margins; });
    screen->setWindow(w.get());
    // Changed only after the window is set, so that the next refresh that really runs has a
    // difference to report.
    margins = QMargins(0, 44, 0, 0);
    QSignalSpy top(screen, &RQScreen::safeAreaTopMarginChanged);

    engine.load(mainUrl);  // fails: objectCreated(null, mainUrl)
    // Draining the event queue gives the zero below its meaning: a queued refresh would have run
    // by now.
    QCoreApplication::processEvents();
    EXPECT_EQ(top.count(), 0);

    engine.loadData("import QtQml\nQtObject {}", QUrl("qrc:/other.qml"));
    QCoreApplication::processEvents();  // the refresh is queued
    EXPECT_EQ(top.count(), 1);
    // The engine owns the screen and outlives w, so the window is taken out before w is destroyed.
    screen->setWindow(nullptr);
}

}  // namespace

namespace {

TEST(FrameworkDeathTest, AnEngineWithoutTheApplicationIsAProgrammingError) {
    // This style runs the test binary again for the dying child instead of relying on a bare fork,
    // which is unreliable once threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            QQmlApplicationEngine engine;
            RQFramework::initialize(nullptr, &engine, QUrl());
        },
        "needs the application");
}

}  // namespace
