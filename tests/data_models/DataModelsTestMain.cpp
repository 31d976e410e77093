#include <gtest/gtest.h>

#include <QGuiApplication>

#include "platform/fs/SafeSave.h"

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // The write-failure tests lower the file-size limit: a save must fail, not the process.
    SafeSave::ignoreFileSizeSignal();
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
