/*
 * Starts real child programs and checks how script values become arguments. Arguments go to the
 * program as separate strings with no shell in between, so characters such as ";" and "$(" arrive
 * unchanged.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>

#include "framework/quicktoolkit/QuickProcess.h"

using QuickToolkit::QuickProcess;

TEST(QuickProcessTest, RunsARealChildAndReadsItsOutput) {
    QuickProcess process;
    QSignalSpy finished(&process, &QProcess::finished);
    // The text arrives as one argument: a shell sees it only as data.
    process.start("/bin/sh", {"-c", "echo \"$0\"", "hello; touch injected"});
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_EQ(process.readAllStandardOutput(), "hello; touch injected\n");
}

TEST(QuickProcessTest, ArgumentsAreStringsAndMissingProgramsFail) {
    QTemporaryDir dir;
    QuickProcess process;
    QSignalSpy finished(&process, &QProcess::finished);
    // The number and the boolean are turned into the strings "42" and "true" before the start.
    process.start("/bin/echo", {42, true, dir.path() + "/$(touch x)"});
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_EQ(process.readAllStandardOutput(), "42 true " + dir.path().toUtf8() + "/$(touch x)\n");

    QuickProcess missing;
    EXPECT_FALSE(missing.startDetached("/no/such/program", {}));
    QSignalSpy failed(&missing, &QProcess::errorOccurred);
    missing.start("/no/such/program", {"a"});
    // The error may be signalled inside start() itself. The count is checked first, since waiting
    // for a signal that has already come would time out.
    EXPECT_TRUE(failed.count() > 0 || failed.wait(10000));
    EXPECT_EQ(missing.error(), QProcess::FailedToStart);
}
