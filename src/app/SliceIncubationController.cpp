#include "app/SliceIncubationController.h"

#include <QTimerEvent>

SliceIncubationController::SliceIncubationController(QObject* parent) : QObject(parent) {}

void SliceIncubationController::incubatingObjectCountChanged(int count) {
    if (count > 0)
        schedule();
}

void SliceIncubationController::schedule() {
    // A zero timer fires once the events already queued, a frame's among them, have run.
    if (m_timer == 0)
        m_timer = startTimer(0);
}

void SliceIncubationController::timerEvent(QTimerEvent* event) {
    if (event->timerId() != m_timer) {
        QObject::timerEvent(event);
        return;
    }
    killTimer(m_timer);
    m_timer = 0;
    incubateFor(kSliceMs);
    if (incubatingObjectCount() > 0)
        schedule();
}
