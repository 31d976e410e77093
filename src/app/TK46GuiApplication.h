#pragma once
#include <QGuiApplication>

// The program's GUI application. It adds no behaviour; it exists so that event handling has
// one place of its own should the program ever need it.
class TK46GuiApplication : public QGuiApplication {
    Q_OBJECT
public:
    TK46GuiApplication(int& argc, char** argv);
    ~TK46GuiApplication() override;

protected:
    bool event(QEvent* e) override;
};
