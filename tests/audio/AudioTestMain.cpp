#include <gtest/gtest.h>

#include <QCoreApplication>

// The decoder hands its clips over through the event loop, and the QML cases need an engine.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
