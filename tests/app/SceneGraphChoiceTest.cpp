#include "app/SceneGraphChoice.h"

#include <gtest/gtest.h>

// The software scene graph is chosen only where it pays and nobody chose otherwise; the
// OpenGL probe, which costs a context, runs only when the answer depends on it.
TEST(SceneGraphChoiceTest, SoftwareOnlyOnAShownPlatformWithACpuRasteriserAndNoChoiceOfTheUser) {
    struct Case {
        const char* platform;
        bool userChose;
        const char* renderer;
        bool software;
        bool probed;
    };
    const Case cases[] = {
        {"xcb", false, "llvmpipe (LLVM 15.0.6, 256 bits)", true, true},
        {"wayland", false, "softpipe", true, true},
        {"xcb", false, "Software Rasterizer", true, true},
        {"xcb", false, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false, true},
        {"xcb", false, "", false, true},
        {"xcb", true, "llvmpipe (LLVM 15.0.6, 256 bits)", false, false},
        {"offscreen", false, "llvmpipe (LLVM 15.0.6, 256 bits)", false, false},
        {"minimal", false, "llvmpipe (LLVM 15.0.6, 256 bits)", false, false},
    };
    for (const Case& c : cases) {
        bool probed = false;
        const bool software = SceneGraphChoice::wantSoftware(QString::fromLatin1(c.platform), c.userChose, [&] {
            probed = true;
            return QByteArray(c.renderer);
        });
        EXPECT_EQ(software, c.software) << c.platform << " " << c.renderer;
        EXPECT_EQ(probed, c.probed) << c.platform << " " << c.renderer;
    }
}
