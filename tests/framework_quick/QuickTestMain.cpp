#include <gtest/gtest.h>

#include <QGuiApplication>

#include "framework/quicktoolkit/QuickToolkit.h"

// The toolkit's types need a GUI application (screens, windows, the scene graph) and its
// module registered once per process.
int main(int argc, char** argv) {
    // Test discovery runs the program without the test environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QuickToolkit::registerTypesInQml();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
