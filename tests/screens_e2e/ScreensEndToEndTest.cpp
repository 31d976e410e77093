// The whole program driven through its window: the simulator's headers first, since they use
// a name that Qt's headers define as a macro.
#include "sim/tk46/SimFlashEngine.h"
#include "sim/tk46/SimModelImage.h"
#include "sim/tk46/SimPadEngine.h"
#include "sim/tk46/SimTK46.h"
#include "sim/tk46/SimUsbDevice.h"
#include "sim/tk46/SimUsbModel.h"

#include "app/TK46ControllerApplication.h"
#include "audio/AudioSampleSynchronizer.h"
#include "audio/AudioSampleSynchronizerAPI.h"
#include "audio/SoundData.h"
#include "audio/SoundDataList.h"
#include "data/models/ConsoleData.h"
#include "data/models/PresetData.h"
#include "data/models/SoundPadFileData.h"
#include "firmware/FirmwareData.h"
#include "firmware/UpdateDataFile.h"
#include "framework/RQFirmwareUpdater.h"
#include "framework/RQParameterAccessor.h"
#include "framework/interfaces/RQParamID.h"
#include "mixer/device/DeviceRegistry.h"
#include "mixer/device/TK46Device.h"
#include "mixer/device/TK46VirtualDevice.h"
#include "mixer/impl/ImplRegistry.h"
#include "mixer/impl/RQFirmwareUpdaterImpl_TK46.h"
#include "mixer/model/SmdItemTable.h"
#include "mixer/params/RQParamAttr.h"
#include "platform/transport/PlugInServices.h"
#include "platform/transport/UsbBulkProxy.h"
#include "support/QuickItemSearch.h"
#include "transport_session/SimDriver.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QStandardPaths>
#include <QProcess>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtEndian>

#include <sndfile.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>
#include <tuple>

namespace {

const QString kVirtual = QStringLiteral("tk46-virtual-device");

// The default leaves room for a sanitizer build on a loaded machine.
bool waitUntil(const std::function<bool()>& pred, int ms = 30000) {
    QElapsedTimer t;
    t.start();
    while (!pred()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QTest::qSleep(2);
    }
    return true;
}

using TestSupport::find;

QPoint at(QQuickItem* item, qreal fx, qreal fy) {
    return item->mapToScene(QPointF(item->width() * fx, item->height() * fy)).toPoint();
}

int readBack(const QString& deviceID, RQParamID::ID id) {
    RQParameterAccessor accessor;
    accessor.setDeviceID(deviceID);
    accessor.setParamID(id);
    return accessor.current(RQParameterAccessorEnums::Index).toInt();
}

// One run of the program in the test's folders, with its main window at hand.
class ProgramRun {
public:
    ProgramRun() {
        app = std::make_unique<TK46ControllerApplication>(argc, argv);
        window = qobject_cast<QQuickWindow*>(app->engine()->rootObjects().value(0));
    }
    bool waitForMainView() {
        // Ready for input once the launch screen over it has faded out and gone.
        auto launchScreenGone = [this] {
            QObject* loader = qvariant_cast<QObject*>(window->property("launchScreenLoader"));
            return loader && loader->property("item").value<QObject*>() == nullptr;
        };
        // A loaded machine or a sanitizer build takes far longer than the usual second or two.
        return window && waitUntil([this] { return window->property("mainViewReady").toBool(); }, 90000) &&
               waitUntil([this] { return find(window->contentItem(), "ch1Tile") != nullptr; }, 90000) &&
               waitUntil(launchScreenGone, 90000);
    }
    // Answers the question a newly plugged mixer brings: only once it is open, and returns only
    // once it is gone, since a closing modal still takes clicks until its exit transition ends.
    // Gives the step that failed, or nullptr.
    const char* answerOverwriteQuestion() {
        QObject* alert = window->findChild<QObject*>(QStringLiteral("deviceConnectionAlert"));
        if (!waitUntil([alert] { return alert && alert->property("opened").toBool(); }, 30000))
            return "overwrite question";
        QTest::qWait(200);
        QTest::keyClick(window, Qt::Key_Return);
        if (!waitUntil([alert] { return !alert->property("visible").toBool(); }, 30000))
            return "overwrite question answered";
        return nullptr;
    }
    QQuickItem* item(const char* tile, const char* name) {
        return find(find(window->contentItem(), QLatin1String(tile)), QLatin1String(name));
    }
    // Drags the CH1 pan knob from the middle towards the right.
    void dragPan() {
        QQuickItem* pan = item("ch1Tile", "panSlider");
        if (!pan)
            return;
        QTest::mousePress(window, Qt::LeftButton, {}, at(pan, 0.5, 0.5));
        for (qreal f = 0.55; f <= 0.8; f += 0.05)
            QTest::mouseMove(window, at(pan, f, 0.5), 10);
        QTest::mouseRelease(window, Qt::LeftButton, {}, at(pan, 0.8, 0.5));
    }
    void clickFxSend() {
        QQuickItem* fxSend = item("fx1Tile", "fxSendSwitch");
        if (!fxSend)
            return;
        QTest::mouseClick(window, Qt::LeftButton, {}, at(fxSend, 0.5, 0.5));
    }
    // Closes the window, answers the question with Quit and runs the loop to its end.
    int closeWithConfirmation(bool* asked) {
        QTimer::singleShot(0, window, [this] { window->close(); });
        // The question may open late on a busy sanitizer run: look for it for up to 30 s, and
        // answer once its opening transition is over.
        QElapsedTimer since;
        since.start();
        QTimer poll;
        poll.setInterval(50);
        QObject::connect(&poll, &QTimer::timeout, window, [this, asked, &since, &poll] {
            QObject* confirm = qvariant_cast<QObject*>(window->property("closeConfirmWindow"));
            const bool open = confirm && confirm->property("opened").toBool() && window->isVisible();
            if (!open && since.elapsed() < 30000)
                return;
            poll.stop();
            *asked = open;
            // Return answers OK, which is Quit here; without a question, quit all the same.
            QTimer::singleShot(open ? 200 : 0, window, [this, open] {
                if (open)
                    QTest::keyClick(window, Qt::Key_Return);
                else
                    QGuiApplication::exit(1);
            });
        });
        poll.start();
        return QGuiApplication::exec();
    }

    std::unique_ptr<TK46ControllerApplication> app;
    QQuickWindow* window = nullptr;

private:
    int argc = 1;
    char name[16] = "TKController";
    char* argvStorage[2] = {name, nullptr};
    char** argv = argvStorage;
};

// Every start of the program runs in a process of its own, as a user's restart does (one
// GUI application per process is what Qt's scene graph expects).
const char* gSelf = nullptr;

struct Outcome {
    int code = -1;
    QString out;
};

Outcome runPhase(const QString& home, const QStringList& args, int timeoutMs = 240000) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QString::fromLocal8Bit(gSelf), QStringList{QStringLiteral("--phase")} + args);
    Outcome o;
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        return o;
    }
    o.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    o.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    return o;
}

int fail(const char* what) {
    std::fprintf(stderr, "phase failed: %s\n", what);
    return 1;
}

// Moves the CH1 pan and switches FX SEND on through the window, then quits through the
// question. Prints the pan index it left.
int phaseChange() {
    ProgramRun run;
    if (!run.waitForMainView())
        return fail("main view");
    const int panBefore = readBack(kVirtual, RQParamID::MIC1_PAN);
    if (readBack(kVirtual, RQParamID::MIC1_ECHO_ONF) != 0)
        return fail("FX SEND starts off");
    // The real program's first screen over the virtual mixer, for a person to look at.
    const QByteArray pngDir = qgetenv("TK_SCREENS_PNG_DIR");
    if (!pngDir.isEmpty())
        run.window->grabWindow().save(QString::fromLocal8Bit(pngDir) + QStringLiteral("/program_detail_view.png"));
    run.dragPan();
    run.clickFxSend();
    if (!waitUntil([] { return readBack(kVirtual, RQParamID::MIC1_ECHO_ONF) == 1; }))
        return fail("FX SEND on through the window");
    // The last step of the drag is what the mixer keeps, however late it arrives.
    QQuickItem* slider = run.item("ch1Tile", "panSlider");
    int pan = panBefore;
    if (!slider || !waitUntil([&] {
            pan = readBack(kVirtual, RQParamID::MIC1_PAN);
            return pan > panBefore && pan == slider->property("value").toInt();
        }))
        return fail("pan moved right through the window");
    bool asked = false;
    if (run.closeWithConfirmation(&asked) != 0 || !asked)
        return fail("quit through the question");
    std::printf("pan=%d\n", pan);
    return 0;
}

// Finds the values of the last run in the mixer and on the screen.
int phaseCheck(int pan) {
    ProgramRun run;
    if (!run.waitForMainView())
        return fail("main view");
    if (!waitUntil([pan] {
            return readBack(kVirtual, RQParamID::MIC1_PAN) == pan && readBack(kVirtual, RQParamID::MIC1_ECHO_ONF) == 1;
        }))
        return fail("values restored in the virtual mixer");
    QQuickItem* slider = run.item("ch1Tile", "panSlider");
    QQuickItem* fxSend = run.item("fx1Tile", "fxSendSwitch");
    if (!slider || !fxSend || !waitUntil([&] {
            return slider->property("value").toInt() == pan && fxSend->property("checked").toBool();
        }))
        return fail("values shown in the window");
    bool asked = false;
    if (run.closeWithConfirmation(&asked) != 0)
        return fail("quit");
    return 0;
}

// Plugs the simulated TK46 in, switches FX SEND through the window and finds the change in
// the simulator's own parameter image.
int phaseSimulator() {
    TK46Sim::SimTK46 mixer;
    TK46Sim::SimUsbModel model{mixer};
    ProgramRun run;
    if (!run.waitForMainView())
        return fail("main view");
    if (!transport_test::sim().load(PLUGIN::PlugInGetLibraryHandle(USBBULK::UsbBulkProxy::instance().getPlugIn())))
        return fail("stand-in driver's controls");
    const char* id = "tk46-screens-1";
    const uint32_t handle = transport_test::attachDevice(id, TK46_USB_VENDOR_ID, TK46_USB_PRODUCT_ID, &model);
    if (handle == 0)
        return fail("attach");
    // Online: the DEMO mark goes and the window asks once about the overwrite.
    auto demoGone = [&] {
        QQuickItem* demo = find(run.window->contentItem(), QStringLiteral("demoMark"));
        return demo && !demo->isVisible();
    };
    if (!waitUntil(demoGone))
        return fail("mixer online");
    // The question may come a while after the mark goes on a busy machine; answer it only once
    // it is open, and click only once it is gone, or the click lands on the modal.
    QObject* alert = run.window->findChild<QObject*>(QStringLiteral("deviceConnectionAlert"));
    auto alertOpen = [alert] { return alert && alert->property("opened").toBool(); };
    if (!waitUntil(alertOpen))
        return fail("overwrite question");
    QTest::qWait(200);
    const QByteArray pngDir = qgetenv("TK_SCREENS_PNG_DIR");
    if (!pngDir.isEmpty())
        run.window->grabWindow().save(QString::fromLocal8Bit(pngDir) + QStringLiteral("/program_online_alert.png"));
    QTest::keyClick(run.window, Qt::Key_Return);
    // Gone means not visible: a closing modal still takes clicks until its exit transition ends.
    if (!waitUntil([alert] { return !alert->property("visible").toBool(); }))
        return fail("overwrite question answered");
    const RQParamAttr& attr = RQ_PARAM_ATTRS_TK46[RQParamID::MIC1_ECHO_ONF];
    uint32_t before = 0;
    if (!mixer.param(uint16_t(attr.item), uint16_t(attr.channel), before))
        return fail("simulator knows FX SEND");
    run.clickFxSend();
    uint32_t now = before;
    if (!waitUntil([&] {
            mixer.param(uint16_t(attr.item), uint16_t(attr.channel), now);
            return now != before;
        }))
        return fail("change reaches the simulator");
    if (int(now) != readBack(QString::fromLatin1(id), RQParamID::MIC1_ECHO_ONF))
        return fail("simulator and screen agree");
    bool asked = false;
    if (run.closeWithConfirmation(&asked) != 0 || !asked)
        return fail("quit through the question");
    transport_test::sim().detach(handle);
    return 0;
}

// The channel popup over the simulated TK46: the CH1 EQ popup opened through the window, a
// band dragged on its graph reaching the simulator, a front-panel threshold change moving the
// compressor graphs in the popup and in the tile, and the window closed with the popup open.
int phaseChannelPopup() {
    TK46Sim::SimTK46 mixer;
    TK46Sim::SimUsbModel model{mixer};
    ProgramRun run;
    if (!run.waitForMainView())
        return fail("main view");
    if (!transport_test::sim().load(PLUGIN::PlugInGetLibraryHandle(USBBULK::UsbBulkProxy::instance().getPlugIn())))
        return fail("stand-in driver's controls");
    const char* id = "tk46-screens-2";
    const uint32_t handle = transport_test::attachDevice(id, TK46_USB_VENDOR_ID, TK46_USB_PRODUCT_ID, &model);
    if (handle == 0)
        return fail("attach");
    if (const char* step = run.answerOverwriteQuestion())
        return fail(step);

    QQuickItem* root = run.window->contentItem();
    QQuickItem* eqOpen = find(find(find(root, QStringLiteral("ch1Tile")), QStringLiteral("eqArea")),
                              QStringLiteral("openButton"));
    if (!eqOpen)
        return fail("CH1 EQ open button");
    QTest::mouseClick(run.window, Qt::LeftButton, {}, at(eqOpen, 0.5, 0.5));
    QQuickItem* popup = find(root, QStringLiteral("channelPopup"));
    QQuickItem* eqPage = nullptr;
    if (!waitUntil([&] {
            eqPage = find(popup, QStringLiteral("eqPage"));
            return eqPage && eqPage->isVisible() && eqPage->opacity() >= 1 && popup->opacity() >= 1 &&
                   popup->scale() >= 1;
        }, 30000))
        return fail("EQ page shown in the popup");
    const QByteArray pngDir = qgetenv("TK_SCREENS_PNG_DIR");
    auto save = [&](const char* name) {
        if (!pngDir.isEmpty())
            run.window->grabWindow().save(QString::fromLocal8Bit(pngDir) + QLatin1Char('/') + QLatin1String(name));
    };
    QTest::qWait(300);  // meters move
    save("program_channel_eq.png");

    // Drag band 2 up and to the right.
    auto simParam = [&](RQParamID::ID pid) {
        const RQParamAttr& attr = RQ_PARAM_ATTRS_TK46[pid];
        uint32_t v = 0;
        mixer.param(uint16_t(attr.item), uint16_t(attr.channel), v);
        return v;
    };
    QQuickItem* band2 = find(eqPage, QStringLiteral("handle2"));
    if (!band2)
        return fail("EQ handle 2");
    const uint32_t freqBefore = simParam(RQParamID::MIC1_EQ_ML_FREQ);
    const uint32_t gainBefore = simParam(RQParamID::MIC1_EQ_ML_GAIN);
    const QPoint from = at(band2, 0.5, 0.5);
    QTest::mousePress(run.window, Qt::LeftButton, {}, from);
    for (int i = 1; i <= 8; ++i)
        QTest::mouseMove(run.window, from + QPoint(10 * i, -6 * i), 10);
    QTest::mouseRelease(run.window, Qt::LeftButton, {}, from + QPoint(80, -48));
    if (!waitUntil([&] {
            return simParam(RQParamID::MIC1_EQ_ML_FREQ) != freqBefore &&
                   simParam(RQParamID::MIC1_EQ_ML_GAIN) != gainBefore;
        }))
        return fail("band 2's frequency and gain reach the simulator");
    // The simulator may hold an earlier step of the drag until the last one arrives.
    if (!waitUntil([&] {
            return int(simParam(RQParamID::MIC1_EQ_ML_FREQ)) ==
                   readBack(QString::fromLatin1(id), RQParamID::MIC1_EQ_ML_FREQ);
        }))
        return fail("simulator and screen agree on band 2");

    // The other pages, for a person to look at once they are loaded and faded in.
    const std::tuple<const char*, const char*, const char*> pages[] = {
        {"gateTab", "gatePage", "program_channel_gate.png"}, {"compTab", "compPage", "program_channel_comp.png"}};
    for (const auto& [tab, name, png] : pages) {
        QQuickItem* button = find(find(popup, QLatin1String(tab)), QStringLiteral("tabButton"));
        if (!button)
            return fail(tab);
        QTest::mouseClick(run.window, Qt::LeftButton, {}, at(button, 0.5, 0.5));
        QQuickItem* page = find(popup, QLatin1String(name));
        if (!page || !waitUntil([page] { return page->property("shown").toBool() && page->opacity() >= 1; }, 30000))
            return fail(name);
        save(png);
    }

    // A front-panel threshold change moves the "T" handle in the popup and in the tile alike.
    // A handle's place is read across its graph's width, which is the layout's to change.
    auto across = [](QQuickItem* handle) {
        QQuickItem* graph = handle ? handle->parentItem() : nullptr;
        return graph && graph->width() > 0 ? handle->x() / graph->width() : -1.0;
    };
    QQuickItem* popupT = nullptr;
    QQuickItem* tileT = find(find(root, QStringLiteral("ch1Tile")), QStringLiteral("handleT"));
    auto handlesAgree = [&] {
        popupT = find(find(popup, QStringLiteral("compPage")), QStringLiteral("handleT"));
        return across(popupT) >= 0 && std::abs(across(popupT) - across(tileT)) < 0.005;
    };
    if (!tileT || !waitUntil(handlesAgree))
        return fail("threshold handles in the popup and in the tile");
    const qreal placeBefore = across(popupT);
    const RQParamAttr& threshold = RQ_PARAM_ATTRS_TK46[RQParamID::MIC1_COMP_THRESHOLD];
    const uint32_t thresholdNow = simParam(RQParamID::MIC1_COMP_THRESHOLD);
    const bool lower = thresholdNow > 20;
    const uint32_t thresholdNew = lower ? thresholdNow - 20 : thresholdNow + 20;
    if (!mixer.setParam(uint16_t(threshold.item), uint16_t(threshold.channel), thresholdNew))
        return fail("front-panel threshold");
    if (!waitUntil([&] {
            const qreal place = across(popupT);
            return handlesAgree() && (lower ? place < placeBefore : place > placeBefore);
        }))
        return fail("both threshold handles follow the front panel");

    // Closing with the popup open asks, then exits cleanly.
    bool asked = false;
    if (run.closeWithConfirmation(&asked) != 0 || !asked)
        return fail("quit through the question with the popup open");
    transport_test::sim().detach(handle);
    return 0;
}

bool waitFor(const std::function<bool()>& pred) { return waitUntil(pred, 30000); }

void click(QQuickWindow* w, QQuickItem* item, qreal fx = 0.5, qreal fy = 0.5) {
    if (item)
        QTest::mouseClick(w, Qt::LeftButton, {}, at(item, fx, fy));
}

uint32_t simParam(const TK46Sim::SimTK46& mixer, RQParamID::ID id) {
    const RQParamAttr& attr = RQ_PARAM_ATTRS_TK46[id];
    uint32_t v = 0xffffffffu;
    mixer.param(uint16_t(attr.item), uint16_t(attr.channel), v);
    return v;
}

// The settings list once it has slid to its place beside the main list ("expand") or in the
// main list's place ("fold"): while it slides, the main list above it takes the clicks meant
// for its entries.
bool settingsListAt(QQuickItem* list, const char* status) {
    const QString s = QLatin1String(status);
    return list && list->property("status").toString() == s &&
           list->x() == list->property(qPrintable(QStringLiteral("xOn") + s.left(1).toUpper() + s.mid(1))).toReal();
}

// The menu's page `name` once it is created, slid in and faded in; nullptr until then.
QQuickItem* menuPageShown(QObject* detail, const char* name) {
    auto* area = qobject_cast<QQuickItem*>(detail);
    auto* page = detail ? detail->property("currentPage").value<QQuickItem*>() : nullptr;
    if (!area || !page || detail->property("targetDetailView").toString() != QLatin1String(name) || area->x() != 0 ||
        !page->parentItem() || page->parentItem()->opacity() < 1)
        return nullptr;
    return page;
}

// Plugs the simulated TK46 in and works through the menu: a setting reaches the simulator, a
// front-panel change shows on the open page, the stereo pair goes on through its question,
// and the footer shows the three versions. The menu opens by a drag and by its button.
int phaseMenu() {
    TK46Sim::SimTK46 mixer;
    TK46Sim::SimUsbModel model{mixer};
    ProgramRun run;
    if (!run.waitForMainView())
        return fail("main view");
    if (!transport_test::sim().load(PLUGIN::PlugInGetLibraryHandle(USBBULK::UsbBulkProxy::instance().getPlugIn())))
        return fail("stand-in driver's controls");
    const char* id = "tk46-screens-menu";
    const uint32_t handle = transport_test::attachDevice(id, TK46_USB_VENDOR_ID, TK46_USB_PRODUCT_ID, &model);
    if (handle == 0)
        return fail("attach");
    if (const char* step = run.answerOverwriteQuestion())
        return fail(step);

    QQuickWindow* w = run.window;
    QObject* menu = w->findChild<QObject*>(QStringLiteral("menuView"));
    if (!menu)
        return fail("menu");
    auto state = [menu](const char* s) { return [menu, s] { return menu->property("state").toString() == QLatin1String(s); }; };
    // A drag from the left edge, released past a quarter of the menu.
    QTest::mousePress(w, Qt::LeftButton, {}, QPoint(3, 400));
    for (int x = 20; x <= 160; x += 20)
        QTest::mouseMove(w, QPoint(x, 400), 10);
    QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(160, 400));
    if (!waitFor(state("show")))
        return fail("drag opens the menu");
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(1000, 400));
    if (!waitFor(state("hide")))
        return fail("a click beside closes the menu");
    click(w, find(w->contentItem(), QStringLiteral("menuButton")));
    if (!waitFor(state("show")))
        return fail("the button opens the menu");

    QQuickItem* mainList = find(w->contentItem(), QStringLiteral("mainMenuList"));
    QQuickItem* settingsList = find(w->contentItem(), QStringLiteral("settingsMenuList"));
    auto text = [mainList](const char* name) {
        QQuickItem* t = find(mainList, QLatin1String(name));
        return t ? t->property("text").toString() : QString();
    };
    if (text("appVersionText") != QLatin1Char('V') + QCoreApplication::applicationVersion())
        return fail("program version in the footer");
    if (!waitFor([&] { return text("firmwareVersionText").contains(QLatin1String("2.00")); }))
        return fail("firmware version in the footer");
    if (text("driverVersionText").isEmpty())
        return fail("driver version in the footer");

    QObject* detail = w->findChild<QObject*>(QStringLiteral("menuDetail"));
    // Chooses a settings page once the list is where its entries take clicks.
    auto openSettingsPage = [&](const char* status, const char* name) {
        if (!waitFor([&] { return settingsListAt(settingsList, status); }))
            return false;
        click(w, find(settingsList, QLatin1String(name)));
        const QByteArray page = QByteArray("settings.") + name;
        return waitFor([&] { return menuPageShown(detail, page.constData()) != nullptr; });
    };
    click(w, find(mainList, QStringLiteral("settings")));
    if (!openSettingsPage("expand", "headset-gain"))
        return fail("HEADSET MIC Gain page");
    // "Low" is the leftmost of the three segments at the row's right.
    QQuickItem* gainRow = find(w->contentItem(), QStringLiteral("headsetGainRow"));
    if (!gainRow)
        return fail("gain row");
    QQuickItem* segments = gainRow->property("segmentedControl").value<QQuickItem*>();
    if (!segments)
        return fail("gain segments");
    QTest::mouseClick(w, Qt::LeftButton, {}, segments->mapToScene(QPointF(20, segments->height() / 2)).toPoint());
    if (!waitFor([&] { return simParam(mixer, RQParamID::MIC1_HEADSET_GAIN) == 2; }))
        return fail("Low reaches the simulator");

    if (!openSettingsPage("fold", "assignable-foot-switch"))
        return fail("FOOT SW page");
    const RQParamAttr& foot = RQ_PARAM_ATTRS_TK46[RQParamID::FOOT_SW_SELECT];
    mixer.setParam(uint16_t(foot.item), uint16_t(foot.channel), 3);
    if (!waitFor([&] {
            QQuickItem* group = find(w->contentItem(), QStringLiteral("group.output-dimmer"));
            return group && group->isVisible();
        }))
        return fail("front-panel OUTPUT DIMMER shows the DIMMER group");

    if (!openSettingsPage("fold", "stereo-pair"))
        return fail("STEREO PAIR page");
    click(w, find(w->contentItem(), QStringLiteral("stereoPairClickCatcher")));
    QObject* question = w->findChild<QObject*>(QStringLiteral("stereoPairConfirmWindow"));
    if (!waitFor([question] { return question && question->property("opened").toBool(); }))
        return fail("STEREO PAIR question");
    QTest::keyClick(w, Qt::Key_Return);
    if (!waitFor([&] { return simParam(mixer, RQParamID::MIC1_PAIR) == 1; }))
        return fail("STEREO PAIR on in the simulator");
    if (!waitFor([question] { return !question->property("visible").toBool(); }))
        return fail("question gone");

    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(1000, 400));
    if (!waitFor(state("hide")))
        return fail("menu closed");
    bool asked = false;
    if (run.closeWithConfirmation(&asked) != 0 || !asked)
        return fail("quit through the question");
    transport_test::sim().detach(handle);
    return 0;
}

// The texts of the window's items that read as bare message keys (lower-case words joined by
// hyphens): a message that found no translation.
QStringList rawKeys(QQuickItem* item) {
    static const QRegularExpression key(QStringLiteral("^[a-z]+(-[a-z]+)+$"));
    QStringList found;
    if (!item)
        return found;
    const QVariant text = item->property("text");
    if (text.typeId() == QMetaType::QString && key.match(text.toString()).hasMatch())
        found << text.toString();
    for (QQuickItem* child : item->childItems())
        found << rawKeys(child);
    return found;
}

// Chooses Japanese on the Language page and quits; or, with `check`, finds the next start in
// Japanese, then goes through the three languages with the menu open.
int phaseLanguage(bool check) {
    ProgramRun run;
    if (!run.waitForMainView())
        return fail("main view");
    QObject* selector = run.window->property("languageSelector").value<QObject*>();
    if (check) {
        if (!selector || selector->property("currentLanguage").toString() != QLatin1String("ja_JP"))
            return fail("the next start is in Japanese");
        QQuickWindow* w = run.window;
        click(w, find(w->contentItem(), QStringLiteral("menuButton")));
        QObject* menu = w->findChild<QObject*>(QStringLiteral("menuView"));
        if (!menu || !waitFor([menu] { return menu->property("state").toString() == QLatin1String("show"); }))
            return fail("menu");
        QQuickItem* settingsItem = find(find(w->contentItem(), QStringLiteral("mainMenuList")), QStringLiteral("settings"));
        QObject* question = w->property("closeConfirmWindow").value<QObject*>();
        if (!settingsItem || !question)
            return fail("menu's settings entry and the close question");
        const struct { const char* code; const char* settings; const char* question; } languages[] = {
            {"ja_JP", "設定", "終了してもよろしいですか？"},
            {"zh_CN", "设置", "确定要退出吗？"},
            {"en_US", "Settings", "Are you sure you want to exit?"},
        };
        for (const auto& l : languages) {
            selector->setProperty("currentLanguage", QLatin1String(l.code));
            const QStringList keys = rawKeys(w->contentItem());
            if (!keys.isEmpty())
                return fail(qPrintable(QStringLiteral("no raw keys in %1: %2").arg(l.code, keys.join(", "))));
            if (settingsItem->property("text").toString() != QString::fromUtf8(l.settings) ||
                question->property("titleText").toString() != QString::fromUtf8(l.question))
                return fail(qPrintable(QStringLiteral("menu and close question retranslated into %1").arg(l.code)));
        }
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(1000, 400));
        if (!waitFor([menu] { return menu->property("state").toString() == QLatin1String("hide"); }))
            return fail("menu closed");
    } else {
        QQuickWindow* w = run.window;
        click(w, find(w->contentItem(), QStringLiteral("menuButton")));
        QObject* menu = w->findChild<QObject*>(QStringLiteral("menuView"));
        if (!menu || !waitFor([menu] { return menu->property("state").toString() == QLatin1String("show"); }))
            return fail("menu");
        click(w, find(find(w->contentItem(), QStringLiteral("mainMenuList")), QStringLiteral("settings")));
        QQuickItem* settingsList = find(w->contentItem(), QStringLiteral("settingsMenuList"));
        if (!waitFor([settingsList] { return settingsListAt(settingsList, "expand"); }))
            return fail("settings list");
        click(w, find(settingsList, QStringLiteral("language")));
        QObject* detail = w->findChild<QObject*>(QStringLiteral("menuDetail"));
        if (!waitFor([detail] { return menuPageShown(detail, "settings.language") != nullptr; }))
            return fail("Language page");
        click(w, find(w->contentItem(), QStringLiteral("language.ja_JP")));
        if (!waitFor([selector] { return selector->property("currentLanguage").toString() == QLatin1String("ja_JP"); }))
            return fail("Japanese chosen");
        QTest::qWait(300);
    }
    bool asked = false;
    if (run.closeWithConfirmation(&asked) != 0)
        return fail("quit");
    return 0;
}

// The application's stored-work singletons as a script sees them.
const char* const kStoredWork = R"(
import QtQuick
import ruvaka.tk46
QtObject {
    property var result: undefined
    function saveScene(id, name) { result = undefined; SceneList.save(id, { name: name }, function (e, ok) { result = ok }) }
    function recallScene(id, index) { result = undefined; SceneList.recall(id, index, function (e, ok) { result = ok }) }
    function sceneNames() { return SceneList.scenes.map(function (s) { return s.name + "@" + s.dateCreated.getTime() }).join("|") }
}
)";

std::unique_ptr<QObject> storedWork(ProgramRun& run) {
    QQmlComponent component(run.app->engine());
    component.setData(kStoredWork, QUrl(QStringLiteral("qrc:/e2e/StoredWork.qml")));
    return std::unique_ptr<QObject>(component.create());
}

bool scriptResult(QObject* work) {
    return waitUntil([work] { return !work->property("result").isNull() && work->property("result").isValid(); }) &&
           work->property("result").toBool();
}

QString scriptCall(QObject* work, const char* method) {
    QVariant out;
    QMetaObject::invokeMethod(work, method, Q_RETURN_ARG(QVariant, out));
    return out.toString();
}

QQuickItem* presetBox(QQuickItem* tile) {
    if (!tile)
        return nullptr;
    if (QString::fromLatin1(tile->metaObject()->className()).startsWith(QLatin1String("PresetDropdownList")))
        return tile;
    for (QQuickItem* child : tile->childItems())
        if (QQuickItem* hit = presetBox(child))
            return hit;
    return nullptr;
}

TK46::TK46ParameterDB* databaseOf(const QString& id) {
    const auto device = ImplRegistry::get()->find(id.toStdString());
    if (auto connected = Pexa::device_cast<TK46::TK46Device>(device))
        return &connected->parameterDB();
    if (auto virtualMixer = Pexa::device_cast<TK46::TK46VirtualDevice>(device))
        return &virtualMixer->parameterDB();
    return nullptr;
}

// The uuids of the stored scenes, from the scene-list file.
QString storedSceneUuids() {
    ConsoleDataList list;
    // The application's folder; its names are set while the program object exists.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/consoles");
    ConsoleFiles files(folder);
    files.importFromFile(QString(), folder + QStringLiteral("/current.tk46"), &list);
    QStringList out;
    for (const ConsoleData* scene : list.listOfConsoleDataRef())
        out << scene->uuid();
    return out.join(QLatin1Char('|'));
}

// With the simulated TK46 plugged in: an FX1 factory preset chosen in the tile's preset list
// reaches the simulator as a chunk; a scene saved and recalled brings the simulator's image
// back; a sound-pad file made on the mixer gives the virtual mixer the same pad settings.
int phaseStoredWork() {
    TK46Sim::SimTK46 mixer;
    TK46Sim::SimUsbModel model{mixer};
    ProgramRun run;
    if (!run.waitForMainView())
        return fail("main view");
    if (!transport_test::sim().load(PLUGIN::PlugInGetLibraryHandle(USBBULK::UsbBulkProxy::instance().getPlugIn())))
        return fail("stand-in driver's controls");
    const QString id = QStringLiteral("tk46-screens-2");
    const uint32_t handle = transport_test::attachDevice(id.toLatin1().constData(), TK46_USB_VENDOR_ID,
                                                         TK46_USB_PRODUCT_ID, &model);
    if (handle == 0)
        return fail("attach");
    if (const char* step = run.answerOverwriteQuestion())
        return fail(step);

    // The FX1 preset list: enabled, the seven FX1 presets in their order.
    QQuickItem* box = presetBox(find(run.window->contentItem(), QStringLiteral("fx1Tile")));
    if (!box || !waitUntil([box] { return box->isEnabled(); }))
        return fail("FX1 preset list enabled");
    auto* rows = qvariant_cast<QAbstractItemModel*>(box->property("presets"));
    if (!rows)
        return fail("FX1 preset rows");
    const int nameRole = rows->roleNames().key("displayName", -1);
    QStringList names;
    for (int r = 0; r < rows->rowCount(); ++r)
        names << rows->data(rows->index(r, 0), nameRole).toString();
    if (names != QStringList{"Default", "Hall", "Room", "Stage", "Delay(Mono)", "Delay(Stereo)", "Delay->Reverb"})
        return fail(qPrintable(QStringLiteral("FX1 presets listed in order: ") + names.join(QLatin1Char(','))));
    const uint32_t chunksBefore = mixer.stats().chunkWrites;
    QMetaObject::invokeMethod(box, "activated", Q_ARG(int, names.indexOf(QStringLiteral("Hall"))));
    // "1:Hall": FX on, reverb, the Hall type, reverb time 40.
    auto hall = [&id] {
        return readBack(id, RQParamID::MIC1_ECHO_ONF) == 1 && readBack(id, RQParamID::MIC1_ECHO_EFF_TYPE) == 0 &&
               readBack(id, RQParamID::MIC1_ECHO_REV_TYPE) == 0 && readBack(id, RQParamID::MIC1_ECHO_REV_TIME) == 40;
    };
    if (!waitUntil(hall))
        return fail("FX1 values of the preset read back");
    uint32_t revTime = 0;
    if (!waitUntil([&] {
            return mixer.stats().chunkWrites > chunksBefore && mixer.stats().lastChunk == "FX1Lib" &&
                   mixer.param(uint16_t(SmdItem::Echo1RevTime), 0, revTime) && revTime == 40;
        }))
        return fail("the simulator holds the preset");

    // A scene saved, a value changed, the scene recalled: the simulator's image comes back.
    std::unique_ptr<QObject> work = storedWork(run);
    if (!work)
        return fail("stored-work script");
    QMetaObject::invokeMethod(work.get(), "saveScene", Q_ARG(QVariant, id), Q_ARG(QVariant, QStringLiteral("E2E scene")));
    if (!scriptResult(work.get()))
        return fail("scene saved");
    const RQParamAttr& attr = RQ_PARAM_ATTRS_TK46[RQParamID::MIC1_ECHO_ONF];
    uint32_t fxSend = 0;
    mixer.param(uint16_t(attr.item), uint16_t(attr.channel), fxSend);
    run.clickFxSend();
    uint32_t now = fxSend;
    if (!waitUntil([&] { return mixer.param(uint16_t(attr.item), uint16_t(attr.channel), now) && now != fxSend; }))
        return fail("FX SEND changed in the simulator");
    QMetaObject::invokeMethod(work.get(), "recallScene", Q_ARG(QVariant, id), Q_ARG(QVariant, 0));
    if (!scriptResult(work.get()))
        return fail("scene recalled");
    if (!waitUntil([&] { return mixer.param(uint16_t(attr.item), uint16_t(attr.channel), now) && now == fxSend; }))
        return fail("the simulator's image is back");

    // A sound-pad file made on the connected mixer, recalled into the virtual one.
    QTemporaryDir padDir;
    SoundPadFileDataList padFiles;
    padFiles.setSoundPadFileDir(padDir.path());
    QVariantList pads;
    QList<SoundPadIO::SoundData*> sounds;
    for (int pad = 0; pad < 6; ++pad) {
        auto* sound = new SoundPadIO::SoundData;
        sound->setFormat(TK46::AudioSampleSynchronizer::padFormat());
        sound->pcm()->setData(QByteArray(960 + pad * 2, char(pad)));
        sounds << sound;
        pads << QVariant::fromValue(static_cast<QObject*>(sound));
    }
    const bool made = padFiles.addSoundPadFileDataCallback(id, QStringLiteral("E2E pads"), pads).get();
    qDeleteAll(sounds);
    TK46::TK46ParameterDB* connected = databaseOf(id);
    if (!made || !connected)
        return fail("sound-pad file made on the mixer");
    const std::vector<uint8_t> padSettings = connected->getChunkData("SPLib");
    // Unplugged, the virtual mixer takes over; a pad setting changed there, then the file
    // recalled into it.
    transport_test::sim().detach(handle);
    if (!waitUntil([] { return databaseOf(kVirtual) != nullptr; }, 30000))
        return fail("virtual mixer back");
    TK46::TK46ParameterDB* virtualMixer = databaseOf(kVirtual);
    const Pexa::ParameterKey padLevel{static_cast<uint16_t>(SmdItem::SoundpadLevel), 2};
    const uint32_t level = virtualMixer->getValue(padLevel).toUInt32();
    virtualMixer->setValue(padLevel, RVariant(level == 0 ? 1u : 0u), false, nullptr);
    if (virtualMixer->getChunkData("SPLib") == padSettings)
        return fail("pad settings changed in the virtual mixer");
    if (!padFiles.recallCallback(0, kVirtual).get() || virtualMixer->getChunkData("SPLib") != padSettings)
        return fail("the virtual mixer has the mixer's pad settings");

    const QString scenes = scriptCall(work.get(), "sceneNames");
    work.reset();
    // The question itself is checked by the other runs; on a busy sanitizer run it may open
    // only after the helper has looked, and the program still quits on the answer.
    bool asked = false;
    if (run.closeWithConfirmation(&asked) != 0)
        return fail("quit");
    std::printf("scenes=%s\nuuids=%s\n", qPrintable(scenes), qPrintable(storedSceneUuids()));
    return 0;
}

// Offline again: the stored scenes are listed as they were left.
int phaseStoredScenes() {
    ProgramRun run;
    if (!run.waitForMainView())
        return fail("main view");
    std::unique_ptr<QObject> work = storedWork(run);
    if (!work)
        return fail("stored-work script");
    const QString scenes = scriptCall(work.get(), "sceneNames");
    work.reset();
    bool asked = false;
    if (run.closeWithConfirmation(&asked) != 0)
        return fail("quit");
    std::printf("scenes=%s\nuuids=%s\n", qPrintable(scenes), qPrintable(storedSceneUuids()));
    return 0;
}

// The stereo-input, streaming, monitor-mix, voice-changer, amp and effect popups over the
// simulated TK46 with its meters moving, each opened through its tile's button and grabbed for
// a person to look at; a drag on the ducker graph reaches the simulator.
int phaseMixPopups() {
    TK46Sim::SimTK46 mixer;
    TK46Sim::SimUsbModel model{mixer};
    ProgramRun run;
    if (!run.waitForMainView())
        return fail("main view");
    if (!transport_test::sim().load(PLUGIN::PlugInGetLibraryHandle(USBBULK::UsbBulkProxy::instance().getPlugIn())))
        return fail("stand-in driver's controls");
    const char* id = "tk46-screens-3";
    const uint32_t handle = transport_test::attachDevice(id, TK46_USB_VENDOR_ID, TK46_USB_PRODUCT_ID, &model);
    if (handle == 0)
        return fail("attach");
    if (const char* step = run.answerOverwriteQuestion())
        return fail(step);

    QQuickItem* root = run.window->contentItem();
    const QByteArray pngDir = qgetenv("TK_SCREENS_PNG_DIR");
    // Opens a popup through a tile's button and waits until its page is fully shown.
    auto open = [&](QQuickItem* tile, const char* popupName, const char* pageName, const char* png) -> QQuickItem* {
        QQuickItem* button = find(tile, QStringLiteral("openButton"));
        if (!button)
            return nullptr;
        QTest::mouseClick(run.window, Qt::LeftButton, {}, at(button, 0.5, 0.5));
        QQuickItem* popup = find(root, QLatin1String(popupName));
        QQuickItem* page = nullptr;
        if (!waitUntil([&] {
                page = find(popup, QLatin1String(pageName));
                return page && page->isVisible() && page->opacity() >= 1 && popup->opacity() >= 1 && popup->scale() >= 1;
            }, 30000))
            return nullptr;
        QTest::qWait(400);  // the page's fade-in and some meter ticks
        if (!pngDir.isEmpty())
            run.window->grabWindow().save(QString::fromLocal8Bit(pngDir) + QLatin1Char('/') + QLatin1String(png));
        return page;
    };
    auto close = [&](const char* popupName) {
        QQuickItem* popup = find(root, QLatin1String(popupName));
        QMetaObject::invokeMethod(popup, "close");
        return waitUntil([popup] { return !popup->isVisible(); });
    };

    QQuickItem* ducker = open(find(root, QStringLiteral("ducker34Tile")), "duckerPopup", "duckerPage",
                              "program_ducker.png");
    if (!ducker)
        return fail("ducker popup");
    // Drag the attack handle to the right: the simulator's attack follows.
    const RQParamAttr& attack = RQ_PARAM_ATTRS_TK46[RQParamID::DUCKER1_ATTACK];
    auto simAttack = [&] {
        uint32_t v = 0;
        mixer.param(uint16_t(attack.item), uint16_t(attack.channel), v);
        return v;
    };
    const uint32_t attackBefore = simAttack();
    QQuickItem* handleA = find(ducker, QStringLiteral("handleA"));
    if (!handleA)
        return fail("ducker attack handle");
    const QPoint from = at(handleA, 0.5, 0.5);
    QTest::mousePress(run.window, Qt::LeftButton, {}, from);
    for (int i = 1; i <= 6; ++i)
        QTest::mouseMove(run.window, from + QPoint(8 * i, 0), 10);
    QTest::mouseRelease(run.window, Qt::LeftButton, {}, from + QPoint(48, 0));
    if (!waitUntil([&] { return simAttack() != attackBefore; }))
        return fail("ducker attack reaches the simulator");
    if (!close("duckerPopup"))
        return fail("ducker popup closed");

    const std::tuple<const char*, const char*, const char*, const char*> rest[] = {
        {"streamingTile", "maximizerPopup", "streamingPage", "program_streaming.png"},
        {"monitorMixTile", "monitorMixPopup", "monitorMixPage", "program_monitor_mix.png"},
        {"voiceChangerArea", "channelPopup", "vcPage", "program_channel_voice_changer.png"},
        {"ampArea", "channelPopup", "ampPage", "program_channel_amp.png"},
        {"fx1Tile", "channelPopup", "fxPage", "program_channel_fx.png"},
    };
    for (const auto& [tile, popup, page, png] : rest) {
        if (!open(find(root, QLatin1String(tile)), popup, page, png))
            return fail(page);
        if (!close(popup))
            return fail(popup);
    }
    bool asked = false;
    if (run.closeWithConfirmation(&asked) != 0 || !asked)
        return fail("quit through the question");
    transport_test::sim().detach(handle);
    return 0;
}

// The firmware window of a running program, seen through its launcher.
class FirmwareWindow {
public:
    explicit FirmwareWindow(ProgramRun& run) : m_run(run) {
        launcher = run.window->findChild<QObject*>(QStringLiteral("firmwareUpdateWindowLauncher"));
        popup = launcher ? launcher->findChild<QObject*>(QStringLiteral("firmwareUpdateWindow")) : nullptr;
        updater = popup ? qobject_cast<RQFirmwareUpdater*>(popup->property("updater").value<QObject*>()) : nullptr;
        alert = run.window->findChild<QObject*>(QStringLiteral("deviceConnectionAlert"));
        // The screens' shared state, reached as any document of the program reaches it.
        QQmlComponent probe(run.app->engine());
        probe.setData("import QtQml; import TKController; QtObject { property QtObject app: TKApplication }", QUrl());
        m_probe.reset(probe.create());
        application = m_probe ? m_probe->property("app").value<QObject*>() : nullptr;
        if (updater)
            QObject::connect(updater, &RQFirmwareUpdater::updateFinished, updater,
                             [this](RQFirmwareUpdaterEnums::UpdateResult r) { results.push_back(r); });
    }
    bool ready() const { return launcher && popup && updater && alert && application; }
    QString phase() const { return popup->property("phase").toString(); }
    QString status() const { return popup->property("statusText").toString(); }
    bool updating() const { return application->property("firmwareUpdating").toBool(); }
    bool alertShown() const { return alert->property("visible").toBool(); }
    // Waits for the phase, noting on the way whether the program took the mixer's comings
    // and goings for a new connection.
    bool waitForPhase(const QString& wanted, int ms) {
        return waitUntil([&] {
            sample();
            return phase() == wanted;
        }, ms);
    }
    void sample() {
        if (phase() != QLatin1String("Updating"))
            return;
        if (alertShown())
            alertDuringUpdate = true;
        if (!updating())
            updatingDropped = true;
    }
    bool click(const char* button) {
        QQuickItem* b = find(m_run.window->contentItem(), QLatin1String(button));
        if (!b || !b->isVisible() || !b->isEnabled())
            return false;
        QTest::mouseClick(m_run.window, Qt::LeftButton, {}, at(b, 0.5, 0.5));
        return true;
    }
    void answerAlert() {
        if (alertShown())
            QMetaObject::invokeMethod(alert, "accept");
        waitUntil([this] { return !alertShown(); });
    }
    void grab(const char* name) {
        const QByteArray dir = qgetenv("TK_SCREENS_PNG_DIR");
        if (!dir.isEmpty())
            m_run.window->grabWindow().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + QLatin1String(name));
    }

    QObject* launcher = nullptr;
    QObject* popup = nullptr;
    RQFirmwareUpdater* updater = nullptr;
    QObject* alert = nullptr;
    QObject* application = nullptr;
    std::vector<RQFirmwareUpdaterEnums::UpdateResult> results;
    bool alertDuringUpdate = false;
    bool updatingDropped = false;

private:
    ProgramRun& m_run;
    std::unique_ptr<QObject> m_probe;
};

bool flashHoldsTheFile(TK46Sim::SimFlashEngine& engine) {
    QFile resource(FIRMWAREUPDATE::kBuiltInUpdateFile);
    if (!resource.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = resource.readAll();
    std::unique_ptr<unsigned[]> buffer(new unsigned[bytes.size() / 4]);
    std::memcpy(buffer.get(), bytes.data(), bytes.size());
    UDFFile::UpdateDataFile file;
    if (!file.load(buffer, static_cast<unsigned>(bytes.size())))
        return false;
    for (unsigned n = 0; n < file.numberOfAreas(); ++n) {
        const auto* area = file.areaInformation(n);
        std::vector<uint8_t> flash;
        for (unsigned k = 0; k < area->numOfSectors(); ++k) {
            const auto s = engine.sector(UDFFile::AreaInformation::sectorNumber(*area->sectorInfo(k)));
            flash.insert(flash.end(), s.begin(), s.end());
        }
        if (flash != area->imageBytes())
            return false;
    }
    return true;
}

// A simulated TK46 on old firmware, with its loader, plugged in while the program runs; it
// restarts a second after the reboot requests.
struct FirmwareRig {
    FirmwareRig() {
        TK46Sim::SimConfig config;
        config.versions = {{"MAIN", "V1.00"}};
        mixer = std::make_unique<TK46Sim::SimUsbDevice>(transport_test::sim(), "tk46-screens-fw", config);
        mixer->mixer().setUpdateEngine(&engine);
        // A mixer takes a while to restart; the program sees it leave before it comes back.
        mixer->setRestartPresence(1000);
        // A loader that takes a little while over each packet, as a real one does, so that
        // the window's polled bar has a transfer to follow.
        mixer->mixer().setReplyFilter([](TK46Sim::SimReply, const TK46Sim::Bytes& frame) {
            if (frame.size() == 16 && frame[9] == 0x06)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            return frame.size();
        });
    }
    TK46Sim::SimFlashEngine engine;
    std::unique_ptr<TK46Sim::SimUsbDevice> mixer;
};

// Plugs the old mixer in; the window opens by itself, the connection question is answered.
int plugOldMixer(ProgramRun& run, FirmwareWindow& fw, FirmwareRig& rig) {
    if (!rig.mixer->plug())
        return fail("attach");
    if (!waitUntil([&] { return fw.popup->property("opened").toBool() && fw.phase() == "ReadyToUpdate"; }, 30000))
        return fail("the window opens for the old firmware");
    fw.answerAlert();
    if (!fw.popup->property("opened").toBool() || fw.phase() != "ReadyToUpdate")
        return fail("the window waits for START");
    return 0;
}

// The program up, with the stand-in driver's controls at hand for plugging mixers in.
int firmwareProgramReady(ProgramRun& run) {
    if (!run.waitForMainView())
        return fail("main view");
    if (!transport_test::sim().load(PLUGIN::PlugInGetLibraryHandle(USBBULK::UsbBulkProxy::instance().getPlugIn())))
        return fail("stand-in driver's controls");
    return 0;
}

// The whole update through the window: START, update mode, transfer, reboot, new firmware.
int phaseFirmware() {
    ProgramRun run;
    if (!run.waitForMainView())
        return fail("main view");
    if (!transport_test::sim().load(PLUGIN::PlugInGetLibraryHandle(USBBULK::UsbBulkProxy::instance().getPlugIn())))
        return fail("stand-in driver's controls");
    FirmwareWindow fw(run);
    if (!fw.ready())
        return fail("firmware window and launcher");
    FirmwareRig rig;
    if (int r = plugOldMixer(run, fw, rig))
        return r;
    QTest::qWait(500);
    fw.grab("firmware_ready.png");
    if (!fw.click("startButton"))
        return fail("START");
    if (!waitUntil([&] { return fw.phase() == "Updating"; }))
        return fail("updating");
    if (!fw.updating())
        return fail("the program knows an update runs");
    bool sawRebooting = false, sawPartWay = false;
    if (!waitUntil([&] {
            fw.sample();
            if (fw.status() == "Rebooting..." && fw.popup->property("progressIndeterminate").toBool() &&
                !sawRebooting) {
                sawRebooting = true;
                fw.grab("firmware_rebooting.png");
            }
            const double p = fw.popup->property("progressValue").toDouble();
            if (p > 0.3 && p < 0.9 && !sawPartWay) {
                sawPartWay = true;
                fw.grab("firmware_part_way.png");
            }
            return fw.phase() != "Updating";
        }, 120000))
        return fail("the update ends");
    if (fw.phase() != "Completed")
        return fail("completed");
    if (fw.results.size() != 1 || fw.results.front() != RQFirmwareUpdaterEnums::UpdateSuccess)
        return fail("success reported exactly once");
    if (!sawRebooting || !sawPartWay)
        return fail("the bar sweeps while the mixer restarts and follows the transfer");
    if (rig.mixer->restarts() != 2)
        return fail("two restarts");
    if (fw.alertDuringUpdate)
        return fail("the restarts are part of the update: no connection question");
    if (fw.updatingDropped)
        return fail("the restarts are part of the update: the program knows it runs");
    if (fw.updating())
        return fail("the update is over for the program");
    if (!flashHoldsTheFile(rig.engine))
        return fail("the mixer's flash holds the file");
    fw.grab("firmware_completed.png");
    if (!fw.click("okButton") || !waitUntil([&] { return !fw.popup->property("visible").toBool(); }))
        return fail("OK closes");
    // The next look finds the mixer up to date.
    QMetaObject::invokeMethod(fw.launcher, "launch");
    if (!waitUntil([&] { return fw.phase() == "Completed"; }) || fw.status() != "Already updated.")
        return fail("already updated on the next look");
    if (fw.results.size() != 1)
        return fail("no further outcome");
    bool asked = false;
    if (run.closeWithConfirmation(&asked) != 0)
        return fail("quit");
    return 0;
}

// A refused sector fails the update; Retry with the mixer still in its loader finishes it.
int phaseFirmwareRetry() {
    ProgramRun run;
    if (int r = firmwareProgramReady(run))
        return r;
    FirmwareWindow fw(run);
    if (!fw.ready())
        return fail("firmware window and launcher");
    FirmwareRig rig;
    TK46Sim::SimFlashFaults faults;
    faults.failResponse = 0x1005;
    faults.failOnNth = 3;
    rig.engine.setFaults(faults);
    if (int r = plugOldMixer(run, fw, rig))
        return r;
    if (!fw.click("startButton"))
        return fail("START");
    if (!waitUntil([&] { return fw.phase() == "Failed"; }, 60000))
        return fail("a refused sector fails the window");
    fw.grab("firmware_failed.png");
    if (fw.results.size() != 1 || fw.results.front() != RQFirmwareUpdaterEnums::UpdateFail)
        return fail("failure reported once");
    if (rig.mixer->mixer().mode() != TK46Sim::SimMode::Update)
        return fail("the mixer waits in its loader");
    if (!fw.click("retryButton"))
        return fail("Retry");
    if (!waitUntil([&] { return fw.phase() == "ReadyToUpdate"; }, 10000))
        return fail("Retry finds the mixer again");
    // The user plugs the mixer in again; it announces its loader and the update runs anew.
    rig.engine.setFaults({});
    rig.mixer->unplug();
    if (!waitUntil([&] { return !fw.updater->available(); }, 30000))
        return fail("the program sees the mixer go");
    if (!rig.mixer->plug())
        return fail("replug");
    if (!waitUntil([&] {
            fw.answerAlert();
            return fw.phase() == "Updating";
        }, 60000))
        return fail("the resumed update shows as updating");
    if (!fw.waitForPhase(QStringLiteral("Completed"), 120000)) {
        std::fprintf(stderr, "phase %s status %s updating %d restarts %u mode %d\n", qPrintable(fw.phase()),
                     qPrintable(fw.status()), fw.updater->updating(), rig.mixer->restarts(),
                     int(rig.mixer->mixer().mode()));
        return fail("the retried update completes");
    }
    if (fw.results.size() != 2 || fw.results.back() != RQFirmwareUpdaterEnums::UpdateSuccess)
        return fail("success after the retry");
    if (!flashHoldsTheFile(rig.engine))
        return fail("the mixer's flash holds the file");
    bool asked = false;
    if (run.closeWithConfirmation(&asked) != 0)
        return fail("quit");
    return 0;
}

// START, but the mixer's loader will not start and the mixer comes back with its normal
// firmware: the window says the update did not run and lets the user go or try again;
// the next try, with a willing loader, runs to the end.
int phaseFirmwareNotRun() {
    // The returning mixer's wait for START, shortened; a loader announces itself at once.
    RQFirmwareUpdaterImpl_TK46::setReturnGrace(3000);
    ProgramRun run;
    if (int r = firmwareProgramReady(run))
        return r;
    FirmwareWindow fw(run);
    if (!fw.ready())
        return fail("firmware window and launcher");
    FirmwareRig rig;
    TK46Sim::SimFlashFaults faults;
    faults.refuseUpdateMode = true;
    rig.engine.setFaults(faults);
    if (int r = plugOldMixer(run, fw, rig))
        return r;
    if (!fw.click("startButton"))
        return fail("START");
    if (!fw.waitForPhase(QStringLiteral("Failed"), 120000)) {
        std::fprintf(stderr, "phase %s status %s\n", qPrintable(fw.phase()), qPrintable(fw.status()));
        return fail("the window leaves Updating");
    }
    fw.grab("firmware_not_run.png");
    if (fw.status() != QStringLiteral("The update did not run: the TK46 came back with its current firmware."))
        return fail("the window says the update did not run");
    if (fw.results.size() != 1 || fw.results.front() != RQFirmwareUpdaterEnums::UpdateFail)
        return fail("one outcome");
    if (rig.mixer->restarts() != 1 || rig.mixer->mixer().mode() != TK46Sim::SimMode::Normal)
        return fail("the mixer restarted into its normal firmware");
    if (fw.updating())
        return fail("the update is over for the program");
    if (fw.alertDuringUpdate || fw.updatingDropped)
        return fail("the restart was part of the update while it lasted");
    if (flashHoldsTheFile(rig.engine))
        return fail("nothing was written");
    rig.engine.setFaults({});
    if (!fw.click("retryButton"))
        return fail("Retry");
    if (!waitUntil([&] { return fw.phase() == "ReadyToUpdate"; }, 30000))
        return fail("START on offer again");
    if (!fw.click("startButton"))
        return fail("START again");
    if (!fw.waitForPhase(QStringLiteral("Completed"), 120000))
        return fail("the second try completes");
    if (fw.results.size() != 2 || fw.results.back() != RQFirmwareUpdaterEnums::UpdateSuccess)
        return fail("success after the second try");
    if (fw.updating() || !flashHoldsTheFile(rig.engine))
        return fail("updated, and the program knows it is over");
    bool asked = false;
    if (run.closeWithConfirmation(&asked) != 0)
        return fail("quit");
    return 0;
}

// The plug is pulled at the n-th update request the mixer sees (1: the update-mode request,
// before it left; from 2 on its loader's traffic; 3448: the reboot request) and put back:
// the window ends with a button to press, on the outcome the flash shows, and the program
// is no longer held by the update.
int phaseFirmwareUnplug(uint32_t nth) {
    RQFirmwareUpdaterImpl_TK46::setReturnGrace(3000);
    ProgramRun run;
    if (int r = firmwareProgramReady(run))
        return r;
    FirmwareWindow fw(run);
    if (!fw.ready())
        return fail("firmware window and launcher");
    FirmwareRig rig;
    rig.mixer->unplugOn(TK46Sim::SimHostFrame::Kind::UpdateRequest, nth);
    if (int r = plugOldMixer(run, fw, rig))
        return r;
    if (!fw.click("startButton"))
        return fail("START");
    if (!waitUntil([&] { return rig.mixer->pulls() == 1; }, 120000))
        return fail("the plug is pulled");
    if (!waitUntil([&] { return !fw.updater->available(); }, 30000))
        return fail("the program sees the mixer go");
    if (!rig.mixer->plug())
        return fail("plugged in again");
    if (!waitUntil([&] {
            fw.sample();
            return fw.phase() == "Completed" || fw.phase() == "Failed";
        }, 180000)) {
        std::fprintf(stderr, "phase %s status %s\n", qPrintable(fw.phase()), qPrintable(fw.status()));
        return fail("the window ends");
    }
    const bool updated = flashHoldsTheFile(rig.engine);
    if (updated != (nth > 1))
        return fail("the loader's traffic resumes the update; before it, nothing is written");
    if (fw.phase() != (updated ? "Completed" : "Failed") || fw.results.size() != 1 ||
        fw.results.front() != (updated ? RQFirmwareUpdaterEnums::UpdateSuccess : RQFirmwareUpdaterEnums::UpdateFail))
        return fail("the window tells the outcome the flash shows, once");
    if (!updated && fw.status() != QStringLiteral("The update did not run: the TK46 came back with its current firmware."))
        return fail("the window says the update did not run");
    if (fw.updating() || fw.updatingDropped)
        return fail("held by the update exactly while it lasted");
    if (!fw.click(updated ? "okButton" : "retryButton"))
        return fail("a button to press");
    bool asked = false;
    if (run.closeWithConfirmation(&asked) != 0)
        return fail("quit");
    return 0;
}

// With only the virtual mixer the window says at once that there is no mixer.
int phaseFirmwareNoDevice() {
    ProgramRun run;
    if (!run.waitForMainView())
        return fail("main view");
    FirmwareWindow fw(run);
    if (!fw.ready())
        return fail("firmware window and launcher");
    QMetaObject::invokeMethod(fw.launcher, "launch");
    if (!waitFor([&] { return fw.phase() == "Completed"; }))
        return fail("completes without a mixer to wait for");
    if (fw.status() != QStringLiteral("Device is not detected. Please check the connection."))
        return fail("no mixer detected");
    QTest::qWait(500);
    fw.grab("firmware_no_device.png");
    bool asked = false;
    if (run.closeWithConfirmation(&asked) != 0)
        return fail("quit");
    return 0;
}

// The mixer is plugged in before the program starts and the stored mode is simple: the
// program shows detail mode with the overwrite question and writes nothing to the mixer.
int phaseStartOnlineInSimple() {
    TK46Sim::SimTK46 mixer;
    TK46Sim::SimUsbModel model{mixer};
    if (!transport_test::loadSimDriver())
        return fail("stand-in driver's controls");
    const uint32_t handle = transport_test::attachDevice("tk46-screens-simple-1", TK46_USB_VENDOR_ID, TK46_USB_PRODUCT_ID, &model);
    if (handle == 0)
        return fail("attach");
    ProgramRun run;
    if (!run.waitForMainView())
        return fail("main view");
    QObject* alert = run.window->findChild<QObject*>(QStringLiteral("deviceConnectionAlert"));
    if (!waitUntil([alert] { return alert && alert->property("opened").toBool(); }))
        return fail("overwrite question");
    QQuickItem* detail = find(run.window->contentItem(), QStringLiteral("detailModeView"));
    QQuickItem* simple = find(run.window->contentItem(), QStringLiteral("simpleModeView"));
    if (!detail || !simple || !detail->isVisible() || simple->isVisible())
        return fail("detail mode shown");
    QTest::keyClick(run.window, Qt::Key_Return);
    if (!waitUntil([alert] { return !alert->property("visible").toBool(); }))
        return fail("overwrite question answered");
    QTest::qWait(300);
    const TK46Sim::SimStats stats = mixer.stats();
    if (stats.paramWrites != 0 || stats.chunkWrites != 0) {
        std::fprintf(stderr, "writes: %u parameters, %u chunks\n", stats.paramWrites, stats.chunkWrites);
        return fail("nothing written to the mixer");
    }
    bool asked = false;
    if (run.closeWithConfirmation(&asked) != 0)
        return fail("quit");
    transport_test::sim().detach(handle);
    return 0;
}

// Two of the factory presets simple mode recalls, by id.
const char* const kAltoSingCondenser = "{fc32cd46-a8e3-437f-85c1-e732cfec7ebc}";
const char* const kSopranoTalkDynamic = "{784e4157-4341-4864-a57e-1ba3345e76ef}";

// The first channel's simple-mode settings of a factory preset, as a mixer holding them
// writes them out; empty when the preset is not there.
std::vector<uint8_t> simpleChannelOf(const char* presetID) {
    QTemporaryDir user;
    PresetDataList library(QStringLiteral(":TKController/presets"), user.path());
    library.syncWithLocalFiles();
    const PresetDataList::PresetInfo* info = library.find(QString::fromLatin1(presetID));
    if (!info || info->preset->chunkBlocks().size() != 1)
        return {};
    const FILECACHE::MBDFSmdChunkDataBlock& block = info->preset->chunkBlocks()[0];
    std::vector<uint8_t> chunk(block.chunkDataSize());
    TK46Sim::SimModelImage image;
    if (FILECACHE::failed(block.chunkData(chunk.data(), uint32_t(chunk.size()))) || !image.recall("CH1SimpleLib", chunk))
        return {};
    return image.chunkFile("CH1SimpleLib");
}

// Whether the simulator's first channel holds these simple-mode settings.
bool simpleChannelIs(TK46Sim::SimTK46& mixer, const std::vector<uint8_t>& expected) {
    std::vector<uint8_t> held;
    mixer.withImage([&held](TK46Sim::SimImage& image) { held = image.chunkFile("CH1SimpleLib"); });
    return !expected.empty() && held == expected;
}

// Online, the mode button asks first: Cancel writes nothing; OK switches the stereo pair off,
// shows the simple screen and recalls the preset of the stored answers into the mixer. Three
// answers given through the window then leave the mixer with their preset.
int phaseConfirmedSwitch() {
    TK46Sim::SimTK46 mixer;
    TK46Sim::SimUsbModel model{mixer};
    ProgramRun run;
    if (!run.waitForMainView())
        return fail("main view");
    if (!transport_test::sim().load(PLUGIN::PlugInGetLibraryHandle(USBBULK::UsbBulkProxy::instance().getPlugIn())))
        return fail("stand-in driver's controls");
    const RQParamAttr& pair = RQ_PARAM_ATTRS_TK46[RQParamID::MIC1_PAIR];
    mixer.setParam(uint16_t(pair.item), uint16_t(pair.channel), 1);
    const uint32_t handle = transport_test::attachDevice("tk46-screens-simple-2", TK46_USB_VENDOR_ID, TK46_USB_PRODUCT_ID, &model);
    if (handle == 0)
        return fail("attach");
    if (const char* step = run.answerOverwriteQuestion())
        return fail(step);

    QQuickItem* modeButton = find(run.window->contentItem(), QStringLiteral("modeButton"));
    QObject* bar = modeButton;
    while (bar && !bar->property("modeConfirmWindow").isValid())
        bar = bar->parent();
    QObject* question = bar ? qvariant_cast<QObject*>(bar->property("modeConfirmWindow")) : nullptr;
    if (!modeButton || !question)
        return fail("mode button and its question");
    auto ask = [&] {
        QTest::mouseClick(run.window, Qt::LeftButton, {}, at(modeButton, 0.5, 0.5));
        return waitUntil([question] { return question->property("opened").toBool(); });
    };
    auto answered = [question] { return waitUntil([question] { return !question->property("visible").toBool(); }); };
    const uint32_t writesBefore = mixer.stats().paramWrites;
    if (!ask())
        return fail("the mode button asks");
    QTest::keyClick(run.window, Qt::Key_Escape);
    if (!answered())
        return fail("Cancel closes the question");
    QTest::qWait(300);
    if (mixer.stats().paramWrites != writesBefore)
        return fail("Cancel writes nothing");

    if (!ask())
        return fail("the mode button asks again");
    QTest::keyClick(run.window, Qt::Key_Return);
    if (!answered())
        return fail("OK closes the question");
    uint32_t pairNow = 1;
    if (!waitUntil([&] { return mixer.param(uint16_t(pair.item), uint16_t(pair.channel), pairNow) && pairNow == 0; }))
        return fail("stereo pair off in the simulator");
    QQuickItem* simple = find(run.window->contentItem(), QStringLiteral("simpleModeView"));
    if (!simple || !waitUntil([simple] { return simple->isVisible(); }))
        return fail("simple screen shown");
    // The stored answers (none yet: alto, sing, condenser) are recalled on the switch.
    const std::vector<uint8_t> altoSingCondenser = simpleChannelOf(kAltoSingCondenser);
    const std::vector<uint8_t> sopranoTalkDynamic = simpleChannelOf(kSopranoTalkDynamic);
    if (altoSingCondenser.empty() || sopranoTalkDynamic.empty() || altoSingCondenser == sopranoTalkDynamic)
        return fail("two different factory presets for simple mode");
    if (!waitUntil([&] { return simpleChannelIs(mixer, altoSingCondenser); }, 60000))
        return fail("the simulator holds the alto-sing-condenser preset");
    const uint32_t chunksBefore = mixer.stats().chunkWrites;
    if (chunksBefore == 0 || mixer.stats().lastChunk != "CH1SimpleLib")
        return fail("the preset reached the simulator as a chunk");
    QTest::qWait(800);
    const QByteArray pngDir = qgetenv("TK_SCREENS_PNG_DIR");
    if (!pngDir.isEmpty())
        run.window->grabWindow().save(QString::fromLocal8Bit(pngDir) + QStringLiteral("/program_simple_mode.png"));

    // The three answers through the window: soprano (the slider's right stop), dynamic, talk.
    QQuickItem* slider = find(simple, QStringLiteral("vocalPitchSlider"));
    QQuickItem* dynamic = find(simple, QStringLiteral("answer_dynamic"));
    QQuickItem* talk = find(simple, QStringLiteral("answer_talk"));
    if (!slider || !dynamic || !talk)
        return fail("the answer controls");
    click(run.window, slider, 0.97, 0.5);
    click(run.window, dynamic);
    click(run.window, talk);
    if (!waitUntil([&] { return simpleChannelIs(mixer, sopranoTalkDynamic); }, 60000))
        return fail("the simulator holds the soprano-talk-dynamic preset");
    if (mixer.stats().chunkWrites <= chunksBefore || mixer.stats().lastChunk != "CH1SimpleLib")
        return fail("the answers reached the simulator as chunks");
    bool asked = false;
    run.closeWithConfirmation(&asked);
    transport_test::sim().detach(handle);
    return 0;
}

// The loudest sample of a 16-bit PCM WAV file and its length in milliseconds; -1 when the file
// is not one.
std::pair<int, qint64> wavPeakAndLength(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {-1, 0};
    const QByteArray all = f.readAll();
    auto u16 = [&](int at) { return int(quint8(all[at])) | int(quint8(all[at + 1])) << 8; };
    auto u32 = [&](int at) { return quint32(u16(at)) | quint32(u16(at + 2)) << 16; };
    if (all.size() < 12 || !all.startsWith("RIFF") || all.mid(8, 4) != "WAVE")
        return {-1, 0};
    int channels = 0, rate = 0, bits = 0;
    for (int at = 12; at + 8 <= all.size();) {
        const QByteArray id = all.mid(at, 4);
        const qint64 size = u32(at + 4);
        const int body = at + 8;
        if (id == "fmt " && size >= 16 && body + 16 <= all.size()) {
            channels = u16(body + 2);
            rate = int(u32(body + 4));
            bits = u16(body + 14);
        } else if (id == "data") {
            if (bits != 16 || channels < 1 || rate < 1)
                return {-1, 0};
            const qint64 end = std::min<qint64>(body + size, all.size());
            int peak = 0;
            for (qint64 i = body; i + 1 < end; i += 2)
                peak = std::max(peak, std::abs(int(qint16(u16(int(i))))));
            return {peak, (end - body) / 2 / channels * 1000 / rate};
        }
        at = body + int(size + (size & 1));
    }
    return {-1, 0};
}

// The sound-check wizard over the simulated TK46, with the sound server's devices named as the
// mixer's: opened from the menu, straight from the welcome page to the first check, five
// seconds recorded from the sine source (a recording stopped early does not count), and the
// recording played back on the last page.
int phaseSoundCheck() {
    // Long enough for a sanitizer build on a busy machine.
    auto waitLong = [](const std::function<bool()>& pred) { return waitUntil(pred, 90000); };
    TK46Sim::SimTK46 mixer;
    TK46Sim::SimUsbModel model{mixer};
    ProgramRun run;
    if (!run.waitForMainView())
        return fail("main view");
    if (!transport_test::sim().load(PLUGIN::PlugInGetLibraryHandle(USBBULK::UsbBulkProxy::instance().getPlugIn())))
        return fail("stand-in driver's controls");
    const uint32_t handle = transport_test::attachDevice("tk46-screens-soundcheck", TK46_USB_VENDOR_ID,
                                                         TK46_USB_PRODUCT_ID, &model);
    if (handle == 0)
        return fail("attach");
    if (const char* step = run.answerOverwriteQuestion())
        return fail(step);

    QQuickWindow* w = run.window;
    QObject* menu = w->findChild<QObject*>(QStringLiteral("menuView"));
    click(w, find(w->contentItem(), QStringLiteral("menuButton")));
    if (!menu || !waitLong([menu] { return menu->property("state").toString() == QLatin1String("show"); }))
        return fail("menu opens");
    QQuickItem* soundCheckButton = find(w->contentItem(), QStringLiteral("soundCheckButton"));
    if (!soundCheckButton || !waitLong([soundCheckButton] { return soundCheckButton->isEnabled(); }))
        return fail("the menu's Sound Check is enabled");
    QTest::qWait(300);
    click(w, soundCheckButton);
    QObject* window = w->findChild<QObject*>(QStringLiteral("soundCheckWindow"));
    QObject* main = nullptr;
    if (!window || !waitLong([&] {
            main = qvariant_cast<QObject*>(window->property("main"));
            return main && window->property("opacity").toDouble() >= 1 && window->property("scale").toDouble() >= 1;
        }))
        return fail("the wizard opens");
    auto page = [main] {
        QObject* p = qvariant_cast<QObject*>(main->property("currentPage"));
        return p ? p->objectName() : QString();
    };
    QObject* session = qvariant_cast<QObject*>(main->property("session"));
    auto state = [session] { return session->property("state").toString(); };
    auto item = [main](const char* name) { return qvariant_cast<QQuickItem*>(main->property(name)); };
    QQuickItem* next = item("nextButton");
    QQuickItem* control = item("controlButton");
    if (page() != QLatin1String("welcome") || !next || !control)
        return fail("the welcome page");
    auto clickNext = [&](const QString& expected) {
        if (!waitLong([next] { return next->isEnabled(); }))
            return false;
        click(w, next);
        return waitLong([&] { return page() == expected; });
    };
    // The sound server's defaults are the mixer's, so no driver settings are asked for.
    if (!clickNext(QStringLiteral("check1")))
        return fail("welcome leads to the first check");
    const QString gain = readBack(QStringLiteral("tk46-screens-soundcheck"), RQParamID::MIC1_INPUT_SELECT) != 0
                             ? QStringLiteral("headsetGain") : QStringLiteral("comboGain");
    if (!clickNext(gain) || !clickNext(QStringLiteral("check3")) || !clickNext(QStringLiteral("check4")))
        return fail("on to the recording page");
    if (!waitLong([&] { return state() == QLatin1String("state_ReadyToRecord"); }) || next->isEnabled())
        return fail("ready to record, nothing to go on with");

    const QString file = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
                         QStringLiteral("/temp/snd-check/clip.wav");
    QObject* recorder = qvariant_cast<QObject*>(session->property("recorder"));
    click(w, control);
    if (!waitLong([&] { return state() == QLatin1String("state_Recording"); }))
        return fail("recording starts");
    if (!waitLong([&] { return recorder->property("duration").toLongLong() > 500; }))
        return fail("a first half second recorded");
    click(w, control);
    if (!waitLong([&] { return state() == QLatin1String("state_ReadyToRecord"); }) ||
        control->property("text").toString() != QLatin1String("Start Rec") || next->isEnabled())
        return fail("a recording stopped early does not count");

    click(w, control);
    if (!waitLong([&] { return state() == QLatin1String("state_RecordFinished"); }))
        return fail("a full recording ends by itself");
    if (control->property("text").toString() != QLatin1String("Re-Rec") || !next->isEnabled())
        return fail("Re-Rec and NEXT after a full recording");
    const QByteArray pngDir = qgetenv("TK_SCREENS_PNG_DIR");
    if (!pngDir.isEmpty())
        w->grabWindow().save(QString::fromLocal8Bit(pngDir) + QStringLiteral("/program_sound_check_recorded.png"));
    const auto [peak, length] = wavPeakAndLength(file);
    std::printf("clip.wav: peak %d, %lld ms\n", peak, static_cast<long long>(length));
    if (peak < 1000)
        return fail("the recording holds the sine");
    if (length < 4900 || length > 6000)
        return fail("the recording is five seconds long");

    if (!clickNext(QStringLiteral("check5")) || !clickNext(QStringLiteral("check6")) ||
        !clickNext(QStringLiteral("check7")))
        return fail("on to the playback page");
    QObject* player = qvariant_cast<QObject*>(session->property("player"));
    if (!waitLong([&] { return state() == QLatin1String("state_ReadyToPlay"); }) ||
        next->property("text").toString() != QLatin1String("CLOSE"))
        return fail("ready to play, CLOSE at the bottom");
    click(w, control);
    // Played past its end and round again: the loop goes on for ever.
    qint64 furthest = 0;
    bool wrapped = false;
    if (!waitLong([&] {
            const qint64 at = player->property("position").toLongLong();
            if (at < furthest && furthest > 3000)
                wrapped = true;
            furthest = std::max(furthest, at);
            return wrapped && at > 500;
        }))
        return fail("the recording plays, and plays again");
    if (state() != QLatin1String("state_Playing") || control->property("text").toString() != QLatin1String("Stop"))
        return fail("Stop while playing");
    click(w, control);
    if (!waitLong([&] { return state() == QLatin1String("state_ReadyToPlay"); }))
        return fail("Stop ends the playback");
    click(w, next);
    if (!waitLong([window] { return !window->property("visible").toBool(); }))
        return fail("CLOSE closes the wizard");

    bool asked = false;
    if (run.closeWithConfirmation(&asked) != 0 || !asked)
        return fail("quit through the question");
    transport_test::sim().detach(handle);
    return 0;
}

// Opens the menu and its main list's page `item`; the page once it is shown, or nullptr.
QQuickItem* openMenuPage(ProgramRun& run, const char* item) {
    QQuickWindow* w = run.window;
    click(w, find(w->contentItem(), QStringLiteral("menuButton")));
    QObject* menu = w->findChild<QObject*>(QStringLiteral("menuView"));
    if (!menu || !waitFor([menu] { return menu->property("state").toString() == QLatin1String("show"); }))
        return nullptr;
    QQuickItem* entry = find(find(w->contentItem(), QStringLiteral("mainMenuList")), QLatin1String(item));
    if (!entry || !waitFor([entry] { return entry->isEnabled(); }))
        return nullptr;
    click(w, entry);
    QObject* detail = w->findChild<QObject*>(QStringLiteral("menuDetail"));
    QQuickItem* page = nullptr;
    waitFor([detail, item, &page] { return (page = menuPageShown(detail, item)) != nullptr; });
    return page;
}

// A file dialog that answers at once with `file`, as a user choosing it would.
std::unique_ptr<QQmlComponent> chosenFileDialog(ProgramRun& run, const QString& file) {
    auto component = std::make_unique<QQmlComponent>(run.app->engine());
    component->setData(QStringLiteral("import QtQuick\n"
                                      "QtObject {\n"
                                      "    property url selectedFile: \"%1\"\n"
                                      "    signal accepted()\n"
                                      "    signal rejected()\n"
                                      "    function open() { Qt.callLater(accepted) }\n"
                                      "    function close() {}\n"
                                      "}\n")
                           .arg(QUrl::fromLocalFile(file).toString())
                           .toUtf8(),
                       QUrl(QStringLiteral("qrc:/e2e/ChosenFileDialog.qml")));
    return component;
}

void chooseWith(QQuickItem* page, const char* dialogProperty, QQmlComponent* dialog) {
    page->setProperty(dialogProperty, QVariant::fromValue(dialog));
}

// Clicks a row of the page's table (Loader "<prefix><row>"), selecting or opening it.
bool clickRow(QQuickWindow* w, QQuickItem* page, const QString& name) {
    QQuickItem* row = find(page, name);
    // The busy overlay of the last step takes clicks until it is gone.
    QObject* overlay = page->property("overlay").value<QObject*>();
    if (!row || row->height() <= 0 || !overlay || !waitFor([overlay] { return !overlay->property("visible").toBool(); }))
        return false;
    click(w, row);
    return true;
}

QString rowText(QQuickItem* page, const QString& name) {
    QQuickItem* row = find(page, name);
    return row ? row->property("text").toString() : QString();
}

bool windowOpen(QQuickItem* page, const char* alias) {
    QObject* window = page->property(alias).value<QObject*>();
    return window && window->property("opened").toBool();
}

// Gone, exit transition included: until then a closing window still takes the clicks.
bool windowGone(QQuickItem* page, const char* alias) {
    QObject* window = page->property(alias).value<QObject*>();
    return window && !window->property("visible").toBool();
}

// Waits for one busy spell of the page's overlay to begin and end.
bool overlayRunsAndCloses(QQuickItem* page) {
    QObject* overlay = page->property("overlay").value<QObject*>();
    return overlay && waitUntil([overlay] { return overlay->property("opened").toBool(); }, 60000) &&
           waitUntil([overlay] { return !overlay->property("visible").toBool(); }, 60000);
}

// Enters `text` into the page's open text window and accepts it.
bool enterText(QQuickWindow* w, QQuickItem* page, const char* alias, const QString& text) {
    if (!waitFor([page, alias] { return windowOpen(page, alias); }))
        return false;
    QTest::qWait(300);
    for (const QChar c : text)
        QTest::keyClick(w, c.toLatin1());
    QTest::keyClick(w, Qt::Key_Return);
    return waitFor([page, alias] { return windowGone(page, alias); });
}

// Answers the alert of a page or window with OK when it is open with `title` (and
// `description`, when one is given).
bool alertSays(QQuickWindow* w, QObject* page, const QString& title, const QString& description = QString()) {
    QObject* alert = page->property("alertWindow").value<QObject*>();
    if (!alert || !waitFor([alert] { return alert->property("opened").toBool(); }))
        return false;
    const bool same = alert->property("titleText").toString() == title &&
                      (description.isNull() || alert->property("descriptionText").toString() == description);
    if (!same)
        std::fprintf(stderr, "alert: \"%s\" / \"%s\"\n", qPrintable(alert->property("titleText").toString()),
                     qPrintable(alert->property("descriptionText").toString()));
    QTest::qWait(200);
    QTest::keyClick(w, Qt::Key_Return);
    return same && waitFor([alert] { return !alert->property("visible").toBool(); });
}

void grabPage(ProgramRun& run, const char* name) {
    const QByteArray pngDir = qgetenv("TK_SCREENS_PNG_DIR");
    if (!pngDir.isEmpty())
        run.window->grabWindow().save(QString::fromLocal8Bit(pngDir) + QLatin1Char('/') + QLatin1String(name));
}

// Offline, on the console-files page: a scene saved and renamed, the list exported, the scene
// deleted and the list imported back; a file that is no console file is refused with an alert
// and the scenes stay.
int phaseConsoleFilesPage(const QString& folder) {
    ProgramRun run;
    if (!run.waitForMainView())
        return fail("main view");
    QQuickWindow* w = run.window;
    std::unique_ptr<QObject> work = storedWork(run);
    QQuickItem* page = openMenuPage(run, "console-files");
    if (!page || !work)
        return fail("console-files page");
    auto scenes = [&work] { return scriptCall(work.get(), "sceneNames").section(QLatin1Char('@'), 0, 0); };
    auto sceneCount = [&work] {
        const QString all = scriptCall(work.get(), "sceneNames");
        return all.isEmpty() ? 0 : int(all.count(QLatin1Char('|')) + 1);
    };

    if (!waitFor([page] { return rowText(page, QStringLiteral("sceneRow0")) == QLatin1String("+ New Console File"); }))
        return fail("an empty list offers a new console file in the first row");
    if (!clickRow(w, page, QStringLiteral("sceneRow0")) ||
        !enterText(w, page, "newFileWindow", QStringLiteral("Stage A")))
        return fail("new console file named");
    if (!waitFor([&] { return scenes() == QLatin1String("Stage A") && rowText(page, QStringLiteral("sceneRow0")) == QLatin1String("Stage A"); }))
        return fail("the scene is saved and listed");

    if (!clickRow(w, page, QStringLiteral("sceneRow0")) ||
        !waitFor([page] { return page->property("selectedSceneIndex").toInt() == 0; }))
        return fail("scene selected");
    click(w, find(page, QStringLiteral("renameButton")));
    if (!enterText(w, page, "renameWindow", QStringLiteral("Stage B")))
        return fail("rename window");
    if (!waitFor([&] { return scenes() == QLatin1String("Stage B") && rowText(page, QStringLiteral("sceneRow0")) == QLatin1String("Stage B"); }))
        return fail("the scene is renamed");

    const QString exported = folder + QStringLiteral("/scenes.tk46");
    std::unique_ptr<QQmlComponent> exportDialog = chosenFileDialog(run, exported);
    chooseWith(page, "exportDialog", exportDialog.get());
    click(w, find(page, QStringLiteral("exportButton")));
    if (!overlayRunsAndCloses(page) || !QFileInfo(exported).size())
        return fail("the list is exported");
    if (page->property("dialogFolderPath").toUrl() != QUrl::fromLocalFile(folder))
        return fail("the dialog folder is remembered");

    // Deleted, then brought back by the import.
    if (!clickRow(w, page, QStringLiteral("sceneRow0")) ||
        !waitFor([page] { return page->property("selectedSceneIndex").toInt() == 0; }))
        return fail("scene selected again");
    click(w, find(page, QStringLiteral("deleteButton")));
    if (!waitFor([&] { return sceneCount() == 0 && rowText(page, QStringLiteral("sceneRow0")) == QLatin1String("+ New Console File"); }))
        return fail("the scene is deleted");
    std::unique_ptr<QQmlComponent> importDialog = chosenFileDialog(run, exported);
    chooseWith(page, "importDialog", importDialog.get());
    click(w, find(page, QStringLiteral("importButton")));
    if (!overlayRunsAndCloses(page))
        return fail("import ran");
    if (!waitFor([&] { return scenes() == QLatin1String("Stage B") && rowText(page, QStringLiteral("sceneRow0")) == QLatin1String("Stage B"); }))
        return fail("the imported scene is listed");

    const QString foreign = folder + QStringLiteral("/notes.tk46");
    QFile notes(foreign);
    if (!notes.open(QIODevice::WriteOnly) || notes.write("These are my notes, not a console file.\n") <= 0)
        return fail("foreign file written");
    notes.close();
    std::unique_ptr<QQmlComponent> foreignDialog = chosenFileDialog(run, foreign);
    chooseWith(page, "importDialog", foreignDialog.get());
    click(w, find(page, QStringLiteral("importButton")));
    if (!alertSays(w, page, QStringLiteral("Failed to import the ConsoleFiles")))
        return fail("a foreign file is refused with an alert");
    if (!waitFor([&] { return scenes() == QLatin1String("Stage B") && rowText(page, QStringLiteral("sceneRow0")) == QLatin1String("Stage B"); }))
        return fail("the scenes stay");
    grabPage(run, "program_console_files.png");

    work.reset();
    bool asked = false;
    if (run.closeWithConfirmation(&asked) != 0)
        return fail("quit");
    return 0;
}

SoundPadIO::SoundData* padSound(int pad, char fill) {
    auto* sound = new SoundPadIO::SoundData;
    sound->setFormat(TK46::AudioSampleSynchronizer::padFormat());
    sound->pcm()->setData(QByteArray(960 + pad * 32, char(fill + pad)));
    return sound;
}

// Puts sound `fill` + i on every pad i of the store; false when a pad is not written.
bool fillPads(SoundPadIO::SoundDataList& store, char fill) {
    for (int pad = 0; pad < 6; ++pad) {
        std::unique_ptr<SoundPadIO::SoundData> sound(padSound(pad, fill));
        if (!store.apply(pad, sound.get()))
            return false;
    }
    return true;
}

bool padsHold(const SoundPadIO::SoundDataList& store, char fill) {
    for (int pad = 0; pad < 6; ++pad) {
        std::unique_ptr<SoundPadIO::SoundData> want(padSound(pad, fill));
        SoundPadIO::SoundData got;
        if (!store.load(pad, got) || got.pcm()->data() != want->pcm()->data())
            return false;
    }
    return true;
}

// The sound-pad file list of the page, as "title@date" per file.
QString listedPadFiles(QQuickItem* page) {
    QObject* list = page->property("fileList").value<QObject*>();
    if (!list)
        return QStringLiteral("(no list)");
    QStringList out;
    for (const QVariant& file : list->property("soundPadFileDataList").toList()) {
        const QVariantMap map = file.toMap();
        out << map.value(QStringLiteral("name")).toString() + QLatin1Char('@') + map.value(QStringLiteral("date")).toString();
    }
    return out.join(QLatin1Char('|'));
}

// Offline, on the sound-pad files page: the current set-up saved as a file, the set exported
// as a pack and imported again with the same titles and dates, the file loaded with each sound
// on its own pad; a pad that cannot be written stops the load with an alert and keeps its sound;
// a damaged pack is refused with an alert and the files stay.
int phaseSoundPadFilesPage(const QString& folder) {
    ProgramRun run;
    if (!run.waitForMainView())
        return fail("main view");
    QQuickWindow* w = run.window;
    SoundPadIO::SoundDataList store(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
                                    QStringLiteral("/soundpad"));
    if (!fillPads(store, 'a'))
        return fail("pads filled");
    QQuickItem* page = openMenuPage(run, "sound-pad-files");
    if (!page)
        return fail("sound-pad files page");
    if (!waitFor([page] { return rowText(page, QStringLiteral("fileRow0")) == QLatin1String("+ New Sound Pad File"); }))
        return fail("an empty folder offers a new sound-pad file in the first row");

    if (!clickRow(w, page, QStringLiteral("fileRow0")) ||
        !enterText(w, page, "newFileWindow", QStringLiteral("Show pads")))
        return fail("new sound-pad file named");
    if (!waitFor([&] { return rowText(page, QStringLiteral("fileRow0")) == QLatin1String("Show pads"); }) ||
        !waitFor([page] { return !page->property("overlay").value<QObject*>()->property("opened").toBool(); }))
        return fail("the set-up is saved and listed");
    const QString listed = listedPadFiles(page);
    if (!listed.startsWith(QLatin1String("Show pads@")) || listed.contains(QLatin1Char('|')))
        return fail(qPrintable(QStringLiteral("one file listed: ") + listed));

    const QString pack = folder + QStringLiteral("/pads.tk46pad");
    std::unique_ptr<QQmlComponent> exportDialog = chosenFileDialog(run, pack);
    chooseWith(page, "exportDialog", exportDialog.get());
    click(w, find(page, QStringLiteral("exportButton")));
    if (!overlayRunsAndCloses(page) || QFileInfo(pack).size() <= 0)
        return fail("the pack is exported");

    std::unique_ptr<QQmlComponent> importDialog = chosenFileDialog(run, pack);
    chooseWith(page, "importDialog", importDialog.get());
    click(w, find(page, QStringLiteral("importButton")));
    if (!overlayRunsAndCloses(page))
        return fail("import ran");
    // The import refreshes the list, and the view makes its rows again at its next frame.
    if (!waitFor([&] { return listedPadFiles(page) == listed && rowText(page, QStringLiteral("fileRow0")) == QLatin1String("Show pads"); }))
        return fail(qPrintable(QStringLiteral("the same titles and dates after the import: ") + listed + QStringLiteral(" then ") +
                               listedPadFiles(page) + QStringLiteral(", first row ") + rowText(page, QStringLiteral("fileRow0"))));

    // Other sounds on the pads, then the file loaded: each pad has its own sound back.
    if (!fillPads(store, 'n') || padsHold(store, 'a'))
        return fail("pads changed");
    if (!clickRow(w, page, QStringLiteral("fileRow0")) ||
        !waitFor([page] { return page->property("selectedSceneIndex").toInt() == 0; }))
        return fail("file selected");
    click(w, find(page, QStringLiteral("loadButton")));
    if (!waitFor([page] { return windowOpen(page, "loadConfirmWindow"); }))
        return fail("load question");
    QTest::qWait(200);
    QTest::keyClick(w, Qt::Key_Return);
    if (!waitFor([page] { return windowGone(page, "loadConfirmWindow"); }) || !waitFor([&] { return padsHold(store, 'a'); }))
        return fail("each sound is back on its own pad");

    // A pad whose sound cannot be written: the load stops with an alert and that pad keeps its
    // sound. Its lock path taken by a folder makes the write fail even for root.
    if (!fillPads(store, 'n'))
        return fail("pads changed again");
    const QString lockPath = store.filePath(3) + QStringLiteral(".lock");
    if (!QDir().mkpath(lockPath))
        return fail("lock path taken");
    click(w, find(page, QStringLiteral("loadButton")));
    if (!waitFor([page] { return windowOpen(page, "loadConfirmWindow"); }))
        return fail("load question again");
    QTest::qWait(200);
    QTest::keyClick(w, Qt::Key_Return);
    if (!alertSays(w, page, QStringLiteral("Error: failed to write.")))
        return fail("a failed pad write is reported");
    QDir(lockPath).removeRecursively();
    {
        std::unique_ptr<SoundPadIO::SoundData> kept(padSound(3, 'n'));
        SoundPadIO::SoundData pad3;
        if (!store.load(3, pad3) || pad3.pcm()->data() != kept->pcm()->data())
            return fail("the pad that could not be written keeps its sound");
    }

    // A pack cut short is refused before anything is deleted.
    QFile whole(pack);
    if (!whole.open(QIODevice::ReadOnly))
        return fail("pack read");
    const QByteArray bytes = whole.readAll();
    whole.close();
    const QString damaged = folder + QStringLiteral("/damaged.tk46pad");
    QFile cut(damaged);
    if (!cut.open(QIODevice::WriteOnly) || cut.write(bytes.left(bytes.size() / 2)) <= 0)
        return fail("damaged pack written");
    cut.close();
    std::unique_ptr<QQmlComponent> damagedDialog = chosenFileDialog(run, damaged);
    chooseWith(page, "importDialog", damagedDialog.get());
    click(w, find(page, QStringLiteral("importButton")));
    if (!alertSays(w, page, QStringLiteral("Failed to import the Sound Pad Files")))
        return fail("a damaged pack is refused with an alert");
    if (!waitFor([&] { return listedPadFiles(page) == listed && rowText(page, QStringLiteral("fileRow0")) == QLatin1String("Show pads"); }) ||
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/SoundPadFile"))
                .entryList({QStringLiteral("*.tk46pad")}, QDir::Files).size() != 1)
        return fail("the files stay");
    grabPage(run, "program_sound_pad_files.png");

    bool asked = false;
    if (run.closeWithConfirmation(&asked) != 0)
        return fail("quit");
    return 0;
}

// A 440 Hz sine of `seconds` at 44.1 kHz stereo, written by the system's sound-file library in
// `format` (an MP3 the window takes, an AIFF it refuses); false when not written.
bool writeSine(const QString& path, int format, double seconds) {
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = 2;
    info.format = format;
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (!file)
        return false;
    const sf_count_t frames = sf_count_t(seconds * info.samplerate);
    std::vector<short> pcm(size_t(frames) * 2);
    for (sf_count_t f = 0; f < frames; ++f)
        pcm[size_t(2 * f)] = pcm[size_t(2 * f + 1)] = short(12000 * std::sin(2 * M_PI * 440 * double(f) / info.samplerate));
    const bool written = sf_writef_short(file, pcm.data(), frames) == frames;
    return sf_close(file) == 0 && written;
}

// The pad's sound before the edit: one second of a quiet 300 Hz sine.
std::unique_ptr<SoundPadIO::SoundData> oldPadSound() {
    auto sound = std::make_unique<SoundPadIO::SoundData>();
    sound->setFormat(TK46::AudioSampleSynchronizer::padFormat());
    QByteArray pcm(48000 * 2, Qt::Uninitialized);
    for (int f = 0; f < 48000; ++f)
        qToLittleEndian<qint16>(qint16(3000 * std::sin(2 * M_PI * 300 * f / 48000.0)), pcm.data() + 2 * f);
    sound->pcm()->setData(pcm);
    return sound;
}

QByteArray storedPcm(const SoundPadIO::SoundDataList& store, int pad) {
    SoundPadIO::SoundData sound;
    return store.load(pad, sound) ? sound.pcm()->data() : QByteArray("(unreadable)");
}

QByteArray bytesOf(const TK46Sim::Bytes& bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()));
}

int peakOf(const QByteArray& pcm) {
    int peak = 0;
    for (int i = 0; i + 1 < pcm.size(); i += 2)
        peak = std::max(peak, std::abs(int(qFromLittleEndian<qint16>(pcm.constData() + i))));
    return peak;
}

// The sound edit window of a running program, opened for one pad from the sound-pad screen.
class SoundEdit {
public:
    explicit SoundEdit(ProgramRun& run) : m_run(run), w(run.window) {}

    // Opens the sound-pad screen, selects the pad and opens its edit window on its sound.
    const char* open(int pad) {
        QQuickItem* root = w->contentItem();
        QQuickItem* view = find(root, QStringLiteral("soundPadView"));
        click(w, find(root, QStringLiteral("soundPadSwitch")), 0.85, 0.85);
        if (!view || !waitFor([view] { return view->isVisible() && view->x() == 0 && view->y() > 0; }))
            return "sound-pad screen";
        detail = find(view, QStringLiteral("padDetailSettingsArea"));
        click(w, find(find(view, QStringLiteral("padSelectArea")), QStringLiteral("pad%1").arg(pad)));
        if (!detail || !waitLong([&] {
                return detail->property("selectedPadIndex").toInt() == pad && detail->property("soundEditEnabled").toBool() &&
                       thumbnailPeaks() != nullptr;
            }))
            return "the pad selected and its picture drawn";
        window = detail->property("soundEditWindow").value<QObject*>();
        editor = window ? window->property("editor").value<QQuickItem*>() : nullptr;
        if (!editor)
            return "edit window";
        click(w, find(detail, QStringLiteral("waveformArea")));
        if (!waitLong([&] { return window->property("opened").toBool() && loaded(); }))
            return "the window opens on the pad's sound";
        return nullptr;
    }
    QObject* thumbnailPeaks() const {
        QObject* thumbnail = detail->property("thumbnail").value<QObject*>();
        return thumbnail ? thumbnail->property("samples").value<QObject*>() : nullptr;
    }
    bool loaded() const { return editor->property("available").toBool() && !editor->property("loading").toBool(); }
    // Chooses the file through the window's Import button.
    void importFile(const QString& path) {
        dialog = chosenFileDialog(m_run, path);
        window->setProperty("fileDialog", QVariant::fromValue(dialog.get()));
        click(w, button("importButton"));
    }
    // Drags the start handle a tenth of the view to the right, well inside the middle of the
    // view, where dragging does not scroll.
    bool trim() {
        QQuickItem* view = find(editor, QStringLiteral("trimView"));
        QQuickItem* handle = find(view, QStringLiteral("startHandle"));
        if (!view || !handle)
            return false;
        const QPoint from = at(handle, 0.5, 0.5);
        const int by = int(view->width() / 10);
        QTest::mousePress(w, Qt::LeftButton, {}, from);
        for (int i = 1; i <= 10; ++i)
            QTest::mouseMove(w, from + QPoint(by * i / 10, 0), 10);
        QTest::mouseRelease(w, Qt::LeftButton, {}, from + QPoint(by, 0));
        return waitFor([this] { return start() > 0 && start() < end(); });
    }
    double start() const { return editor->property("trimStartPosition").toDouble(); }
    double end() const { return editor->property("trimEndPosition").toDouble(); }
    // The frames the range holds at the pads' 48 kHz, as the window cuts it.
    qint64 trimFrames() const {
        return qint64(std::trunc(end()) * 48000 / 1000000) - qint64(std::trunc(start()) * 48000 / 1000000);
    }
    QQuickItem* button(const char* name) const { return find(editor->parentItem(), QLatin1String(name)); }
    // Clicks "Send to TK" once it takes clicks; calls `during` on every look until the window
    // has answered (closed, or shown its alert).
    bool send(const std::function<void()>& during) {
        QQuickItem* sendButton = button("sendButton");
        if (!sendButton || !waitFor([sendButton] { return sendButton->isEnabled(); }))
            return false;
        click(w, sendButton);
        QObject* alert = window->property("alertWindow").value<QObject*>();
        return waitLong([&] {
            during();
            return !window->property("sending").toBool() &&
                   (!window->property("visible").toBool() || alert->property("opened").toBool());
        });
    }
    static bool waitLong(const std::function<bool()>& pred) { return waitUntil(pred, 90000); }

    QObject* window = nullptr;
    QQuickItem* editor = nullptr;
    QQuickItem* detail = nullptr;

private:
    ProgramRun& m_run;
    QQuickWindow* w;
    std::unique_ptr<QQmlComponent> dialog;
};

const int kEditedPad = 2;

// Offline, the sound edit window of pad 3: an AIFF file and a file no decoder reads are each
// refused with the formats alert and leave the pad alone; a generated MP3 is imported, its
// start trimmed and sent: the pad's picture is drawn anew and the pad's file holds the range.
int phaseSoundEditOffline(const QString& folder) {
    ProgramRun run;
    if (!run.waitForMainView())
        return fail("main view");
    SoundPadIO::SoundDataList store(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
                                    QStringLiteral("/soundpad"));
    const std::unique_ptr<SoundPadIO::SoundData> old = oldPadSound();
    if (!store.apply(kEditedPad, old.get()))
        return fail("the pad's old sound");
    const QString mp3 = folder + QStringLiteral("/sine.mp3");
    const QString aiff = folder + QStringLiteral("/sine.aiff");
    const QString broken = folder + QStringLiteral("/broken.mp3");
    QFile junk(broken);
    if (!writeSine(mp3, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 8) || !writeSine(aiff, SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 2) ||
        !junk.open(QIODevice::WriteOnly) || junk.write(QByteArray(4000, '\x5a')) != 4000)
        return fail("sound files written");
    junk.close();

    SoundEdit edit(run);
    if (const char* step = edit.open(kEditedPad))
        return fail(step);
    for (const QString& refused : {aiff, broken}) {
        edit.importFile(refused);
        if (!alertSays(run.window, edit.window, QStringLiteral("This audio file format cannot be loaded."),
                       QStringLiteral("The supported audio formats are Wav/MP3/FLAC.")))
            return fail(qPrintable(QStringLiteral("refused with the formats alert: ") + refused));
        if (storedPcm(store, kEditedPad) != old->pcm()->data() || !edit.loaded() || edit.window->property("edited").toBool())
            return fail("a refused file changes nothing");
    }

    edit.importFile(mp3);
    if (!SoundEdit::waitLong([&] { return edit.window->property("edited").toBool() && edit.loaded(); }))
        return fail("the MP3 is imported");
    // Eight seconds of sound (and the encoder's padding), of which the range takes five.
    const double duration = edit.editor->property("duration").toDouble();
    if (duration < 7.9e6 || duration > 8.3e6 || edit.end() - edit.start() != 5e6)
        return fail(qPrintable(QStringLiteral("an eight-second sound with a five-second range: %1 µs").arg(duration)));
    if (!edit.trim())
        return fail("the start handle dragged");
    // The main view draws the sine's bars inside the range: columns with light pixels between
    // the handles, the centre cursor left out.
    QQuickItem* trimView = find(edit.editor, QStringLiteral("trimView"));
    QQuickItem* startHandle = find(trimView, QStringLiteral("startHandle"));
    QQuickItem* endHandle = find(trimView, QStringLiteral("endHandle"));
    auto barColumns = [&] {
        const QImage shot = run.window->grabWindow();
        const QPoint from = at(startHandle, 1, 0.25), to = at(endHandle, 0, 0.75);
        const int cursor = at(trimView, 0.5, 0).x();
        int columns = 0;
        for (int x = from.x() + 2; x < to.x() - 2; ++x) {
            if (std::abs(x - cursor) <= 3)
                continue;
            for (int y = from.y(); y < to.y(); ++y)
                if (qGray(shot.pixel(x, y)) > 180) {
                    ++columns;
                    break;
                }
        }
        return columns;
    };
    if (!SoundEdit::waitLong([&] { return barColumns() >= 20; }))
        return fail(qPrintable(QStringLiteral("the range shows the sound's bars (%1 columns)").arg(barColumns())));
    grabPage(run, "program_sound_edit_window.png");
    const qint64 frames = edit.trimFrames();
    QObject* peaksBefore = edit.thumbnailPeaks();
    if (!edit.send([] {}) || !SoundEdit::waitLong([&] { return !edit.window->property("visible").toBool(); }))
        return fail("the window sends and closes");
    if (!SoundEdit::waitLong([&] { return edit.thumbnailPeaks() && edit.thumbnailPeaks() != peaksBefore; }))
        return fail("the pad's picture is drawn anew");
    const QByteArray pcm = storedPcm(store, kEditedPad);
    std::printf("sound-%d.wav: %lld frames for a range of %lld, peak %d\n", kEditedPad, static_cast<long long>(pcm.size() / 2),
                static_cast<long long>(frames), peakOf(pcm));
    if (std::abs(pcm.size() / 2 - frames) > 1 || peakOf(pcm) < 8000)
        return fail("the pad's file holds the trimmed sine");
    bool asked = false;
    if (run.closeWithConfirmation(&asked) != 0)
        return fail("quit");
    return 0;
}

// With the simulated TK46 and its pads: a send that cannot write the pad's file (its lock path
// taken by a folder) holds the edit authority, says so, keeps the old sound, gives the authority
// back and leaves the window open; the next send stores the trimmed sound and the synchroniser
// uploads it to the mixer's pad. Then two pads play, for a picture.
int phaseSoundEditConnected(const QString& folder) {
    TK46Sim::SimTK46 mixer;
    TK46Sim::SimUsbModel model{mixer};
    TK46Sim::SimPadEngine pads;
    const std::unique_ptr<SoundPadIO::SoundData> old = oldPadSound();
    const QByteArray oldPcm = old->pcm()->data();
    pads.setPad(kEditedPad, TK46Sim::Bytes(oldPcm.begin(), oldPcm.end()));
    mixer.setSampleEngine(&pads);
    ProgramRun run;
    if (!run.waitForMainView())
        return fail("main view");
    SoundPadIO::SoundDataList store(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
                                    QStringLiteral("/soundpad"));
    if (!store.apply(kEditedPad, old.get()))
        return fail("the pad's old sound");
    const QString mp3 = folder + QStringLiteral("/sine.mp3");
    if (!writeSine(mp3, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 8))
        return fail("MP3 written");
    if (!transport_test::sim().load(PLUGIN::PlugInGetLibraryHandle(USBBULK::UsbBulkProxy::instance().getPlugIn())))
        return fail("stand-in driver's controls");
    const uint32_t handle = transport_test::attachDevice("tk46-screens-pads", TK46_USB_VENDOR_ID, TK46_USB_PRODUCT_ID, &model);
    if (handle == 0)
        return fail("attach");
    if (const char* step = run.answerOverwriteQuestion())
        return fail(step);
    TK46::AudioSampleSynchronizerAPI* api = TK46::AudioSampleSynchronizerAPI::getInstance();
    auto state = [&mixer] {
        uint32_t v = 0;
        mixer.param(TK46Sim::kSoundpadStateItem, 0, v);
        return v;
    };
    auto inSync = [&] {
        TK46::AudioSampleSynchronizer* s = api->synchronizer();
        if (!s || s->status() != TK46::Idle || state() != 1)
            return false;
        for (int pad = 0; pad < 6; ++pad)
            if (s->syncRequest(pad) != TK46::InSync)
                return false;
        return true;
    };
    if (!SoundEdit::waitLong(inSync))
        return fail("the pads are in sync and the mixer idle");

    SoundEdit edit(run);
    if (const char* step = edit.open(kEditedPad))
        return fail(step);
    edit.importFile(mp3);
    if (!SoundEdit::waitLong([&] { return edit.window->property("edited").toBool() && edit.loaded(); }) || !edit.trim())
        return fail("the MP3 imported and trimmed");

    const QString lockPath = store.filePath(kEditedPad) + QStringLiteral(".lock");
    if (!QDir().mkpath(lockPath))
        return fail("lock path taken");
    bool edited = false;
    auto watchEditing = [&] { edited = edited || state() == 12; };
    if (!edit.send(watchEditing) || !edited)
        return fail("the failing send holds the edit authority");
    if (!alertSays(run.window, edit.window, QStringLiteral("Error: failed to write.")))
        return fail("a failed write is reported");
    QDir(lockPath).removeRecursively();
    if (storedPcm(store, kEditedPad) != oldPcm || !SoundEdit::waitLong(inSync) || bytesOf(pads.pad(kEditedPad)) != oldPcm)
        return fail("the old sound stays and the authority is given back");
    if (!edit.window->property("visible").toBool())
        return fail("the window stays for another try");

    const qint64 frames = edit.trimFrames();
    const uint32_t uploadsBefore = pads.counts().uploads;
    edited = false;
    if (!edit.send(watchEditing) || !edited || !SoundEdit::waitLong([&] { return !edit.window->property("visible").toBool(); }))
        return fail("the second send holds the authority and closes the window");
    const QByteArray pcm = storedPcm(store, kEditedPad);
    if (std::abs(pcm.size() / 2 - frames) > 1 || peakOf(pcm) < 8000)
        return fail("the pad's file holds the trimmed sine");
    if (!SoundEdit::waitLong([&] { return inSync() && bytesOf(pads.pad(kEditedPad)) == pcm; }) ||
        pads.counts().uploads != uploadsBefore + 1)
        return fail("the synchroniser uploads the sound to the mixer's pad");

    // Pads 1 and 3 play, as the mixer reports it.
    mixer.setParam(TK46Sim::kSoundpadStateItem, 0, (0b000101 << 8) | 2);
    QQuickItem* selectArea = find(run.window->contentItem(), QStringLiteral("padSelectArea"));
    auto playing = [selectArea](int pad) {
        QQuickItem* mark = find(find(selectArea, QStringLiteral("pad%1").arg(pad)), QStringLiteral("padPlaying"));
        return mark && mark->isVisible();
    };
    if (!SoundEdit::waitLong([&] { return playing(0) && playing(2) && !playing(1); }))
        return fail("pads 1 and 3 shown playing");
    QTest::qWait(600);
    grabPage(run, "program_sound_pad_playing.png");
    mixer.setParam(TK46Sim::kSoundpadStateItem, 0, 1);
    if (!SoundEdit::waitLong([&] { return !playing(0) && !playing(2); }))
        return fail("the pads stop");

    bool asked = false;
    if (run.closeWithConfirmation(&asked) != 0)
        return fail("quit");
    transport_test::sim().detach(handle);
    return 0;
}

class ScreensEndToEnd : public ::testing::Test {
protected:
    QTemporaryDir home;
};

}  // namespace

// Offline: the CH1 pan and FX SEND moved through the window reach the virtual mixer, the
// close asks first, and the next start shows the same values.
TEST_F(ScreensEndToEnd, ChangesThroughTheWindowSurviveARestart) {
    ASSERT_TRUE(home.isValid());
    const Outcome first = runPhase(home.path(), {QStringLiteral("change")});
    ASSERT_EQ(first.code, 0);
    const QString pan = first.out.section(QLatin1String("pan="), 1).trimmed();
    ASSERT_FALSE(pan.isEmpty());
    EXPECT_EQ(runPhase(home.path(), {QStringLiteral("check"), pan}).code, 0);
}

// With the simulated TK46 plugged in, the same change made through the window reaches the
// simulator's own parameter image.
TEST_F(ScreensEndToEnd, AChangeThroughTheWindowReachesTheSimulatedMixer) {
    ASSERT_TRUE(home.isValid());
    EXPECT_EQ(runPhase(home.path(), {QStringLiteral("simulator")}).code, 0);
}

// The channel popup's graphs driven through the window and from the mixer's front panel.
TEST_F(ScreensEndToEnd, ChannelPopupGraphsMeetTheSimulatedMixer) {
    ASSERT_TRUE(home.isValid());
    EXPECT_EQ(runPhase(home.path(), {QStringLiteral("channelPopup")}).code, 0);
}

// The menu with the simulated TK46 plugged in: settings pages against the simulator's image.
TEST_F(ScreensEndToEnd, TheMenuSettingsReachTheSimulatedMixer) {
    ASSERT_TRUE(home.isValid());
    EXPECT_EQ(runPhase(home.path(), {QStringLiteral("menu")}).code, 0);
}

// The language chosen on the Language page is the language of the next start.
TEST_F(ScreensEndToEnd, TheChosenLanguageIsTheNextStartsLanguage) {
    ASSERT_TRUE(home.isValid());
    ASSERT_EQ(runPhase(home.path(), {QStringLiteral("language")}).code, 0);
    EXPECT_EQ(runPhase(home.path(), {QStringLiteral("language-check")}).code, 0);
}

// Stored work through the real road: a factory preset chosen in the FX1 tile, a scene saved
// and recalled, and a sound-pad file, with the simulated TK46 plugged in; the scene is still
// listed with its name, date and uuid after a restart.
TEST_F(ScreensEndToEnd, StoredWorkReachesTheSimulatedMixerAndSurvivesARestart) {
    ASSERT_TRUE(home.isValid());
    const Outcome first = runPhase(home.path(), {QStringLiteral("stored")});
    ASSERT_EQ(first.code, 0);
    const QString scenes = first.out.section(QLatin1String("scenes="), 1).section(QLatin1Char('\n'), 0, 0);
    const QString uuids = first.out.section(QLatin1String("uuids="), 1).section(QLatin1Char('\n'), 0, 0);
    EXPECT_TRUE(scenes.startsWith(QLatin1String("E2E scene@")));
    EXPECT_EQ(uuids.size(), 36);
    const Outcome second = runPhase(home.path(), {QStringLiteral("scenes")});
    ASSERT_EQ(second.code, 0);
    EXPECT_EQ(second.out.section(QLatin1String("scenes="), 1).section(QLatin1Char('\n'), 0, 0), scenes);
    EXPECT_EQ(second.out.section(QLatin1String("uuids="), 1).section(QLatin1Char('\n'), 0, 0), uuids);
}

// The mix popups opened through the window over the simulated TK46; a ducker drag reaches it.
TEST_F(ScreensEndToEnd, MixPopupsOpenOverTheSimulatedMixer) {
    ASSERT_TRUE(home.isValid());
    EXPECT_EQ(runPhase(home.path(), {QStringLiteral("mixPopups")}).code, 0);
}

// The launcher opens the window for a mixer on old firmware; START runs the whole update
// across the mixer's two restarts and the window reports the outcome once.
TEST_F(ScreensEndToEnd, FirmwareUpdateThroughTheWindow) {
    ASSERT_TRUE(home.isValid());
    EXPECT_EQ(runPhase(home.path(), {QStringLiteral("firmware")}, 240000).code, 0);
}

TEST_F(ScreensEndToEnd, FailedFirmwareUpdateIsRetriedToTheEnd) {
    ASSERT_TRUE(home.isValid());
    EXPECT_EQ(runPhase(home.path(), {QStringLiteral("firmwareRetry")}, 240000).code, 0);
}

TEST_F(ScreensEndToEnd, FirmwareUpdateThatNeverRanIsSaidSoAndOfferedAgain) {
    ASSERT_TRUE(home.isValid());
    EXPECT_EQ(runPhase(home.path(), {QStringLiteral("firmwareNotRun")}, 280000).code, 0);
}

// The plug pulled before the mixer left for update mode, in each step of its loader, and
// during "Rebooting...", then put back.
class FirmwareUnplugThroughTheWindow : public ScreensEndToEnd, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(FirmwareUnplugThroughTheWindow, EndsWithAWayOutOnTheFlashsOutcome) {
    ASSERT_TRUE(home.isValid());
    EXPECT_EQ(runPhase(home.path(), {QStringLiteral("firmwareUnplug"), QString::number(GetParam())}, 280000).code, 0);
}

// 2: metadata; 10: a packet; 20: an erase-and-program; 165: an area checksum; 3448: reboot.
INSTANTIATE_TEST_SUITE_P(Moments, FirmwareUnplugThroughTheWindow, ::testing::Values(1u, 2u, 10u, 20u, 165u, 3448u));

TEST_F(ScreensEndToEnd, FirmwareWindowWithoutMixerSaysSo) {
    ASSERT_TRUE(home.isValid());
    EXPECT_EQ(runPhase(home.path(), {QStringLiteral("firmwareNoDevice")}).code, 0);
}

// A mixer found before the main view loads, with simple mode stored, is left as it is.
TEST_F(ScreensEndToEnd, StartingInSimpleModeWithTheMixerPluggedInWritesNothing) {
    ASSERT_TRUE(home.isValid());
    QSettings stored(home.path() + QStringLiteral("/config/Ruvaka/TKController.conf"), QSettings::IniFormat);
    stored.setValue(QStringLiteral("soundSettingsMode"), QStringLiteral("simple"));
    stored.sync();
    EXPECT_EQ(runPhase(home.path(), {QStringLiteral("start-online-simple")}).code, 0);
}

// Switching to simple mode on the simulated TK46 asks first, only OK changes the mixer, and the
// answers' factory preset reaches it.
TEST_F(ScreensEndToEnd, SwitchingToSimpleModeOnTheMixerAsksFirst) {
    ASSERT_TRUE(home.isValid());
    EXPECT_EQ(runPhase(home.path(), {QStringLiteral("confirmed-switch")}).code, 0);
}

// The sound check records from the sound server's sine source and plays the recording back.
TEST_F(ScreensEndToEnd, SoundCheckRecordsAndPlaysBack) {
    ASSERT_TRUE(home.isValid());
    EXPECT_EQ(runPhase(home.path(), {QStringLiteral("soundCheck")}, 280000).code, 0);
}

// The console-files page through the window: save, rename, export, import; a foreign file is
// refused.
TEST_F(ScreensEndToEnd, ConsoleFilesPageKeepsAndExchangesScenes) {
    ASSERT_TRUE(home.isValid());
    EXPECT_EQ(runPhase(home.path(), {QStringLiteral("consoleFiles"), home.path()}, 240000).code, 0);
}

// The sound-pad files page through the window: save, export, import, load; a damaged pack is
// refused.
TEST_F(ScreensEndToEnd, SoundPadFilesPageKeepsAndExchangesPadSetUps) {
    ASSERT_TRUE(home.isValid());
    EXPECT_EQ(runPhase(home.path(), {QStringLiteral("soundPadFiles"), home.path()}, 240000).code, 0);
}

// The sound edit window offline: refused files leave the pad; an MP3 imported, trimmed and
// sent becomes the pad's sound.
TEST_F(ScreensEndToEnd, SoundEditWindowPutsATrimmedMp3OnAPad) {
    ASSERT_TRUE(home.isValid());
    EXPECT_EQ(runPhase(home.path(), {QStringLiteral("soundEdit"), home.path()}, 240000).code, 0);
}

// The same send over the simulated TK46 under the edit authority: a failed write keeps the old
// sound, the next send reaches the mixer's pad.
TEST_F(ScreensEndToEnd, SoundEditWindowSendsToTheSimulatedMixer) {
    ASSERT_TRUE(home.isValid());
    EXPECT_EQ(runPhase(home.path(), {QStringLiteral("soundEditConnected"), home.path()}, 280000).code, 0);
}

int main(int argc, char** argv) {
    gSelf = argv[0];
    if (argc >= 3 && std::strcmp(argv[1], "--phase") == 0) {
        const std::string phase = argv[2];
        if (phase == "change")
            return phaseChange();
        if (phase == "check" && argc >= 4)
            return phaseCheck(std::atoi(argv[3]));
        if (phase == "simulator")
            return phaseSimulator();
        if (phase == "start-online-simple")
            return phaseStartOnlineInSimple();
        if (phase == "confirmed-switch")
            return phaseConfirmedSwitch();
        if (phase == "stored")
            return phaseStoredWork();
        if (phase == "scenes")
            return phaseStoredScenes();
        if (phase == "menu")
            return phaseMenu();
        if (phase == "language" || phase == "language-check")
            return phaseLanguage(phase == "language-check");
        if (phase == "channelPopup")
            return phaseChannelPopup();
        if (phase == "mixPopups")
            return phaseMixPopups();
        if (phase == "firmware")
            return phaseFirmware();
        if (phase == "firmwareRetry")
            return phaseFirmwareRetry();
        if (phase == "firmwareNoDevice")
            return phaseFirmwareNoDevice();
        if (phase == "firmwareNotRun")
            return phaseFirmwareNotRun();
        if (phase == "firmwareUnplug" && argc >= 4)
            return phaseFirmwareUnplug(static_cast<uint32_t>(std::atoi(argv[3])));
        if (phase == "soundCheck")
            return phaseSoundCheck();
        if (phase == "consoleFiles" && argc >= 4)
            return phaseConsoleFilesPage(QString::fromLocal8Bit(argv[3]));
        if (phase == "soundPadFiles" && argc >= 4)
            return phaseSoundPadFilesPage(QString::fromLocal8Bit(argv[3]));
        if (phase == "soundEdit" && argc >= 4)
            return phaseSoundEditOffline(QString::fromLocal8Bit(argv[3]));
        if (phase == "soundEditConnected" && argc >= 4)
            return phaseSoundEditConnected(QString::fromLocal8Bit(argv[3]));
        return 2;
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
