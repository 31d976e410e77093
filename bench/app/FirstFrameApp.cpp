// The application as main.cpp starts it, with the first-frame probe attached to the frame that
// shows the main view (the first after the launch sequence ended). Also tells how much of the
// time the constructor (the whole native start-up and the document load) took.
#include "FirstFrameProbe.h"

#include "app/TK46ControllerApplication.h"

int main(int argc, char* argv[]) {
    const long long before = FirstFrameProbe::nowNs();
    TK46ControllerApplication application(argc, argv);
    std::fprintf(stderr, "app constructor_ms=%.1f\n", (FirstFrameProbe::nowNs() - before) / 1e6);
    FirstFrameProbe::arm("app", SIGNAL(launchSequenceFinished(QString)));
    return QGuiApplication::exec();
}
