#include <gtest/gtest.h>

#include <QCoreApplication>

// The updater's API hands its signals to receivers on this thread.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
