/*
 * Runs the event loop while the application object lives and returns the loop's exit code.
 */
#include "app/TK46ControllerApplication.h"

#include <QGuiApplication>

int main(int argc, char* argv[]) {
    TK46ControllerApplication application(argc, argv);
    return QGuiApplication::exec();
}
