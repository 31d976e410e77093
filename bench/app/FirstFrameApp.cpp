// The application as main.cpp starts it, with the first-frame probe attached.
#include "FirstFrameProbe.h"

#include "app/TK46ControllerApplication.h"

int main(int argc, char* argv[]) {
    TK46ControllerApplication application(argc, argv);
    FirstFrameProbe::arm("app");
    return QGuiApplication::exec();
}
