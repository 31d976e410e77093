// Runs the real main window on a display: grabs the launch screen, the detail view, its
// questions, the channel popup's pages, simple mode and the menu with its pages to PNG, and
// (with --check) tests pixels at the layout's numbers and drives the window.
#include "support/QuickItemSearch.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>

#include "ScreensStoredModels.h"
#include "ScreensTestWorld.h"
#include "data/models/SoundPadFileData.h"
#include "framework/RQParameterAccessor.h"
#include "framework/interfaces/RQFirmwareUpdaterEnums.h"
#include "framework/interfaces/RQMeterID.h"
#include "framework/interfaces/RQParamID.h"

namespace {

// Counted in both modes, but turned into the exit status only at the end of the --check run.
int failures = 0;

// Reports and carries on, so one run shows all failed expectations. A caller that needs the object
// it has just asked for must leave on its own.
void expect(bool ok, const QString& what) {
    std::printf("%s %s\n", ok ? "ok  " : "FAIL", qPrintable(what));
    if (!ok)
        ++failures;
}

// Compares channel by channel and ignores alpha. With the usual tolerance of 6, #101216 matches
// #14161a, which is 4 away in each channel, but not #1c1e20, which is 12 away in red.
bool near(QRgb a, QRgb b, int tolerance = 6) {
    return qAbs(qRed(a) - qRed(b)) <= tolerance && qAbs(qGreen(a) - qGreen(b)) <= tolerance &&
           qAbs(qBlue(a) - qBlue(b)) <= tolerance;
}

// Takes layout coordinates directly, which works because grab delivers one pixel for each point.
// The message names both colours, so a failed line can be read without opening the picture.
void expectPixel(const QImage& img, int x, int y, QRgb want, const char* what) {
    const QRgb got = img.pixel(x, y);
    expect(near(got, want), QStringLiteral("%1 at (%2,%3): %4 want %5")
                                .arg(QLatin1String(what)).arg(x).arg(y)
                                .arg(QColor(got).name(), QColor(want).name()));
}

// Some pixel of the rectangle is light (text or outline drawn there).
bool anyLight(const QImage& img, QRect r) {
    // bottom() and right() of a QRect are its last row and column, so the comparisons include
    // them.
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qGray(img.pixel(x, y)) > 180)
                return true;
    return false;
}

// Keeps the event loop running while it waits, so animations, loaders and timers go on; a plain
// sleep would freeze them. It can take longer than asked when an event is slow.
void settle(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Waits a little first so that a change just made has been drawn. The RGB32 format makes each
// pixel opaque, and so the exact comparisons with qRgb further down hold.
QImage grab(QQuickWindow* w) {
    settle(100);
    // At a scale of 1 the image's pixels are the layout's points.
    return w->grabWindow().convertToFormat(QImage::Format_RGB32);
}

// Items inside loaders and popups are reached through the visual tree, not the object tree.
using TestSupport::find;

// A point inside the item given as fractions of its size, in the window coordinates that QTest's
// mouse calls expect; 0.5 and 0.5 is the centre.
QPoint at(QQuickItem* item, qreal fx, qreal fy) {
    return item->mapToScene(QPointF(item->width() * fx, item->height() * fy)).toPoint();
}

// Reads the virtual mixer through a new accessor, so the result comes from the device and not from
// the control that was moved. A value that is missing reads as 0.
int readBack(RQParamID::ID id) {
    RQParameterAccessor accessor;
    accessor.setDeviceID(QStringLiteral("tk46-virtual-device"));
    accessor.setParamID(id);
    return accessor.current(RQParameterAccessorEnums::Index).toInt();
}

// Tests the condition before the first wait, so a state already reached costs no time, then again
// about every 10 ms. Callers also use the condition to fetch an item, so after success the
// variable it assigns holds the item found. False means that the time ran out.
bool waitFor(const std::function<bool()>& pred, int ms = 30000) {
    QElapsedTimer t;
    t.start();
    while (!pred()) {
        if (t.elapsed() > ms)
            return false;
        settle(10);
    }
    return true;
}

// The item's rectangle in window coordinates, with any scaling of its parents included.
QRectF sceneRect(QQuickItem* item) {
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// Opens the CH1 channel popup through its tile's GATE button, goes through the gate,
// compressor and EQ pages by their tabs, grabs each and checks the layout's numbers, and
// closes the popup again.
void checkChannelPopup(QQuickWindow* window, const QString& outDir) {
    QQuickItem* root = window->contentItem();
    // Searching inside the tile and then inside its gate area keeps to CH1's own button, whatever
    // other tiles call theirs.
    QQuickItem* gateOpen = find(find(find(root, "ch1Tile"), "gateArea"), "openButton");
    QQuickItem* popup = find(root, "channelPopup");
    expect(gateOpen && popup, QStringLiteral("CH1 gate open button and channel popup found"));
    if (!gateOpen || !popup)
        return;
    // The GATE button opens the popup on its gate page, which is why that page comes first in the
    // table below.
    QTest::mouseClick(window, Qt::LeftButton, {}, at(gateOpen, 0.5, 0.5));
    const struct {
        const char* tab;
        const char* page;
        const char* png;
    } pages[] = {{"gateTab", "gatePage", "/channel_gate.png"},
                 {"compTab", "compPage", "/channel_comp.png"},
                 {"eqTab", "eqPage", "/channel_eq.png"}};
    for (const auto& p : pages) {
        // The popup's content loads in the background.
        QQuickItem* button = nullptr;
        // The button is stored by the condition itself and stays null if the time runs out, which
        // the check further down reports.
        waitFor([&] { return (button = find(find(popup, p.tab), "tabButton")) != nullptr; });
        // The tab of the page already showing is left alone, as for the gate page straight after
        // opening.
        if (button && !button->property("checked").toBool())
            QTest::mouseClick(window, Qt::LeftButton, {}, at(button, 0.5, 0.5));
        QQuickItem* page = nullptr;
        // Shown means loaded, fully opaque and at full size. Measuring while the popup is still
        // growing would give scaled lengths.
        const bool shown = waitFor([&] {
            page = find(popup, p.page);
            return page && page->property("shown").toBool() && page->opacity() >= 1 && popup->opacity() >= 1 &&
                   popup->scale() >= 1;
        });
        expect(shown, QStringLiteral("%1 shown").arg(QLatin1String(p.page)));
        // A page that fails to appear is counted once and skipped; the remaining pages are still
        // tried.
        if (!shown)
            continue;
        settle(300);
        const QImage img = grab(window);
        img.save(outDir + QLatin1String(p.png));
        // The page object holds its loaded content in "item", and the layout's numbers refer to
        // that content.
        QQuickItem* view = qvariant_cast<QQuickItem*>(page->property("item"));
        QQuickItem* tabBar = find(popup, "tabBar");
        QQuickItem* graph = view ? find(view, "graphArea") : nullptr;
        QQuickItem* heading = view ? find(view, "headingRow") : nullptr;
        QQuickItem* controls = view ? find(view, "controlsArea") : nullptr;
        if (!tabBar || !graph || !heading || !controls || !button) {
            expect(false, QStringLiteral("%1: tab bar, graph, heading, controls and tab button found")
                              .arg(QLatin1String(p.page)));
            continue;
        }
        // All measurements are taken in window coordinates and then compared as distances from the
        // page's own corner, so the popup's place in the window does not matter.
        const QRectF bar = sceneRect(tabBar);
        const QRectF pageRect = sceneRect(view);
        const QRectF g = sceneRect(graph);
        const QRectF h = sceneRect(heading);
        expect(qFuzzyCompare(bar.width(), 120) && qFuzzyCompare(button->width(), 77) &&
                   qFuzzyCompare(button->height(), 77),
               QStringLiteral("tab bar 120 wide, tab buttons 77 x 77"));
        // Below the last entry the bar is bare; the page starts right of it.
        const int barY = int(bar.bottom()) - 15;
        // The first sample lies in the middle of the 120 wide bar. The next two lie 2 points to
        // either side of its right edge and so pin that edge down.
        expectPixel(img, int(bar.left()) + 60, barY, qRgb(0x61, 0x64, 0x6a), "tab bar");
        expectPixel(img, int(bar.right()) - 2, barY, qRgb(0x61, 0x64, 0x6a), "tab bar's right edge");
        expectPixel(img, int(bar.right()) + 2, barY, qRgb(0x10, 0x12, 0x16), "page right of the tab bar");
        // Exact comparison is intended: both distances are whole points in the layout.
        expect(h.left() - pageRect.left() == 60 && h.top() - pageRect.top() == 65,
               QStringLiteral("%1: heading at (60,65)").arg(QLatin1String(p.page)));
        // The graph's top is measured from the heading's bottom and its centre from the page's
        // centre. Half a point is allowed there, as a centred item can land between two pixels.
        expect(g.width() == 480 && g.height() == 250 && g.top() == h.bottom() + 20 &&
                   qAbs(g.center().x() - pageRect.center().x()) <= 0.5,
               QStringLiteral("%1: graph 480 x 250, centred, 20 below the heading (%2,%3 %4x%5)")
                   .arg(QLatin1String(p.page)).arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height()));
        expect(sceneRect(controls).top() - pageRect.top() == 430,
               QStringLiteral("%1: controls from 430").arg(QLatin1String(p.page)));
        // The border is sampled on the graph's left edge at half height; this sample applies to
        // the compressor page alone.
        if (std::strcmp(p.page, "compPage") == 0)
            expectPixel(img, int(g.left()), int(g.center().y()), qRgb(0x44, 0x44, 0x44), "compressor graph's border");
    }
    // Closes without a click and waits until the popup has gone, so that the next step's clicks
    // reach the window beneath.
    QMetaObject::invokeMethod(popup, "close");
    waitFor([popup] { return !popup->isVisible(); });
    settle(100);
}

// A missing item is skipped without a message; it shows up in the wait or expectation that follows
// the click.
void click(QQuickWindow* w, QQuickItem* item, qreal fx = 0.5, qreal fy = 0.5) {
    if (item)
        QTest::mouseClick(w, Qt::LeftButton, {}, at(item, fx, fy));
}

// Runs a statement in the window's QML world, where the screens' singletons live.
void runQml(QQmlEngine& engine, const QByteArray& statement) {
    // The statement runs inside create(), and its object is deleted on return, so lasting effects
    // have to be made on singletons. The URL merely gives messages a file name.
    QQmlComponent c(&engine);
    c.setData("import QtQuick\nimport TKController\nQtObject { Component.onCompleted: { " + statement + " } }",
              QUrl(QStringLiteral("qrc:/screens-window-run.qml")));
    std::unique_ptr<QObject> done(c.create());
    // Reached when the text does not compile or the object cannot be made. A statement that throws
    // while running still yields an object and is not reported here.
    if (!done)
        std::printf("script failed: %s\n", qPrintable(c.errorString()));
}

// The first x from `from` on (stepping by `step`) whose pixel is no longer near `colour`.
int edge(const QImage& img, int from, int step, int y, QRgb colour) {
    // Returns the starting x if that pixel already differs, and -1 or the image's width if the
    // colour runs to the border. Going right, the result is one past the last matching pixel: a
    // list covering 0 to 249 gives 250. Going left, it is one before the first.
    int x = from;
    // Tight: the dimmed window beside a list can come within a few steps of its colour.
    while (x >= 0 && x < img.width() && near(img.pixel(x, y), colour, 2))
        x += step;
    return x;
}

int edgeY(const QImage& img, int x, int from, QRgb colour) {
    // The same search downwards, with the ordinary tolerance; the image's height means that no
    // edge was found.
    int y = from;
    while (y < img.height() && near(img.pixel(x, y), colour))
        ++y;
    return y;
}

// The console-files and sound-pad files pages over real lists on temporary folders: the
// table with a few entries, one selected, and the questions the buttons bring.
void fileTour(QQmlEngine& engine, QQuickWindow* window, QQuickItem* mainList, const QString& outDir, bool check) {
    // Fetches the models that installInto put into this engine's root context, so the lists made
    // here live in the same engine as the pages.
    auto* stored = qobject_cast<ScreensStoredModels*>(engine.rootContext()->contextProperty(QStringLiteral("stored")).value<QObject*>());
    QObject* detail = window->findChild<QObject*>(QStringLiteral("menuDetail"));
    auto currentPage = [detail] { return detail ? detail->property("currentPage").value<QQuickItem*>() : nullptr; };
    // Each entry gives the menu item's object name, the stem of the picture names and the prefix
    // that, with a number, names a table row.
    const struct {
        const char* item;
        const char* png;
        const char* rowPrefix;
    } pages[] = {{"console-files", "console_files", "sceneRow"}, {"sound-pad-files", "sound_pad_files", "fileRow"}};
    for (const auto& p : pages) {
        QQuickItem* entry = find(mainList, p.item);
        expect(entry && entry->isEnabled(), QStringLiteral("menu entry %1 enabled").arg(QLatin1String(p.item)));
        click(window, entry);
        expect(waitFor([&] { return currentPage() != nullptr; }, 30000), QStringLiteral("page %1 shown").arg(QLatin1String(p.item)));
        QQuickItem* page = currentPage();
        // Without a page or the stored models there is nothing to fill, so the entry is left after
        // its failed expectation.
        if (!page || !stored)
            continue;
        settle(500);
        // Taken before a list is handed over, so it shows the page as it opens.
        grab(window).save(outDir + QStringLiteral("/%1_empty.png").arg(QLatin1String(p.png)));
        if (QLatin1String(p.item) == QLatin1String("console-files")) {
            // Replaces the page's own list with one of four scenes in a temporary file.
            page->setProperty("sceneList", QVariant::fromValue(stored->makeSceneList(4)));
        } else {
            // The page is the parent, so the list lives as long as the page that shows it. Its
            // folder is set before the hand-over, and the page receives a list that knows its
            // three files.
            auto* list = new SoundPadFileDataList(page);
            list->setSoundPadFileDir(stored->makeSoundPadFolder(3));
            page->setProperty("fileList", QVariant::fromValue<QObject*>(list));
        }
        settle(300);
        // Rows count from 0, so this selects the second one and leaves an unselected row above it
        // for the colour comparison.
        click(window, find(page, qPrintable(QStringLiteral("%1%2").arg(QLatin1String(p.rowPrefix)).arg(1))));
        settle(400);
        const QImage shot = grab(window);
        shot.save(outDir + QStringLiteral("/%1.png").arg(QLatin1String(p.png)));
        if (check) {
            QQuickItem* load = find(page, "loadButton");
            // The button is tested after the selection, since loading needs a chosen row.
            expect(load && load->isEnabled(), QStringLiteral("%1: Load enabled with a row selected").arg(QLatin1String(p.item)));
            QQuickItem* table = find(page, QLatin1String(p.rowPrefix) == QLatin1String("sceneRow") ? "sceneTable" : "fileTable");
            const QRectF r = table ? sceneRect(table) : QRectF();
            expect(qAbs(r.height() - 450) < 0.5, QStringLiteral("%1: table 450 high (%2)").arg(QLatin1String(p.item)).arg(r.height()));
            // The selected row is white, the one above it the row colour.
            QQuickItem* selected = find(page, qPrintable(QStringLiteral("%1%2").arg(QLatin1String(p.rowPrefix)).arg(1)));
            if (selected) {
                // Samples 10 points from the row's right end at half height. Going up by one row
                // height and 2 more lands just above the middle of the previous row.
                const QPointF c = selected->mapToScene(QPointF(selected->width() - 10, selected->height() / 2));
                expectPixel(shot, int(c.x()), int(c.y()), qRgb(255, 255, 255), "selected row white");
                expectPixel(shot, int(c.x()), int(c.y() - selected->height() - 2), qRgb(0x10, 0x12, 0x16), "row above on #101216");
            }
        }
        // The question belongs to the page and can be read before it opens; a null result makes
        // the wait below run out instead of crashing.
        QObject* confirm = page->property("loadConfirmWindow").value<QObject*>();
        click(window, find(page, "loadButton"));
        if (waitFor([confirm] { return confirm && confirm->property("opened").toBool(); })) {
            settle(400);
            grab(window).save(outDir + QStringLiteral("/%1_load_question.png").arg(QLatin1String(p.png)));
            QTest::keyClick(window, Qt::Key_Escape);
            // Waits until the question is invisible and not merely closing, so that it does not
            // cover the next picture or swallow its clicks.
            waitFor([confirm] { return !confirm->property("visible").toBool(); });
        }
        QObject* newFile = page->property("newFileWindow").value<QObject*>();
        // Calls the page's function directly, so the picture does not depend on finding a button.
        QMetaObject::invokeMethod(page, "processNew");
        if (waitFor([newFile] { return newFile && newFile->property("opened").toBool(); })) {
            settle(400);
            grab(window).save(outDir + QStringLiteral("/%1_new_file.png").arg(QLatin1String(p.png)));
            QTest::keyClick(window, Qt::Key_Escape);
            waitFor([newFile] { return !newFile->property("visible").toBool(); });
        }
    }
}

// Opens the menu, goes through its lists and every page, and grabs each; with `check` also
// tests the layout's numbers. Leaves the menu closed and the developer mode off.
void menuTour(QQmlEngine& engine, QQuickWindow* window, const QString& outDir, bool check) {
    QQuickItem* root = window->contentItem();
    // The menu is looked up in the object tree, while its button and lists are searched in the
    // visual tree below.
    QObject* menu = window->findChild<QObject*>(QStringLiteral("menuView"));
    QQuickItem* button = find(root, "menuButton");
    expect(menu && button, QStringLiteral("menu and its button found"));
    if (!menu || !button)
        return;
    auto state = [menu] { return menu->property("state").toString(); };
    click(window, button);
    expect(waitFor([&] { return state() == QLatin1String("show"); }), QStringLiteral("the button opens the menu"));
    settle(200);
    QQuickItem* mainList = find(root, "mainMenuList");
    QQuickItem* settingsList = find(root, "settingsMenuList");
    const QImage mainShot = grab(window);
    mainShot.save(outDir + QStringLiteral("/menu_main.png"));
    const QRgb listColour = qRgb(0x1c, 0x1e, 0x20);
    // The main list is probed along y = 300, starting inside it at x = 100. The dim is checked at
    // (940,640): at 40 % brightness #292d30, which is (41,45,48), becomes about (16,18,19).
    if (check) {
        expect(edge(mainShot, 100, 1, 300, listColour) == 250,
               QStringLiteral("main list 250 wide (edge at %1)").arg(edge(mainShot, 100, 1, 300, listColour)));
        // The view's background, 60 % black over "#292d30".
        expectPixel(mainShot, 940, 640, qRgb(16, 18, 19), "dim over the window");
    }

    // The settings list unfolds beside the main list; both are measured before a page is opened,
    // as opening one folds them.
    click(window, find(mainList, "settings"));
    settle(400);
    const QImage expanded = grab(window);
    expanded.save(outDir + QStringLiteral("/menu_settings_expanded.png"));
    const QRgb settingsColour = qRgb(0x24, 0x27, 0x2a);
    if (check) {
        // Both searches start at x = 400 inside the list. They end on the first pixel outside, 249
        // and 550, so the list covers 250 to 549 and is 300 wide.
        const int right = edge(expanded, 400, 1, 600, settingsColour);
        const int left = edge(expanded, 400, -1, 600, settingsColour);
        expect(left == 249 && right == 550,
               QStringLiteral("settings list 300 wide beside the main list (%1 to %2)").arg(left + 1).arg(right));
    }

    // Object names of the entries, used for the picture names too. "language" comes first, and the
    // folded layout is measured on it.
    const char* pages[] = {"language", "assignable-foot-switch", "mix-minus", "headset-gain",
                           "output", "stereo-pair", "ch1-prest-led-color", "options"};
    QObject* detail = window->findChild<QObject*>(QStringLiteral("menuDetail"));
    // Tells that some page is present, not which one. After a click on a further entry, the pause
    // that follows gives the new page time to take over.
    auto pageShown = [detail] { return detail && detail->property("currentPage").value<QObject*>() != nullptr; };
    for (const char* page : pages) {
        click(window, find(settingsList, page));
        expect(waitFor(pageShown, 30000), QStringLiteral("page %1 shown").arg(QLatin1String(page)));
        settle(500);
        const QImage shot = grab(window);
        shot.save(outDir + QStringLiteral("/settings_%1.png").arg(QLatin1String(page)));
        if (check && QLatin1String(page) == QLatin1String("language")) {
            shot.save(outDir + QStringLiteral("/menu_settings_folded.png"));
            const QRgb pageColour = qRgb(0x1c, 0x1e, 0x20);
            // Starts at x = 820 in the lower part of the page, where its background is bare, and
            // runs right to the page area's end.
            const int detailRight = edge(shot, 820, 1, 640, pageColour);
            expect(detailRight == 868, QStringLiteral("page area 868 wide (edge at %1)").arg(detailRight));
            // Once folded, the settings list stands at the window's left edge, so its right edge
            // gives its width directly.
            const int foldedRight = edge(shot, 100, 1, 600, settingsColour);
            expect(foldedRight == 300, QStringLiteral("folded settings list 300 wide (edge at %1)").arg(foldedRight));
            // The second row (the first is checked, so white).
            const QRgb rowColour = qRgb(0x10, 0x12, 0x16);
            expectPixel(shot, 700, 150, rowColour, "row on #101216");
            // Goes down from the page background at y = 136 to the row's first line and from there
            // to the first line below the row, so the difference is the height, 45.
            const int rowTop = edgeY(shot, 700, 136, pageColour);
            const int rowBottom = edgeY(shot, 700, rowTop, rowColour);
            expect(rowBottom - rowTop == 45, QStringLiteral("row 45 high (%1 to %2)").arg(rowTop).arg(rowBottom));
        }
    }

    // Back to the main list, whose entries the next steps click.
    click(window, find(settingsList, "settingsBackButton"));
    settle(400);
    fileTour(engine, window, mainList, outDir, check);
    click(window, find(mainList, "license"));
    expect(waitFor(pageShown, 30000), QStringLiteral("licence page shown"));
    settle(500);
    grab(window).save(outDir + QStringLiteral("/license.png"));

    // Into the developer mode by the tap code on the copyright line.
    QQuickItem* tapArea = find(mainList, "copyrightTapArea");
    // Each character is one tap: 0 a quarter of the way along the line, 1 at three quarters. Taps
    // are sent one after another without a pause.
    for (char c : QByteArray("010110100101"))
        click(window, tapArea, c == '0' ? 0.25 : 0.75, 0.5);
    QObject* confirm = window->findChild<QObject*>(QStringLiteral("developerConfirmWindow"));
    const bool asked = waitFor([confirm] { return confirm && confirm->property("opened").toBool(); });
    expect(asked, QStringLiteral("the tap code asks \"Hello Developer!\""));
    // The developer part is left out if the question did not come, because its clicks would then
    // land on other entries.
    if (asked) {
        grab(window).save(outDir + QStringLiteral("/developer_question.png"));
        // Return accepts the question, and the Developer item should then appear in the main list.
        QTest::keyClick(window, Qt::Key_Return);
        waitFor([confirm] { return !confirm->property("visible").toBool(); });
        QQuickItem* developer = find(mainList, "developer");
        expect(developer && developer->isVisible(), QStringLiteral("Developer item shown"));
        click(window, developer);
        expect(waitFor(pageShown, 30000), QStringLiteral("developer page shown"));
        settle(500);
        grab(window).save(outDir + QStringLiteral("/developer.png"));
        // Switched on before the mix-minus page is opened again, for the picture of the floating
        // panel.
        runQml(engine, "TKApplication.developerControls.mixMinus = true");
        click(window, find(mainList, "settings"));
        settle(400);
        click(window, find(settingsList, "mix-minus"));
        waitFor(pageShown, 30000);
        settle(500);
        grab(window).save(outDir + QStringLiteral("/floating_panel.png"));
        // Puts both switches back, so later steps run in the ordinary mode.
        runQml(engine, "TKApplication.developerControls.mixMinus = false; TKApplication.developerMode = false");
    }

    // At x = 1000 the click falls to the right of the page area, which ends at 868, and so beside
    // the menu.
    QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(1000, 400));
    expect(waitFor([&] { return state() == QLatin1String("hide"); }), QStringLiteral("a click beside closes the menu"));
    settle(200);
}


// The sound-pad screen offline, then with a mixer whose pads 1 and 3 play, and while pad 2 is
// uploaded; and the progress window.
void soundPadPngs(QQuickWindow* window, ScreensTestWorld& world, const QString& outDir) {
    // The screen is reached through the switch's property, so the pictures do not depend on where
    // its corner is drawn.
    QQuickItem* view = find(window->contentItem(), "soundPadView");
    QObject* toggle = window->findChild<QObject*>(QStringLiteral("soundPadSwitch"));
    if (!view || !toggle) {
        std::printf("sound-pad screen not found\n");
        return;
    }
    toggle->setProperty("btnChecked", true);
    settle(900);
    grab(window).save(outDir + QStringLiteral("/sound_pad_offline.png"));
    // Builds new mixers, so the state and meters below can only be set after this call.
    world.setOnline(true);
    settle(600);
    const QString mixer = QStringLiteral("tk46-usb-0001");
    // One bit per pad above the low byte: bits 0 and 2 are pads 1 and 3. Together with state code
    // 2 the value is 0x0502.
    world.setIndex(mixer, RQParamID::SNDPD_STATE, (0b000101 << 8) | 2);
    // The two playing pads get different meter values, so their pictures differ.
    world.setMeter(mixer, RQMeterID::SoundPad1, -60);
    world.setMeter(mixer, RQMeterID::SoundPad3, -120);
    settle(900);
    grab(window).save(outDir + QStringLiteral("/sound_pad_playing.png"));
    world.setIndex(mixer, RQParamID::SNDPD_STATE, (1 << 8) | 4);
    settle(900);
    grab(window).save(outDir + QStringLiteral("/sound_pad_uploading.png"));
    // Back to the state code that fill starts with, before the progress window is shown.
    world.setIndex(mixer, RQParamID::SNDPD_STATE, 1);
    QObject* editWindow = window->findChild<QObject*>(QStringLiteral("soundEditWindow"));
    if (editWindow)
        editWindow->setProperty("parent", QVariant::fromValue<QObject*>(window->contentItem()));
    if (QObject* progress = window->findChild<QObject*>(QStringLiteral("soundEditProgressWindow"))) {
        QMetaObject::invokeMethod(progress, "open");
        settle(300);
        progress->setProperty("progress", 0.4);
        settle(1300);
        grab(window).save(outDir + QStringLiteral("/sound_edit_progress.png"));
        QMetaObject::invokeMethod(progress, "close");
    }
    // Leaves the window as it was found: no connected mixer and the sound-pad screen closed.
    world.setOnline(false);
    toggle->setProperty("btnChecked", false);
    settle(700);
}

// The firmware window in each of its looks, over the fake mixer's updater.
void firmwarePngs(QQuickWindow* window, ScreensTestWorld& world, const QString& outDir) {
    QObject* launcher = window->findChild<QObject*>(QStringLiteral("firmwareUpdateWindowLauncher"));
    // The window is looked up below its launcher, so both are known to belong together when launch
    // is called later.
    QObject* popup = launcher ? launcher->findChild<QObject*>(QStringLiteral("firmwareUpdateWindow")) : nullptr;
    if (!popup) {
        std::printf("firmware window not found\n");
        return;
    }
    auto phase = [popup] { return popup->property("phase").toString(); };
    // The function's waits have no expectation attached: if a phase does not come, the picture
    // shows whatever is on the screen and no failure is counted.
    auto shot = [&](const char* name) {
        settle(500);  // the opening animation and a few sweeps of the bar
        grab(window).save(outDir + QLatin1Char('/') + QLatin1String(name));
    };
    // Looks the button up at the time of the click, because the buttons differ from phase to
    // phase.
    auto click = [window](const char* name) {
        if (QQuickItem* b = find(window->contentItem(), name))
            QTest::mouseClick(window, Qt::LeftButton, {}, at(b, 0.5, 0.5));
    };
    // The installed version is below the target, which is the case in which an update is offered.
    const QVariantMap old{{QStringLiteral("currentMainVersion"), QStringLiteral("V1.00")},
                          {QStringLiteral("targetMainVersion"), QStringLiteral("V2.00")},
                          {QStringLiteral("currentBootVersion"), QStringLiteral("V1.00")}};
    world.setOnline(true);
    // The mixer has to be present before its firmware is described, since setFirmware does nothing
    // without one.
    settle(300);
    world.setFirmware(old, true, QStringLiteral("Ready."));
    // There is no launch call in this first round; the window is expected to react to the reported
    // update.
    waitFor([&] { return phase() == QLatin1String("ReadyToUpdate"); });
    shot("firmware_ready.png");
    // The update is started from the window, then its status, progress and result are fed in by
    // hand, so each look stays still for its picture.
    click("startButton");
    world.setFirmwareStatus(QStringLiteral("Rebooting..."));
    shot("firmware_rebooting.png");
    world.setFirmwareProgress(0.45);
    world.setFirmwareStatus(QStringLiteral("Executing..."));
    shot("firmware_part_way.png");
    world.finishFirmwareUpdate(RQFirmwareUpdaterEnums::UpdateSuccess);
    waitFor([&] { return phase() == QLatin1String("Completed"); });
    shot("firmware_completed.png");
    click("okButton");
    waitFor([&] { return !popup->property("visible").toBool(); });
    // The second round starts the same update again, using the versions already reported, and ends
    // it with a failure.
    QMetaObject::invokeMethod(launcher, "launch");
    waitFor([&] { return phase() == QLatin1String("ReadyToUpdate"); });
    click("startButton");
    world.finishFirmwareUpdate(RQFirmwareUpdaterEnums::UpdateFail);
    waitFor([&] { return phase() == QLatin1String("Failed"); });
    shot("firmware_failed.png");
    click("cancelButton");
    waitFor([&] { return !popup->property("visible").toBool(); });
    // The last round runs without a mixer, where the window goes straight to its Completed phase.
    world.setOnline(false);
    settle(300);
    QMetaObject::invokeMethod(launcher, "launch");
    waitFor([&] { return phase() == QLatin1String("Completed"); });
    shot("firmware_no_device.png");
    click("okButton");
    waitFor([&] { return !popup->property("visible").toBool(); });
}


// Each page of the sound-check wizard, over the fake mixer; the computer's audio devices are
// not the mixer's here, so the welcome page leads to the driver settings.
void soundCheckPngs(QQuickWindow* window, ScreensTestWorld& world, const QString& outDir) {
    QObject* launcher = window->findChild<QObject*>(QStringLiteral("soundCheckWindowLauncher"));
    // As with the firmware window, the popup is found through its launcher.
    QObject* popup = launcher ? launcher->findChild<QObject*>(QStringLiteral("soundCheckWindow")) : nullptr;
    if (!popup) {
        std::printf("sound-check window not found\n");
        return;
    }
    world.setOnline(true);
    settle(300);
    const QString device = QStringLiteral("tk46-usb-0001");
    // Starts on the combo jack, so that the later change to the headset jack is a real change.
    world.setIndex(device, RQParamID::MIC1_INPUT_SELECT, 0);
    QMetaObject::invokeMethod(launcher, "launch");
    QObject* main = nullptr;
    // The content is created on launch; the pages are children of this object, so nothing below
    // works without it.
    waitFor([&] { return (main = qvariant_cast<QObject*>(popup->property("main"))) != nullptr; });
    if (!main) {
        std::printf("sound-check content not loaded\n");
        return;
    }
    auto page = [main](const char* name) { return main->findChild<QObject*>(QLatin1String(name)); };
    // Jumps to a page without going through the steps before it. The page travels inside a
    // QVariant because functions written in QML take their arguments that way.
    auto show = [&](const char* name) {
        if (QObject* p = page(name))
            QMetaObject::invokeMethod(main, "setPage", Q_ARG(QVariant, QVariant::fromValue(p)));
    };
    auto shot = [&](const char* name) {
        // The opening animation, the picture's load and the focus glide.
        QQuickItem* view = find(window->contentItem(), "imageFocusView");
        // A missing or hidden picture view counts as ready, since not all pages need one. A
        // picture that keeps loading costs 10 seconds at most.
        waitFor([view] { return !view || !view->isVisible() || !view->property("spinning").toBool(); }, 10000);
        settle(900);
        grab(window).save(outDir + QStringLiteral("/sound_check_%1.png").arg(QLatin1String(name)));
    };
    shot("welcome");
    // Follows the wizard's own step from the welcome page, to get the page it chooses here.
    QMetaObject::invokeMethod(main, "next");
    settle(100);
    shot("driver_settings");
    // Sets the choice by hand and starts from the welcome page again, so the macOS instructions
    // are pictured on any system.
    main->setProperty("driverSettingsPage", QStringLiteral("osx"));
    show("welcome");
    QMetaObject::invokeMethod(main, "next");
    shot("driver_settings_macos");
    // Lets the page stand for a while, so that the second picture catches a later step of it.
    settle(5000);
    shot("driver_settings_macos_step");
    for (const char* name : {"check1", "comboGain"}) {
        show(name);
        shot(name);
    }
    // This picture comes from changing the jack while the combo gain page is open; there is no
    // jump to a page, so the order after the loop matters.
    world.setIndex(device, RQParamID::MIC1_INPUT_SELECT, 1);
    shot("retryGain");
    show("headsetGain");
    shot("headsetGain");
    // A voice in the good range on the level page.
    world.setMeter(device, RQMeterID::Input_Ch1_Post_Fader, -200);
    for (const char* name : {"check3", "check4", "check5", "check6", "check7"}) {
        show(name);
        shot(name);
    }
    QMetaObject::invokeMethod(popup, "close");
    waitFor([&] { return !popup->property("visible").toBool(); });
    // The jack is set back while the mixer is still there, since setIndex ignores an absent
    // device.
    world.setIndex(device, RQParamID::MIC1_INPUT_SELECT, 0);
    world.setOnline(false);
    settle(300);
    // Without a mixer the launch brings an alert, which Return dismisses.
    QMetaObject::invokeMethod(launcher, "launch");
    shot("offline_alert");
    QTest::keyClick(window, Qt::Key_Return);
    settle(300);
}

// Some pixel of the rectangle is dark (text drawn there).
bool anyDark(const QImage& img, QRect r) {
    // The counterpart of anyLight for the white bar of simple mode, with a limit of 80 in place of
    // 180.
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qGray(img.pixel(x, y)) < 80)
                return true;
    return false;
}

// The parent of a popup's content is the frame around it, padding included. Its size is the size
// seen on the screen, and the buttons outside the content can be found from it.
QQuickItem* popupFrame(QObject* popup) {
    QQuickItem* content = popup ? qvariant_cast<QQuickItem*>(popup->property("contentItem")) : nullptr;
    return content ? content->parentItem() : nullptr;
}

// A missing item fails and is reported as -1 x -1, so it differs from an item of the wrong size.
void expectSize(QQuickItem* item, qreal w, qreal h, const char* what) {
    expect(item && qAbs(item->width() - w) < 0.5 && qAbs(item->height() - h) < 0.5,
           QStringLiteral("%1 is %2 x %3 (%4 x %5)").arg(QLatin1String(what)).arg(w).arg(h)
               .arg(item ? item->width() : -1).arg(item ? item->height() : -1));
}

// Simple mode through the bar's mode button, each answer state grabbed, and (when checking)
// the layout's pixels. Leaves the window in detail mode.
void runSimpleMode(QQuickWindow* window, ScreensTestWorld& world, const QString& outDir, bool check) {
    QQuickItem* root = window->contentItem();
    QQuickItem* simple = find(root, "simpleModeView");
    QQuickItem* modeButton = find(root, "modeButton");
    // Climbs from the button to the ancestor that declares the question. isValid tells whether the
    // property exists at all, so the climb does not run past an owner whose value is still null.
    QObject* bar = modeButton ? modeButton->parent() : nullptr;
    while (bar && !bar->property("modeConfirmWindow").isValid())
        bar = bar->parent();
    QObject* question = bar ? qvariant_cast<QObject*>(bar->property("modeConfirmWindow")) : nullptr;
    expect(simple && modeButton && question, QStringLiteral("simple view, mode button and its question found"));
    if (!simple || !modeButton || !question)
        return;
    // Set before the switch, because the switch itself recalls a preset. The world's recall
    // succeeds at once and notes the preset, which the expectation below reads from this same
    // object.
    simple->setProperty("presetList", QVariant::fromValue<QObject*>(&world));
    click(window, modeButton);
    waitFor([question] { return question->property("opened").toBool(); });
    // The button is searched in the question's own frame, as other windows have an "okButton" too.
    click(window, find(popupFrame(question), "okButton"));
    expect(waitFor([simple] { return simple->isVisible(); }), QStringLiteral("the confirmed switch shows the simple view"));
    expect(waitFor([&] { return !world.recalled().isEmpty(); }), QStringLiteral("the switch recalled a preset"));
    // The answers are clicked once the question has gone.
    waitFor([question] { return !question->property("visible").toBool(); });

    QQuickItem* slider = find(simple, "vocalPitchSlider");
    QQuickItem* micArea = find(simple, "microphoneArea");
    QQuickItem* useArea = find(simple, "useCaseSettingsArea");
    struct Answers { int range; const char* mic; const char* use; const char* file; };
    // Each entry combines a voice range with one answer to each question. The first one, condenser
    // and sing, is the state the pixel checks are written for.
    const Answers states[] = {
        {1, "answer_condenser", "answer_sing", "/simple_center_center_wide.png"},
        {0, "answer_dynamic", "answer_talk", "/simple_left_left_tight.png"},
        {2, "answer_headset", "answer_sing", "/simple_right_right_wide.png"},
    };
    QImage first;
    for (const Answers& a : states) {
        // The range is set on the slider's property and not by dragging; the two answers are real
        // clicks.
        if (slider)
            slider->setProperty("value", a.range);
        click(window, find(micArea, a.mic));
        click(window, find(useArea, a.use));
        settle(1500);
        const QImage shot = grab(window);
        shot.save(outDir + QLatin1String(a.file));
        // Keeps the first picture, so that the later answers do not disturb the checks.
        if (first.isNull())
            first = shot;
    }

    // The numbers fill the window: 508 + 2 + 508 = 1018 across, and 44 + 337 + 2 + 337 = 720 down.
    if (check) {
        // Cells of 508 x 337 two apart under the 44 high bar, a white cross between them.
        expectSize(find(simple, "vocalPitchArea"), 508, 337, "voice range cell");
        expectSize(find(simple, "soundSettingsArea"), 508, 337, "sound settings cell");
        // Its corner follows from the same sums: 508 + 2 = 510, and 337 + 2 = 339 below the bar.
        QQuickItem* cell = find(simple, "soundSettingsArea");
        expect(cell && cell->mapToScene(QPointF(0, 0)) == QPointF(510, 44 + 339),
               QStringLiteral("bottom-right cell at (510,383)"));
        expectPixel(first, 200, 20, qRgb(255, 255, 255), "bar");
        expect(anyDark(first, QRect(470, 8, 80, 28)), QStringLiteral("black title in the bar's middle"));
        expectPixel(first, 530, 400, qRgb(235, 239, 242), "background of the bottom-right cell");
        // The horizontal line of the cross takes the rows 381 and 382, and this is the lower of
        // the two.
        const int cy = 44 + 338;
        expectPixel(first, 509, 44 + 30, qRgb(255, 255, 255), "cross: upper arm");
        expectPixel(first, 508, 44 + 30, qRgb(255, 255, 255), "cross: upper arm, 2 wide");
        expectPixel(first, 509, 700, qRgb(255, 255, 255), "cross: lower arm");
        expectPixel(first, 100, cy, qRgb(255, 255, 255), "cross: left arm");
        expectPixel(first, 900, cy, qRgb(255, 255, 255), "cross: right arm");
        // These four compare exactly and want any other colour, since the arms are meant to end
        // before the edges and the centre.
        expect(first.pixel(509, 44 + 6) != qRgb(255, 255, 255), QStringLiteral("cross: stops short of the top edge"));
        expect(first.pixel(509, cy - 6) != qRgb(255, 255, 255), QStringLiteral("cross: stops short of the centre"));
        expect(first.pixel(6, cy) != qRgb(255, 255, 255), QStringLiteral("cross: stops short of the left edge"));
        expect(first.pixel(1012, cy) != qRgb(255, 255, 255), QStringLiteral("cross: stops short of the right edge"));
        for (const char* name : {"answer_dynamic", "answer_condenser", "answer_headset", "answer_talk", "answer_sing"})
            expectSize(find(simple, name), 100, 100, name);
        expectSize(find(simple, "soundTestButton"), 220, 72, "sound check pill");
        expectSize(find(simple, "reverbButton"), 220, 72, "reverb pill");
        QQuickItem* chosen = find(simple, "answer_condenser");
        if (chosen) {
            // At 12 % of a 100 wide answer and half its height the sample is near the left rim,
            // away from the picture in the middle.
            const QPoint p = at(chosen, 0.12, 0.5);
            expectPixel(first, p.x(), p.y(), qRgb(0xe6, 0x6f, 0x69), "chosen answer is red");
        }
        QQuickItem* other = find(simple, "answer_dynamic");
        if (other) {
            // The same spot on an answer that was not chosen in the first state.
            const QPoint p = at(other, 0.12, 0.5);
            expectPixel(first, p.x(), p.y(), qRgb(0xfe, 0xfe, 0xfe), "other answers are white");
        }
        QQuickItem* reverb = find(simple, "reverbButton");
        if (reverb) {
            const QPoint p = at(reverb, 0.1, 0.5);
            expectPixel(first, p.x(), p.y(), qRgb(255, 255, 255), "reverb pill off is white");
        }
    }
    // Going back to the detail view takes a single click; no question is answered here.
    click(window, modeButton);
    settle(800);
}

// The 1-knob question of the streaming tile and the preset list's failed-recall alert.
void grabSharedQuestions(QQuickWindow* window, const QString& outDir) {
    QQuickItem* root = window->contentItem();
    QQuickItem* knob = nullptr;
    QQuickItem* presets = nullptr;
    // Walks the visual tree level by level and knows the two items by the properties they declare,
    // not by object names. The first match nearest to the root is kept.
    QList<QQuickItem*> todo{root};
    while (!todo.isEmpty()) {
        QQuickItem* item = todo.takeFirst();
        // The button has to be visible because it is clicked below; the preset list is called
        // directly and may be hidden.
        if (!knob && item->property("confirmWindow").isValid() && item->isVisible())
            knob = item;
        if (!presets && item->property("alertWindow").isValid() && item->property("categoryMask").isValid())
            presets = item;
        todo.append(item->childItems());
    }
    expect(knob && presets, QStringLiteral("1-knob button and a preset list found"));
    if (knob) {
        QObject* confirm = qvariant_cast<QObject*>(knob->property("confirmWindow"));
        click(window, knob);
        expect(waitFor([confirm] { return confirm && confirm->property("opened").toBool(); }),
               QStringLiteral("1-knob asks first"));
        grab(window).save(outDir + QStringLiteral("/one_knob_question.png"));
        // Escape turns the question down, so the 1-knob setting stays as it was.
        QTest::keyClick(window, Qt::Key_Escape);
        expect(waitFor([confirm] { return confirm && !confirm->property("visible").toBool(); }),
               QStringLiteral("Escape closes the 1-knob question"));
    }
    if (presets) {
        QObject* alert = qvariant_cast<QObject*>(presets->property("alertWindow"));
        // An empty value is no preset, so this recall fails, and the failure brings the alert.
        QMetaObject::invokeMethod(presets, "recall", Q_ARG(QVariant, QVariant()));
        expect(waitFor([alert] { return alert && alert->property("opened").toBool(); }),
               QStringLiteral("a failed preset recall alerts"));
        grab(window).save(outDir + QStringLiteral("/preset_recall_alert.png"));
        QTest::keyClick(window, Qt::Key_Return);
        expect(waitFor([alert] { return alert && !alert->property("visible").toBool(); }),
               QStringLiteral("Return closes the recall alert"));
    }
}
}  // namespace

int main(int argc, char** argv) {
    // Has to be set before the application object is made, as Qt reads it at that point. A scaled
    // display would otherwise make the pictures larger than the layout's 1018 x 720.
    qputenv("QT_SCALE_FACTOR", "1");
    QGuiApplication app(argc, argv);
    ScreensTestWorld::prepareApplication();
    const QStringList args = app.arguments();
    const bool check = args.contains(QStringLiteral("--check"));
    // The folder is the last argument and is taken when there are at least two; with --check alone
    // the pictures go to the current folder.
    const QString outDir = args.size() > 2 ? args.last() : QDir::currentPath();
    QDir().mkpath(outDir);

    // --language CODE: the pictures in that language, as stored by an earlier run.
    const int languageArg = args.indexOf(QStringLiteral("--language"));
    // A missing option gives index -1 and an option without a value is ignored; both leave the
    // language empty, and storeLanguage then does nothing.
    const QString language = languageArg > 0 && languageArg + 1 < args.size() ? args[languageArg + 1] : QString();
    const auto storeLanguage = [&](ScreensTestWorld& w) {
        if (!language.isEmpty()) {
            w.setSetting(QStringLiteral("firstLaunch"), false);
            w.setSetting(QStringLiteral("language"), language);
        }
    };

    // A second world beside the one installInto creates for the engine. Both work on the same fake
    // mixers and settings. This one serves as the simple view's preset list, so it has to outlive
    // the engine.
    ScreensTestWorld world;
    world.clearSettings();
    storeLanguage(world);
    // storeLanguage has marked the first launch as done. A start of that kind without an accepted
    // agreement shows the agreement screen, as used further down, and not the main window.
    if (!language.isEmpty())
        world.setSetting(QStringLiteral("eulaAccepted"), true);
    // The firmware window's pictures connect a mixer; the overwrite question would cover them.
    world.setSetting(QStringLiteral("skipDeviceConnectionAlert"), true);
    // On the heap so that it can be deleted at a chosen moment: the stored settings are examined
    // after its end, and a second engine needs the first one gone.
    auto* enginePtr = new QQmlApplicationEngine;
    QQmlApplicationEngine& engine = *enginePtr;
    // Before load, because the window's files use the context properties while they are created.
    ScreensTestWorld::installInto(&engine);
    engine.load(QUrl(QStringLiteral("qrc:/TKController/main.qml")));
    if (engine.rootObjects().isEmpty()) {
        std::printf("FAIL main window did not load\n");
        delete enginePtr;
        return 1;
    }
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    // The spy is connected before events are processed again; the signal may well come during the
    // grab of the launch screen.
    QSignalSpy finished(window, SIGNAL(launchSequenceFinished(QString)));
    if (!QTest::qWaitForWindowExposed(window)) {
        std::printf("FAIL window not exposed\n");
        delete enginePtr;
        return 1;
    }
    // Taken as soon as the window is exposed, while the launch screen is still up.
    const QImage launch = grab(window);
    launch.save(outDir + QStringLiteral("/launch_screen.png"));
    // A sanitizer build on a busy machine needs far longer than the usual second or two.
    expect(finished.count() > 0 || finished.wait(60000), QStringLiteral("launch sequence finished"));
    settle(700);  // the launch screen's fade-out and the first meter ticks
    // Taken before the tours touch anything; the detail view's pixel checks near the end use this
    // picture.
    const QImage detail = grab(window);
    detail.save(outDir + QStringLiteral("/detail_view.png"));
    checkChannelPopup(window, outDir);
    menuTour(engine, window, outDir, check);
    grabSharedQuestions(window, outDir);
    runSimpleMode(window, world, outDir, check);
    // The picture run goes on with the same window and ends in this block; what follows it belongs
    // to --check.
    if (!check) {
        QObject* question = qvariant_cast<QObject*>(window->property("closeConfirmWindow"));
        window->close();
        settle(400);
        grab(window).save(outDir + QStringLiteral("/close_confirm.png"));
        // Declines the question, as the window is needed for the pictures that follow.
        if (question)
            QMetaObject::invokeMethod(question, "rejected");
        settle(300);
        firmwarePngs(window, world, outDir);
        soundCheckPngs(window, world, outDir);
        soundPadPngs(window, world, outDir);
        // Goes before the settings are cleared, since the teardown writes settings out, and before
        // the next world is installed, since the old one removes the address handlers when it is
        // destroyed.
        delete enginePtr;
        // A later start whose stored agreement was withdrawn shows the agreement screen.
        world.clearSettings();
        world.setSetting(QStringLiteral("firstLaunch"), false);
        // Stored again because the settings have just been emptied.
        storeLanguage(world);
        world.setSetting(QStringLiteral("eulaAccepted"), false);
        QQmlApplicationEngine eulaEngine;
        ScreensTestWorld::installInto(&eulaEngine);
        // The agreement screen speaks the system's language.
        if (!language.isEmpty())
            eulaEngine.setInitialProperties({{QStringLiteral("localeName"), language}});
        eulaEngine.load(QUrl(QStringLiteral("qrc:/TKController/main.qml")));
        if (eulaEngine.rootObjects().isEmpty()) {
            std::printf("agreement start did not load\n");
            return 0;
        }
        auto* eulaWindow = qobject_cast<QQuickWindow*>(eulaEngine.rootObjects().first());
        QObject* loader = qvariant_cast<QObject*>(eulaWindow->property("eulaScreenLoader"));
        QElapsedTimer t;
        t.start();
        // Status 1 is Loader.Ready. After 10 seconds the picture is taken in any case.
        while (loader && loader->property("status").toInt() != 1 && t.elapsed() < 10000)
            settle(20);
        settle(700);
        QTest::qWaitForWindowExposed(eulaWindow);
        settle(300);
        const bool saved = grab(eulaWindow).save(outDir + QStringLiteral("/eula_screen.png"));
        std::printf("agreement screen %s\n", saved ? "saved" : "not saved");
        return 0;
    }

    // The remaining checks use fixed coordinates, so they depend on this size.
    expect(window->width() == 1018 && window->height() == 720, QStringLiteral("window is 1018 x 720"));
    // Launch screen: dark background, product band across the middle, maker logo top left.
    expect(anyLight(launch, QRect(30, 30, 225, 36)), QStringLiteral("maker logo at (30,30)"));
    expect(anyLight(launch, QRect(250, 300, 520, 120)), QStringLiteral("product logo in the band"));
    expect(anyLight(launch, QRect(948, 650, 40, 40)), QStringLiteral("spinner at the bottom right"));

    // Detail view: bar, title, DEMO mark, corner triangle, background and tile edges.
    expectPixel(detail, 200, 20, qRgb(0, 0, 0), "bar");
    expect(anyLight(detail, QRect(480, 8, 60, 28)), QStringLiteral("title in the bar's middle"));
    expect(anyLight(detail, QRect(420, 12, 50, 20)), QStringLiteral("DEMO mark left of the title"));
    // Two points inside the triangle and one beyond its slanted side show that the corner is cut
    // diagonally and is not a rectangle.
    expectPixel(detail, 1012, 714, qRgb(0x36, 0x36, 0x36), "sound-pad corner");
    expectPixel(detail, 990, 700, qRgb(0x36, 0x36, 0x36), "sound-pad corner inside the triangle");
    expectPixel(detail, 940, 640, qRgb(0x29, 0x2d, 0x30), "background above the triangle's diagonal");
    expectPixel(detail, 20, 400, qRgb(0x29, 0x2d, 0x30), "background left of CH1");
    // Pairs of samples close in on each tile edge: CH1 begins between 31 and 35 and ends between
    // 355 and 360, CH2 begins between 390 and 394 and ends between 715 and 720.
    expectPixel(detail, 31, 300, qRgb(0x29, 0x2d, 0x30), "background just left of CH1");
    expectPixel(detail, 35, 300, qRgb(0x0f, 0x0f, 0x0f), "CH1 left edge");
    expectPixel(detail, 355, 300, qRgb(0x0f, 0x0f, 0x0f), "CH1 right edge");
    expectPixel(detail, 360, 300, qRgb(0x29, 0x2d, 0x30), "gap between CH1 and CH2");
    expectPixel(detail, 390, 300, qRgb(0x29, 0x2d, 0x30), "gap just left of CH2");
    expectPixel(detail, 394, 300, qRgb(0x0f, 0x0f, 0x0f), "CH2 left edge");
    expectPixel(detail, 715, 300, qRgb(0x0f, 0x0f, 0x0f), "CH2 right edge");
    expectPixel(detail, 720, 300, qRgb(0x29, 0x2d, 0x30), "gap right of CH2");
    // The right column is pinned in the same way, between 741 and 745 on the left and between 986
    // and 991 on the right.
    expectPixel(detail, 745, 75, qRgb(0x60, 0x65, 0x6b), "right column left edge");
    expectPixel(detail, 986, 75, qRgb(0x60, 0x65, 0x6b), "right column right edge");
    expectPixel(detail, 741, 75, qRgb(0x29, 0x2d, 0x30), "background left of the right column");
    expectPixel(detail, 991, 75, qRgb(0x29, 0x2d, 0x30), "background right of the right column");

    // End to end: CH1 pan and FX SEND through the window, read back through the accessor.
    QQuickItem* ch1 = find(window->contentItem(), "ch1Tile");
    QQuickItem* pan = ch1 ? find(ch1, "panSlider") : nullptr;
    QQuickItem* fx1 = find(window->contentItem(), "fx1Tile");
    QQuickItem* fxSend = fx1 ? find(fx1, "fxSendSwitch") : nullptr;
    expect(pan && fxSend, QStringLiteral("CH1 pan slider and FX1 send switch found"));
    if (pan && fxSend) {
        // The fake mixer starts with the pan at 0, and the expectation below insists on it, so a
        // step that left the pan changed would show here.
        const int before = readBack(RQParamID::MIC1_PAN);
        // The drag goes from the middle to nine tenths in small steps, as a real one would, so
        // that the slider sees movement and not a jump.
        QTest::mousePress(window, Qt::LeftButton, {}, at(pan, 0.5, 0.5));
        for (qreal f = 0.55; f <= 0.9; f += 0.05)
            QTest::mouseMove(window, at(pan, f, 0.5), 10);
        const QImage dragging = grab(window);
        dragging.save(outDir + QStringLiteral("/detail_view_pan_drag.png"));
        QTest::mouseRelease(window, Qt::LeftButton, {}, at(pan, 0.9, 0.5));
        int after = 0;
        // The pan runs from -63 to 63, so nine tenths of a linear track would be about 50. The
        // limit of 30 leaves room for the handle and the margins.
        waitFor([&] { return (after = readBack(RQParamID::MIC1_PAN)) > 30; });
        expect(before == 0 && after > 30, QStringLiteral("pan dragged right: %1 -> %2").arg(before).arg(after));
        // The switch starts at 0, so one click should turn it to 1 in the mixer itself.
        QTest::mouseClick(window, Qt::LeftButton, {}, at(fxSend, 0.5, 0.5));
        expect(waitFor([] { return readBack(RQParamID::MIC1_ECHO_ONF) == 1; }), QStringLiteral("FX SEND switched on"));
    }

    // Closing asks first; Quit closes the window and stores its place.
    QObject* confirm = qvariant_cast<QObject*>(window->property("closeConfirmWindow"));
    // The request is held back by the question, which is why the window is expected to be visible
    // still.
    window->close();
    waitFor([confirm] { return confirm && confirm->property("opened").toBool(); });
    expect(window->isVisible() && confirm && confirm->property("opened").toBool(),
           QStringLiteral("close asks \"Are you sure you want to exit?\""));
    const QImage asking = grab(window);
    asking.save(outDir + QStringLiteral("/close_confirm.png"));
    // The question is 260 wide and centred.
    QQuickItem* popupItem = confirm ? qvariant_cast<QQuickItem*>(confirm->property("contentItem")) : nullptr;
    if (popupItem && popupItem->parentItem()) {
        // The window's centre is 1018 / 2 = 509 and 720 / 2 = 360; one point of rounding is
        // allowed.
        QQuickItem* frame = popupItem->parentItem();
        const QPointF c = frame->mapToScene(QPointF(frame->width() / 2, frame->height() / 2));
        expect(qAbs(frame->width() - 260) < 0.5 && qAbs(c.x() - 509) <= 1 && qAbs(c.y() - 360) <= 1,
               QStringLiteral("question 260 wide and centred (%1 at %2,%3)")
                   .arg(frame->width()).arg(c.x()).arg(c.y()));
        QQuickItem* quit = find(frame, "okButton");
        if (quit)
            QTest::mouseClick(window, Qt::LeftButton, {}, at(quit, 0.5, 0.5));
    }
    expect(waitFor([window] { return !window->isVisible(); }), QStringLiteral("Quit closes the window"));
    // Read while the window still exists, as it belongs to the engine that is deleted next.
    QObject* settings = qvariant_cast<QObject*>(window->property("settings"));
    expect(settings && settings->property("lastScreenId").toString().contains(QLatin1Char(':')),
           QStringLiteral("screen id stored when the close is accepted"));
    // Tearing the engine down writes the settings out.
    delete enginePtr;
    // The same value is now read from the store, which shows that it was written and not just held
    // in memory.
    expect(world.setting(QStringLiteral("lastScreenId")).toString().contains(QLatin1Char(':')),
           QStringLiteral("screen id in the stored settings after teardown"));
    expect(world.setting(QStringLiteral("firstLaunch")).toBool() == false,
           QStringLiteral("first launch cleared in the stored settings"));

    // A window stored half outside its screen comes back fully inside the screen's available
    // area, frame included.
    world.setSetting(QStringLiteral("lastWindowPositionX"), 900);
    // A window of 1018 x 720 at this place reaches to 1918 and 1220, which is below the bottom of
    // a 1920 x 1080 screen.
    world.setSetting(QStringLiteral("lastWindowPositionY"), 500);
    {
        // In a block of its own, so that this engine has ended and written its settings before
        // they are cleared for the agreement check.
        QQmlApplicationEngine again;
        ScreensTestWorld::installInto(&again);
        again.load(QUrl(QStringLiteral("qrc:/TKController/main.qml")));
        auto* reopened =
            again.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(again.rootObjects().first());
        const bool shown = reopened && QTest::qWaitForWindowExposed(reopened);
        settle(300);
        // Both rectangles stay empty when the window did not appear, and the expectation then
        // fails on shown.
        const QRect area = shown ? reopened->screen()->availableGeometry() : QRect();
        const QRect frame = shown ? reopened->frameGeometry() : QRect();
        expect(shown && area.contains(frame),
               QStringLiteral("window stored at (900,500) reopens inside the available area (%1,%2 %3x%4): "
                              "frame at (%5,%6) %7x%8")
                   .arg(area.x()).arg(area.y()).arg(area.width()).arg(area.height())
                   .arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height()));
    }
    // The agreement screen's boxes are the shared check box: 26 x 26, a green tick when ticked.
    world.clearSettings();
    // These two values together bring the agreement screen in place of the main window.
    world.setSetting(QStringLiteral("firstLaunch"), false);
    world.setSetting(QStringLiteral("eulaAccepted"), false);
    {
        QQmlApplicationEngine eulaEngine;
        ScreensTestWorld::installInto(&eulaEngine);
        eulaEngine.load(QUrl(QStringLiteral("qrc:/TKController/main.qml")));
        auto* eulaWindow = eulaEngine.rootObjects().isEmpty()
                               ? nullptr : qobject_cast<QQuickWindow*>(eulaEngine.rootObjects().first());
        QQuickItem* box = nullptr;
        // Stops at the first part that fails, so the window is not touched when it is null. The
        // box is stored by the condition once the screen has loaded.
        const bool shown = eulaWindow && QTest::qWaitForWindowExposed(eulaWindow) &&
                           waitFor([&] { return (box = find(eulaWindow->contentItem(), "eulaCheckBox")); }, 30000);
        expect(shown, QStringLiteral("agreement screen shown"));
        if (shown) {
            settle(700);
            // Near the left end, where the box is drawn, and not on the text beside it.
            click(eulaWindow, box, 0.05, 0.5);
            expect(waitFor([box] { return box->property("checked").toBool(); }), QStringLiteral("the box is ticked"));
            auto* indicator = qvariant_cast<QQuickItem*>(box->property("indicator"));
            // Rounded to whole pixels, because the rectangle is also used to walk through the
            // picture.
            const QRect r = indicator ? indicator->mapRectToScene(QRectF(0, 0, indicator->width(),
                                                                          indicator->height())).toRect()
                                      : QRect();
            expect(r.width() == 26 && r.height() == 26,
                   QStringLiteral("indicator 26 x 26 (%1 x %2)").arg(r.width()).arg(r.height()));
            // The tick is drawn on a later frame than the click: grab until it shows.
            QImage eula;
            int green = 0;
            // Each try takes a new picture and counts from zero. The wide tolerance of 40 accepts
            // the softened edges of the tick, and more than 20 such pixels rule out a stray one.
            waitFor([&] {
                eula = grab(eulaWindow);
                green = 0;
                for (int y = r.top(); y <= r.bottom(); ++y)
                    for (int x = r.left(); x <= r.right(); ++x)
                        if (near(eula.pixel(x, y), qRgb(0x40, 0xc0, 0x40), 40))
                            ++green;
                return green > 20;
            });
            eula.save(outDir + QStringLiteral("/eula_screen_ticked.png"));
            expect(green > 20, QStringLiteral("green tick in the ticked box (%1 pixels)").arg(green));
            // Three pixels in from the corner is past the border and still clear of the tick.
            expectPixel(eula, r.left() + 3, r.top() + 3, qRgb(0xf4, 0xf4, 0xf4), "box face");
        }
    }
    // The total follows the single lines, and the exit status tells a calling script whether there
    // was a failure.
    std::printf("%d failure(s)\n", failures);
    return failures == 0 ? 0 : 1;
}
