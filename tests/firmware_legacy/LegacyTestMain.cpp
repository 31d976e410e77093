#include <gtest/gtest.h>

#include <QCoreApplication>

// The command manager's timers and events run on this thread.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
