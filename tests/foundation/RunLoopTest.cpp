#include "foundation/RunLoop.h"

#include <gtest/gtest.h>

#include <vector>

using foundation::RunLoop;

TEST(RunLoop, PostedTaskRunsLaterNeverInsideThePost) {
    auto loop = RunLoop::makeManual();
    bool ran = false;
    loop->post([&] { ran = true; });
    EXPECT_FALSE(ran);
    loop->runUntilIdle();
    EXPECT_TRUE(ran);
}

TEST(RunLoop, TimersFireInTimeOrderOnlyWhenTheClockPasses) {
    auto loop = RunLoop::makeManual();
    std::vector<int> order;
    loop->schedule(2.0, [&] { order.push_back(2); });
    loop->schedule(1.0, [&] { order.push_back(1); });
    loop->runUntilIdle();
    EXPECT_TRUE(order.empty());
    loop->advance(1.5);
    EXPECT_EQ(order, std::vector<int>({1}));
    EXPECT_DOUBLE_EQ(loop->now(), 1.5);
    loop->advance(1.0);
    EXPECT_EQ(order, std::vector<int>({1, 2}));
}

TEST(RunLoop, WorkerCompletionArrivesOnTheMainThreadAfterTheCall) {
    auto loop = RunLoop::makeManual();
    bool completed = false;
    bool completedOnMain = false;
    loop->runInBackground<int>([] { return 42; },
                               [&](int value) {
                                   completed = value == 42;
                                   completedOnMain = loop->isMainThread();
                               });
    EXPECT_FALSE(completed);
    loop->runUntilIdle();
    EXPECT_TRUE(completed);
    EXPECT_TRUE(completedOnMain);
}

TEST(RunLoop, CancelledTimerNeverFires) {
    auto loop = RunLoop::makeManual();
    bool fired = false;
    auto id = loop->schedule(1.0, [&] { fired = true; });
    loop->cancel(id);
    loop->advance(5);
    EXPECT_FALSE(fired);
}
