// Expressions and converters keep no state: screens on the GUI thread and workers on their
// own threads use them at the same time, without locks.
#include "mixer/params/TK46Expressions.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(ExpressionThreads, ConcurrentConversionsAgreeWithASingleThread)
{
    const char* texts[] = {"-12.50dB", "1.06kHz", "-\xE2\x88\x9E", "L63", "Thru", "0.24s", "On", "4 : 1"};
    std::vector<std::string> expected;
    for (const Pexa::IParameterExpression* e : TK46::ALL_EXPRESSIONS) {
        for (const char* t : texts)
            expected.push_back(e->toText(e->fromText(t)));
    }

    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int n = 0; n < 4; ++n) {
        threads.emplace_back([&] {
            for (int round = 0; round < 5; ++round) {
                std::size_t k = 0;
                for (const Pexa::IParameterExpression* e : TK46::ALL_EXPRESSIONS) {
                    for (const char* t : texts) {
                        if (e->toText(e->fromText(t)) != expected[k++])
                            ++mismatches;
                    }
                }
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(mismatches.load(), 0);
}

}  // namespace
