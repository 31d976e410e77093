/*
 * Checks that a failed R_ASSERT ends the process with its message, file and line, and that a
 * passing one continues.
 */
#include "platform/RAssert.h"

#include <gtest/gtest.h>

TEST(RAssertDeathTest, StopsWithTextFileAndLine)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(R_ASSERT(1 + 1 == 3, "arithmetic is broken"),
                 "Assertion failed: arithmetic is broken\n\\[File\\] .*RAssertTest.cpp\n\\[Line\\] [0-9]+");
}

TEST(RAssertTest, PassingCheckDoesNothing)
{
    int evaluated = 0;
    // The increment shows that the condition is evaluated exactly once.
    R_ASSERT(++evaluated == 1, "evaluated once");
    EXPECT_EQ(evaluated, 1);
}
