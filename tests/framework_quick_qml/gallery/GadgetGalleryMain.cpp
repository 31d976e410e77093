#include <QGuiApplication>
#include <cstdio>

#include "framework/quickgadget/QuickGadget.h"
#include "framework/quicktoolkit/QuickToolkit.h"
#include "support/GalleryWindow.h"

// Shows the drawing items and grabs the window to a PNG file for a person to look at; it
// checks nothing.
//   quick_gadget_gallery <GadgetGallery.qml> <out.png>
int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s GadgetGallery.qml out.png\n", argv[0]);
        return 2;
    }
    QGuiApplication app(argc, argv);
    QuickToolkit::registerTypesInQml();
    QuickGadget::registerTypesInQml();
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQuickWindow* window = GalleryWindow::load(engine, argv[1]);
    if (!window)
        return 1;
    const QString out = QString::fromLocal8Bit(argv[2]);
    int result = 0;
    // Long enough for the indicators to be mid-animation.
    GalleryWindow::grabLater(window, 1200, out, result);
    app.exec();
    std::printf("gallery written to %s\n", qPrintable(out));
    return result;
}
