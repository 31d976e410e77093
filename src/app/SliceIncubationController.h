#pragma once
// Builds the screens loaded in the background in slices of a few tens of milliseconds, with
// the event loop run between slices, so that whatever animates meanwhile (the launch screen's
// spinner) keeps drawing. Qt Quick's own controller gives a build a third of a frame and then
// waits; where frames are drawn on the CPU most of that wait is idle, and the main view
// appears late.

#include <QObject>
#include <QQmlIncubationController>

class SliceIncubationController : public QObject, public QQmlIncubationController {
public:
    static constexpr int kSliceMs = 25;

    // The engine must be given another controller (or none) before this one goes; it does not
    // tell its controller that it is gone.
    explicit SliceIncubationController(QObject* parent = nullptr);

protected:
    void incubatingObjectCountChanged(int count) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void schedule();

    int m_timer = 0;
};
