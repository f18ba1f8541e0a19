/*
 * Tests RunLoop, mostly with the manual clock from makeManual, where time moves only through
 * advance and runUntilIdle runs queued tasks and waits for background work. Posted tasks and
 * worker completions never run inside the call that queues them. Timers fire by due time, with
 * ties broken in creation order, and a repeating timer fires until it is cancelled. The last test
 * drives a real SystemClock loop through run and ends it with stop.
 */
#include "foundation/RunLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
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
    // Scheduled out of order on purpose: firing must follow due time, not the order of the
    // schedule calls.
    loop->schedule(2.0, [&] { order.push_back(2); });
    loop->schedule(1.0, [&] { order.push_back(1); });
    // runUntilIdle leaves the manual clock at 0, so neither timer is due yet.
    loop->runUntilIdle();
    EXPECT_TRUE(order.empty());
    // The clock goes from 0 to 1.5. That passes the 1.0 timer but not the 2.0 one. The next
    // advance reaches 2.5, which fires the 2.0 timer.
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
    // The lambda runs on a worker. Its int result reaches the completion, which the checks show
    // runs on the loop's main thread.
    loop->runInBackground<int>([] { return 42; },
                               [&](int value) {
                                   completed = value == 42;
                                   completedOnMain = loop->isMainThread();
                               });
    // The worker may already be done, but its completion waits for the loop to run.
    EXPECT_FALSE(completed);
    loop->runUntilIdle();
    EXPECT_TRUE(completed);
    EXPECT_TRUE(completedOnMain);
}

TEST(RunLoop, CancelledTimerNeverFires) {
    auto loop = RunLoop::makeManual();
    bool fired = false;
    // schedule returns an id, which cancel uses before the timer is due.
    auto id = loop->schedule(1.0, [&] { fired = true; });
    loop->cancel(id);
    loop->advance(5);
    EXPECT_FALSE(fired);
}

TEST(RunLoop, CompletionOfInstantWorkStillWaitsForTheLoop) {
    auto loop = RunLoop::makeManual();
    std::vector<std::string> order;
    loop->runInBackground([] {}, [&] { order.push_back("completion"); });
    // However soon the worker finishes, its completion is a posted task: it cannot run before the
    // caller's own next statement, nor before tasks posted earlier.
    loop->post([&] { order.push_back("earlier task"); });
    order.push_back("caller goes on");
    loop->runUntilIdle();
    // Only the first entry is asserted; the test does not fix the order of the other two entries.
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0], "caller goes on");
}

TEST(RunLoop, RunUntilIdleWaitsForWorkInFlight) {
    auto loop = RunLoop::makeManual();
    // Atomic because the worker thread, the releaser thread and the test thread all touch these
    // flags.
    std::atomic<bool> started = false;
    std::atomic<bool> release = false;
    int completions = 0;
    loop->runInBackground(
        [&] {
            started = true;
            // The worker spins until released, so it is still in flight when runUntilIdle begins.
            while (!release)
                std::this_thread::yield();
        },
        [&] {
            ++completions;
            // A completion may start more work; idle means that is done too.
            loop->runInBackground<int>([] { return 2; }, [&](int) { ++completions; });
        });
    // Waits until the worker has started, so runUntilIdle really has work in flight to wait on.
    while (!started)
        std::this_thread::yield();
    // Releases the worker after 20 ms from a third thread, because the test thread is blocked
    // inside runUntilIdle.
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        release = true;
    });
    loop->runUntilIdle();
    releaser.join();
    // Two completions: the first worker's, and the one from the work that completion started.
    EXPECT_EQ(completions, 2);
    EXPECT_DOUBLE_EQ(loop->now(), 0); // waiting for work never moves the manual clock
}

TEST(RunLoop, RepeatingTimerFiresOncePerIntervalUntilCancelled) {
    auto loop = RunLoop::makeManual();
    std::vector<double> times;
    RunLoop::TimerId id = 0;
    // The callback captures id by reference, so it reads the id assigned here when it later fires.
    id = loop->schedule(
        1.0,
        [&] {
            times.push_back(loop->now());
            if (times.size() == 3)
                loop->cancel(id);
        },
        1.0);
    // Advancing 10 could fire the timer at 1 through 10. The cancel on the third call leaves 1, 2
    // and 3. Each recorded now() is that firing's due time, not 10.
    loop->advance(10);
    EXPECT_EQ(times, (std::vector<double>{1.0, 2.0, 3.0}));
    // A timer cancelled from inside its own callback is no longer known to the loop.
    EXPECT_FALSE(loop->hasTimer(id));
}

TEST(RunLoop, TimersAtTheSameMomentRunInTheOrderTheyWereMade) {
    auto loop = RunLoop::makeManual();
    std::vector<int> order;
    for (int i = 0; i < 5; ++i)
        loop->schedule(1.0, [&order, i] { order.push_back(i); });
    loop->advance(1.0);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(RunLoop, ManualClockNeverGoesBack) {
    // The clock starts at 5, so the timer is due at 6. advance(-3) leaves the clock at 5, and
    // advance(1) then reaches 6 and fires it.
    auto loop = RunLoop::makeManual(5);
    bool fired = false;
    loop->schedule(1.0, [&] { fired = true; });
    loop->advance(-3);
    EXPECT_DOUBLE_EQ(loop->now(), 5);
    EXPECT_FALSE(fired);
    loop->advance(1);
    EXPECT_TRUE(fired);
}

TEST(RunLoop, StopEndsTheProgramsLoop) {
    // A real clock, so run waits in real time instead of on advance.
    RunLoop loop(std::make_unique<foundation::SystemClock>(), 1);
    int ticks = 0;
    // This repeating 1 ms timer never cancels itself, so timers are still pending when the
    // completion calls stop, and run must return anyway.
    loop.schedule(
        0.001, [&] { ++ticks; }, 0.001);
    loop.runInBackground([] {}, [&] { loop.stop(); });
    loop.run();
    EXPECT_FALSE(loop.isRunning());
}
