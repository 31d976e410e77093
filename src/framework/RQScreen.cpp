/*
 * Tracks one window, derives its orientation and safe-area margins, and scales point sizes to the
 * screen. setWindow and later width changes lead to updateOrientation, which refreshes the margins
 * when the orientation flips. The margin getters ask the source afresh, while m_lastMargins
 * remembers what was last announced so that updateSafeAreaMargins can tell which sides moved.
 */
#include "framework/RQScreen.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QScreen>
#include <algorithm>

#include "framework/RQFramework.h"

RQScreen::RQScreen(QObject* parent) : QObject(parent) {}

RQScreen::~RQScreen() = default;

RQScreen* RQScreen::create(QQmlEngine* qmlEngine, QJSEngine*) {
    RQScreen* screen = RQFramework::screenFor(qmlEngine);
    // The engine is the parent; it must not also delete it as a JavaScript-owned singleton.
    QJSEngine::setObjectOwnership(screen, QJSEngine::CppOwnership);
    return screen;
}

QQuickWindow* RQScreen::window() const {
    return m_window.data();
}

void RQScreen::setWindow(QQuickWindow* window) {
    if (window == m_window.data())
        return;
    // Only the current window may move the orientation.
    QObject::disconnect(m_widthConnection);
    // Stored before updateOrientation, which reads m_window. A null window keeps the last
    // orientation.
    m_window = window;
    if (window) {
        updateOrientation();
        m_widthConnection = connect(window, &QWindow::widthChanged, window,
                                    [this] { updateOrientation(); }, Qt::DirectConnection);
    }
    emit windowChanged();
}

void RQScreen::updateOrientation() {
    if (!m_window)
        return;
    const QRect geometry = m_window->geometry();
    // A square window counts as Landscape: 600 by 600 is not narrower than it is high.
    const Orientation orientation = geometry.width() < geometry.height() ? Portrait : Landscape;
    if (orientation == m_orientation)
        return;
    m_orientation = orientation;
    // m_orientation is already new here, so margin handlers see it; orientationChanged comes last.
    updateSafeAreaMargins();
    emit orientationChanged();
}

QMargins RQScreen::safeAreaMargins() const {
    // handle() is null until the native window exists, and calling an empty source would throw.
    if (!m_window || !m_window->handle() || !m_marginsSource)
        return QMargins();
    return m_marginsSource(*m_window);
}

void RQScreen::setSafeAreaMarginsSource(MarginsSource source) {
    m_marginsSource = std::move(source);
}

void RQScreen::updateSafeAreaMargins() {
    const QMargins margins = safeAreaMargins();
    if (margins.top() != m_lastMargins.top()) {
        // Stored before the signal, so a nested call does not announce the same side again.
        m_lastMargins.setTop(margins.top());
        emit safeAreaTopMarginChanged();
    }
    if (margins.left() != m_lastMargins.left()) {
        m_lastMargins.setLeft(margins.left());
        emit safeAreaLeftMarginChanged();
    }
    if (margins.bottom() != m_lastMargins.bottom()) {
        m_lastMargins.setBottom(margins.bottom());
        emit safeAreaBottomMarginChanged();
    }
    if (margins.right() != m_lastMargins.right()) {
        m_lastMargins.setRight(margins.right());
        emit safeAreaRightMarginChanged();
    }
}

double RQScreen::optimizePointSize(double pointSize, int baseDpi) const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return optimizePointSize(pointSize, baseDpi, screen ? screen->logicalDotsPerInch() : 0.0);
}

double RQScreen::optimizePointSize(double pointSize, int baseDpi, double screenDpi) {
    // Without a usable screen resolution the size is left as asked, not scaled to nothing.
    if (!(screenDpi > 0.0))
        return std::max(1.0, pointSize);
    // For 12 pt at base 72 on a 96 dpi screen this is 72 / 96 * 12 = 9; 1 pt would give 0.75 and
    // is raised to 1.
    return std::max(1.0, baseDpi / screenDpi * pointSize);
}
