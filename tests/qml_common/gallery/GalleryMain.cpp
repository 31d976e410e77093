#include <QGuiApplication>
#include <cstdio>

#include "CommonTestWorld.h"
#include "framework/interfaces/RQMeterID.h"
#include "framework/interfaces/RQParamID.h"
#include "support/GalleryWindow.h"

// Shows every shared control on the fake mixer and grabs the window to PNG files: the
// controls, then an open modal and an open drop-down list. Looked at by a person; it checks
// nothing.
//   qml_common_gallery <Gallery.qml> <out-prefix>
int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s Gallery.qml out-prefix\n", argv[0]);
        return 2;
    }
    QGuiApplication app(argc, argv);
    GalleryWindow::addApplicationFonts();
    CommonQuickTestSetup setup;
    setup.applicationAvailable();
    QQmlApplicationEngine engine;
    setup.qmlEngineAvailable(&engine);
    auto* world = engine.findChild<CommonTestWorld*>();
    world->setIndex(QStringLiteral("fake-device"), RQParamID::MIC1_MUTE_ONF, 1);
    world->setIndex(QStringLiteral("fake-device"), RQParamID::MIC1_P48V, 1);
    world->setIndex(QStringLiteral("fake-device"), RQParamID::MIC1_PAN, -4);
    world->setIndex(QStringLiteral("fake-device"), RQParamID::MIC1_INPUT_SELECT, 2);
    world->setIndex(QStringLiteral("fake-device"), RQParamID::MIC1_LEVEL, 70);
    const int levels[] = {-600, -300, -60, 8191, -150};
    for (int i = 0; i < 5; ++i)
        world->setMeter(QStringLiteral("fake-device"), RQMeterID::Input_Ch1 + i, levels[i]);

    QQuickWindow* window = GalleryWindow::load(engine, argv[1]);
    if (!window)
        return 1;
    const QString prefix = QString::fromLocal8Bit(argv[2]);
    int result = 0;
    GalleryWindow::grabLater(window, 1500, prefix + QStringLiteral(".png"), result, [&] {
        QMetaObject::invokeMethod(window, "openModal");
        GalleryWindow::grabLater(window, 800, prefix + QStringLiteral("_popups.png"), result);
    });
    app.exec();
    std::printf("gallery written to %s.png and %s_popups.png\n", qPrintable(prefix), qPrintable(prefix));
    return result;
}
