/*
 * Exercises the main dispatch queue and run loop under a TestDriver, which each test constructs
 * first and whose clock is what driver.now() and Date::now() read. Work posted with async,
 * asyncAfter or as a WorkItem runs only when the driver drains it through runPending, advance or
 * runUntil, or when RunLoop::main().run() is called. The tests fix the ordering rules: FIFO for
 * plain posts, deadline order for delays, FIFO among equal deadlines, and cancellation checked at
 * the moment an item would run.
 */
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "dispatch/Queue.h"
#include "dispatch/RunLoop.h"
#include "dispatch/TestDriver.h"
#include "dispatch/WorkItem.h"
#include "foundation/Date.h"

namespace {

using Log = std::vector<std::string>;

TEST(MainQueue, AsyncIsFifoAndNeverRunsInsideTheCaller) {
    dispatch::TestDriver driver;
    Log log;
    // The inner post made while "a" runs goes to the back of the queue, so it runs after "b",
    // which was already queued.
    dispatch::main().async([&] {
        log.push_back("a");
        dispatch::main().async([&] { log.push_back("posted by a"); });
        log.push_back("a done");
    });
    dispatch::main().async([&] { log.push_back("b"); });
    EXPECT_TRUE(log.empty()) << "async ran inside the caller on the main thread";

    // runPending drains everything runnable, including work posted during the drain, without
    // moving the clock.
    driver.runPending();
    EXPECT_EQ(log, (Log{"a", "a done", "b", "posted by a"}));
    EXPECT_TRUE(dispatch::isMainThread());
}

TEST(MainQueue, AsyncAfterRunsInDeadlineOrderAndFifoForEqualDeadlines) {
    dispatch::TestDriver driver;
    Log log;
    auto& main = dispatch::main();
    main.asyncAfter(0.3, [&] { log.push_back("0.3"); });
    main.asyncAfter(0.1, [&] { log.push_back("0.1 first"); });
    main.asyncAfter(0.2, [&] { log.push_back("0.2"); });
    main.asyncAfter(0.1, [&] { log.push_back("0.1 second"); });
    main.asyncAfter(0, [&] { log.push_back("zero delay"); });

    driver.runPending();
    EXPECT_EQ(log, (Log{"zero delay"})) << "nothing delayed may run before time moves";
    // At 0.15 only the two 0.1 deadlines are due, and they run in the order they were scheduled.
    driver.advance(0.15);
    EXPECT_EQ(log, (Log{"zero delay", "0.1 first", "0.1 second"}));
    driver.advance(1.0);
    EXPECT_EQ(log, (Log{"zero delay", "0.1 first", "0.1 second", "0.2", "0.3"}));
}

TEST(MainQueue, AdvanceStepsTheClockToEachDeadlineSoChainedDelaysRun) {
    dispatch::TestDriver driver;
    const double start = driver.now();
    std::vector<double> ranAt;
    dispatch::main().asyncAfter(0.5, [&] {
        ranAt.push_back(driver.now() - start);
        dispatch::main().asyncAfter(0.5, [&] {
            ranAt.push_back(driver.now() - start);
            dispatch::main().async([&] { ranAt.push_back(driver.now() - start); });
        });
    });

    // advance stops the clock at each deadline in turn. At 0.5 the first block runs and schedules
    // a new deadline at 1.0 inside the same call, and the async posted at 1.0 also runs before
    // advance returns, giving {0.5, 1.0, 1.0}.
    driver.advance(1.0);
    EXPECT_EQ(ranAt, (std::vector<double>{0.5, 1.0, 1.0}));
    EXPECT_EQ(driver.now(), start + 1.0);
    // The driver's clock is also the process clock, so Date::now agrees with driver.now.
    EXPECT_EQ(foundation::Date::now().timeIntervalSince1970(), start + 1.0);
}

TEST(MainQueue, ALateLoopRunsWorkInTheOrderItBecameRunnable) {
    dispatch::TestDriver driver;
    Log log;
    dispatch::main().async([&] { log.push_back("posted first"); });
    dispatch::main().asyncAfter(0.1, [&] { log.push_back("due at 0.1"); });
    // Moving the clock directly, without the driver, runs nothing; it only makes the 0.1 item
    // overdue.
    driver.clock().advance(1.0); // the loop was busy elsewhere for a second
    dispatch::main().async([&] { log.push_back("posted at 1.0"); });
    dispatch::main().asyncAfter(0.0001, [&] { log.push_back("due at 1.0001"); });

    // Items run by when each became runnable, at 0, 0.1 and then 1.0. The item due at 1.0001 stays
    // queued because runPending does not move the clock.
    driver.runPending();
    EXPECT_EQ(log, (Log{"posted first", "due at 0.1", "posted at 1.0"}));
}

TEST(MainQueue, WorkPostedFromAnotherThreadWakesAndRunsOnTheMainThread) {
    dispatch::TestDriver driver;
    bool ranOnMain = false;
    bool done = false;
    std::thread poster([&] {
        dispatch::main().async([&] {
            ranOnMain = dispatch::isMainThread();
            done = true;
        });
    });
    // runUntil keeps running main-thread work until the predicate holds or the 10.0 limit passes;
    // done is set and read only on the main thread.
    EXPECT_TRUE(driver.runUntil([&] { return done; }, 10.0));
    poster.join();
    EXPECT_TRUE(ranOnMain);
}

TEST(RunLoop, RunSleepsUntilWorkArrivesAndStopEndsIt) {
    // The product's path: the system clock and a blocking run().
    dispatch::TestDriver driver;
    // With the system clock in place the 0.02 delay is a real wait, so run() has to block until
    // the posted work arrives.
    foundation::Clock::install(std::make_shared<foundation::SystemClock>());
    Log log;
    std::thread poster([&] {
        dispatch::main().async([&] { log.push_back("from thread"); });
        dispatch::main().asyncAfter(0.02, [&] {
            log.push_back("delayed");
            dispatch::RunLoop::main().stop();
        });
    });
    // run() only returns because the delayed block calls stop.
    dispatch::RunLoop::main().run();
    poster.join();
    EXPECT_EQ(log, (Log{"from thread", "delayed"}));
}

TEST(RunLoop, StopEndsRunBeforeTheRestOfThePass) {
    dispatch::TestDriver driver;
    Log log;
    dispatch::main().async([&] {
        log.push_back("stopping");
        dispatch::RunLoop::main().stop();
    });
    dispatch::main().async([&] { log.push_back("left for later"); });
    // stop inside the first block ends run before the second queued block, which stays pending
    // until the next drain.
    dispatch::RunLoop::main().run();
    EXPECT_EQ(log, (Log{"stopping"}));
    driver.runPending();
    EXPECT_EQ(log, (Log{"stopping", "left for later"}));
}

TEST(WorkItem, ACancelledItemNeverRuns) {
    dispatch::TestDriver driver;
    int runs = 0;
    auto beforeSubmission = dispatch::WorkItem::create([&] { ++runs; });
    // Three cancellation paths follow: before submission, after scheduling but before the
    // deadline, and from another thread before the main thread drained the item.
    beforeSubmission->cancel();
    dispatch::main().async(beforeSubmission);

    auto whilePending = dispatch::WorkItem::create([&] { ++runs; });
    dispatch::main().asyncAfter(0.5, whilePending);
    auto fromAnotherThread = dispatch::WorkItem::create([&] { ++runs; });
    dispatch::main().async(fromAnotherThread);
    // The thread is joined before any drain, so the cancel is in place before the item could run.
    std::thread canceller([&] { fromAnotherThread->cancel(); });
    canceller.join();
    driver.advance(0.1);
    whilePending->cancel();
    driver.advance(1.0);

    EXPECT_EQ(runs, 0);
    // isCancelled still reports the cancel after the deadline has passed without the item running.
    EXPECT_TRUE(whilePending->isCancelled());

    auto kept = dispatch::WorkItem::create([&] { ++runs; });
    dispatch::main().asyncAfter(0.2, kept);
    driver.advance(0.2);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(kept->isCancelled());
}

TEST(WorkItem, AnItemCanBeCancelledByWorkThatRunsBeforeIt) {
    dispatch::TestDriver driver;
    bool ran = false;
    auto later = dispatch::WorkItem::create([&] { ran = true; });
    // Both are due at 0.5. The canceller was posted first, so FIFO at equal deadlines runs it
    // first and later finds itself cancelled when its turn comes.
    dispatch::main().asyncAfter(0.5, [&] { later->cancel(); });
    dispatch::main().asyncAfter(0.5, later);
    driver.advance(0.5);
    EXPECT_FALSE(ran);
}

TEST(TestDriver, DiscardsWhatAPreviousTestLeftBehind) {
    bool ran = false;
    {
        dispatch::TestDriver first;
        // The first driver goes out of scope with this one-second item pending; advancing the
        // second driver past that deadline must not run it.
        dispatch::main().asyncAfter(1.0, [&] { ran = true; });
    }
    dispatch::TestDriver second;
    second.advance(2.0);
    EXPECT_FALSE(ran);
}

TEST(WorkItemDeathTest, AnExceptionEscapingWorkIsFatal) {
    // The exception must end the process, with its message in the output that EXPECT_DEATH
    // matches.
    EXPECT_DEATH(
        {
            dispatch::TestDriver driver;
            dispatch::main().async([] { throw std::runtime_error("disk on fire"); });
            driver.runPending();
        },
        "disk on fire");
}

} // namespace
