#include <QGuiApplication>
#include <cstdio>

#include "GraphTestWorld.h"
#include "support/GalleryWindow.h"
#include "framework/interfaces/RQParamID.h"

// Shows every graph over the fake mixer with fixed settings and grabs the window to a PNG
// file, for a person to look at; it checks nothing.
//   qml_graph_gallery <GraphGallery.qml> <out.png>
int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s GraphGallery.qml out.png\n", argv[0]);
        return 2;
    }
    QGuiApplication app(argc, argv);
    GalleryWindow::addApplicationFonts();
    GraphQuickTestSetup setup;
    setup.applicationAvailable();
    QQmlApplicationEngine engine;
    setup.qmlEngineAvailable(&engine);
    auto* world = engine.findChild<GraphTestWorld*>();
    // A channel with everything on: a low shelf, two bells, a high shelf, the HPF.
    for (int id : {RQParamID::MIC1_COMP_EQ_ONF, RQParamID::MIC1_EQ_ONF, RQParamID::MIC1_COMP_ONF,
                   RQParamID::MIC1_GATE_ONF})
        world->setIndex(id, 1);
    world->setText(RQParamID::MIC1_EQ_L_FILTER, QStringLiteral("Shelving"));
    world->setText(RQParamID::MIC1_EQ_H_FILTER, QStringLiteral("Shelving"));
    world->setIndex(RQParamID::MIC1_EQ_L_GAIN, 60);
    world->setIndex(RQParamID::MIC1_EQ_ML_GAIN, -80);
    world->setIndex(RQParamID::MIC1_EQ_ML_Q, 20);
    world->setIndex(RQParamID::MIC1_EQ_MH_FREQ, 1000);
    world->setIndex(RQParamID::MIC1_EQ_MH_GAIN, 120);
    world->setIndex(RQParamID::MIC1_EQ_H_GAIN, -50);
    world->setIndex(RQParamID::MIC1_COMP_KNEE, 0);

    QQuickWindow* window = GalleryWindow::load(engine, argv[1]);
    if (!window)
        return 1;
    const QString out = QString::fromLocal8Bit(argv[2]);
    int result = 0;
    GalleryWindow::grabLater(window, 1500, out, result);
    app.exec();
    std::printf("graphs written to %s\n", qPrintable(out));
    return result;
}
