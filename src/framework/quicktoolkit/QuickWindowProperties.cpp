/*
 * Follows one window at a time and passes its position and size signals on as geometryChanged.
 */
#include "framework/quicktoolkit/QuickWindowProperties.h"

namespace QuickToolkit {

void QuickWindowProperties::setTarget(QQuickWindow* target) {
    if (m_target == target)
        return;
    // Drops all connections from the old window, including the destroyed handler, so it cannot
    // report changes for the new one.
    if (m_target)
        m_target->disconnect(this);
    m_target = target;
    if (m_target) {
        connect(m_target, &QWindow::xChanged, this, &QuickWindowProperties::geometryChanged);
        connect(m_target, &QWindow::yChanged, this, &QuickWindowProperties::geometryChanged);
        connect(m_target, &QWindow::widthChanged, this, &QuickWindowProperties::geometryChanged);
        connect(m_target, &QWindow::heightChanged, this, &QuickWindowProperties::geometryChanged);
        // A window that goes away leaves no dangling target behind.
        connect(m_target, &QObject::destroyed, this, [this] {
            // The QPointer is already null when destroyed is emitted, so handlers read an empty
            // geometry.
            emit targetChanged();
            emit geometryChanged();
        });
    }
    emit targetChanged();
}

}  // namespace QuickToolkit
