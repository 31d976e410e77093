/*
 * Forwards construction and events to QGuiApplication, which keeps the argc reference, so argc
 * must outlive it.
 */
#include "app/TK46GuiApplication.h"

TK46GuiApplication::TK46GuiApplication(int& argc, char** argv) : QGuiApplication(argc, argv) {}

TK46GuiApplication::~TK46GuiApplication() = default;

bool TK46GuiApplication::event(QEvent* e) {
    return QGuiApplication::event(e);
}
