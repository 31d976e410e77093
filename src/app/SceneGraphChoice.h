#pragma once
// Which scene graph draws the window. Where the only OpenGL is a software rasteriser (a machine
// without a GPU driver, a virtual machine, a remote desktop), Qt Quick's OpenGL renderer
// repaints the whole window on the CPU for every frame, 20 a second while meters move; its
// software renderer repaints only the parts that changed. Qt's own QT_QUICK_BACKEND and
// QSG_RHI_BACKEND are the user's way to choose, and win.

#include <QByteArray>
#include <QString>

namespace SceneGraphChoice {

// Whether an OpenGL renderer string names a rasteriser that runs on the CPU.
bool isSoftwareRasteriser(const QByteArray& glRenderer);

// Whether the software scene graph should draw: only on a platform that shows windows, never
// against the user's own choice, and only when the OpenGL there draws on the CPU.
// glRenderer is asked only when the rest leaves the question open.
template <typename Probe>
bool wantSoftware(const QString& platform, bool userChose, Probe glRenderer) {
    if (userChose || platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return false;
    return isSoftwareRasteriser(glRenderer());
}

// The renderer string of the OpenGL the platform offers; empty when there is none.
QByteArray probeGlRenderer();

// Applies the choice for the windows still to come; needs the GUI application.
void apply();

}  // namespace SceneGraphChoice
