/*
 * Reads the renderer string of the platform's OpenGL through a short-lived context and switches Qt
 * Quick to software drawing when it names a CPU rasteriser. apply() passes the probe to
 * wantSoftware() as a callback, so a context is made only when the platform and the environment
 * leave the question open. It has to run before the first Qt Quick window starts its scene graph.
 */
#include "app/SceneGraphChoice.h"

#include "app/AppLog.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QSGRendererInterface>

namespace SceneGraphChoice {

bool isSoftwareRasteriser(const QByteArray& glRenderer) {
    // Lower case makes the match ignore case: "LLVMpipe (256 bits)" matches "llvmpipe". An empty
    // string, as from a failed probe, matches none and leaves Qt's default.
    const QByteArray r = glRenderer.toLower();
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
        if (r.contains(name))
            return true;
    return false;
}

QByteArray probeGlRenderer() {
    QOpenGLContext context;
    if (!context.create())
        return {};
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    if (!surface.isValid() || !context.makeCurrent(&surface))
        return {};
    const auto* renderer = reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER));
    // Copied while the context lives, since OpenGL owns the string.
    QByteArray result(renderer ? renderer : "");
    context.doneCurrent();
    return result;
}

void apply() {
    const bool userChose = qEnvironmentVariableIsSet("QT_QUICK_BACKEND") || qEnvironmentVariableIsSet("QSG_RHI_BACKEND");
    QByteArray seen;
    const bool software = wantSoftware(QGuiApplication::platformName(), userChose, [&seen] {
        seen = probeGlRenderer();
        return seen;
    });
    if (!software)
        return;
    qCInfo(tkApp, "OpenGL draws on the CPU here (%s): the software scene graph draws the window", seen.constData());
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

}  // namespace SceneGraphChoice
