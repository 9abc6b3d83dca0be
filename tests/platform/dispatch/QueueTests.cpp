/*
 * Tests the dispatch layer: serial queues, the concurrent global queue and dispatch groups. Each
 * test builds a `TestDriver`, then pumps the main queue with `runUntil`, which takes a predicate
 * and a limit, or with `runPending`, and moves the delayed-work clock with `advance`. The tests
 * check ordering, the threads that work runs on, delayed deadlines, the draining and dropping of
 * work when a queue is destroyed, releasing a queue from its own thread, concurrency, group
 * notification and waiting, and the fatal misuse of groups.
 */
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "dispatch/DispatchGroup.h"
#include "dispatch/Queue.h"
#include "dispatch/SerialQueue.h"
#include "dispatch/TestDriver.h"
#include "dispatch/WorkItem.h"

namespace {

TEST(SerialQueue, RunsInOrderOffTheMainThreadAndHandsResultsToTheMainQueue) {
    dispatch::TestDriver driver;
    auto queue = dispatch::SerialQueue::create("network-monitor-queue");
    EXPECT_EQ(queue->label(), "network-monitor-queue");
    std::vector<int> delivered; // touched on the main thread only
    std::atomic<bool> anyOnMain{false};
    for (int index = 0; index < 50; ++index) {
        queue->async([&, index] {
            // The flag is set if any block runs on the main thread or off this queue's own thread.
            anyOnMain = anyOnMain || dispatch::isMainThread() || !queue->isCurrent();
            // Results are appended only on the main queue, so `delivered` needs no lock. The test
            // expects them to arrive in the order they were queued.
            dispatch::main().async([&, index] { delivered.push_back(index); });
        });
    }
    ASSERT_TRUE(driver.runUntil([&] { return delivered.size() == 50; }, 10.0));
    EXPECT_FALSE(anyOnMain);
    for (int index = 0; index < 50; ++index) {
        EXPECT_EQ(delivered[static_cast<std::size_t>(index)], index);
    }
}

TEST(SerialQueue, DelayedWorkRunsOnceTheVirtualClockPassesItsDeadline) {
    dispatch::TestDriver driver;
    auto queue = dispatch::SerialQueue::create("delayed");
    std::atomic<int> ran{0};
    // The deadline is 5 clock seconds; advancing by 4 leaves it one second short.
    queue->asyncAfter(5.0, [&] { ++ran; });
    driver.advance(4.0);
    // Nothing else may run it: the clock is before its deadline. Give the thread a chance to misbehave.
    queue->async([&] { ran += 10; });
    ASSERT_TRUE(driver.runUntil([&] { return ran.load() == 10; }, 10.0));
    // The last second reaches the deadline, so the delayed block adds 1.
    driver.advance(1.0);
    EXPECT_TRUE(driver.runUntil([&] { return ran.load() == 11; }, 10.0));
}

TEST(SerialQueue, DestructionDrainsAsyncWorkAndDropsWhatIsDelayed) {
    dispatch::TestDriver driver;
    std::atomic<int> ran{0};
    {
        auto queue = dispatch::SerialQueue::create("draining");
        // The sleep keeps the ten increments pending when the queue is destroyed at the end of the
        // scope. The expected 10, not 110, shows destruction runs them and drops the delayed
        // block.
        queue->async([&] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); });
        for (int index = 0; index < 10; ++index) {
            queue->async([&] { ++ran; });
        }
        queue->asyncAfter(0.5, [&] { ran += 100; });
    }
    EXPECT_EQ(ran.load(), 10);
}

TEST(SerialQueue, ReleasingTheLastReferenceFromItsOwnThreadDoesNotDeadlock) {
    dispatch::TestDriver driver;
    std::atomic<bool> destroyed{false};
    std::atomic<bool> mainReleased{false};
    auto queue = dispatch::SerialQueue::create("self-destroying");
    // `holder` keeps the queue alive after `queue.reset()`. The first block waits for that reset,
    // so dropping `holder` releases the last reference on the queue's own thread.
    std::shared_ptr<dispatch::SerialQueue> holder = queue;
    queue->async([&] {
        while (!mainReleased) {
            std::this_thread::yield();
        }
        holder.reset(); // the last reference goes on the queue's own thread
    });
    // This block still runs after the last reference is gone. The flag shows the drain finished
    // without deadlocking.
    queue->async([&] { destroyed = true; }); // drained after the queue is gone
    queue.reset();
    mainReleased = true;
    EXPECT_TRUE(driver.runUntil([&] { return destroyed.load(); }, 10.0));
}

TEST(GlobalQueue, RunsWorkConcurrently) {
    dispatch::TestDriver driver;
    // Two tasks that each wait for the other can only finish if they run at the same time.
    std::mutex mutex;
    std::condition_variable changed;
    int arrived = 0;
    std::atomic<int> finished{0};
    for (int task = 0; task < 2; ++task) {
        dispatch::global().async([&] {
            bool paired = false;
            {
                std::unique_lock lock(mutex);
                ++arrived;
                changed.notify_all();
                // Each task waits up to 10 seconds for the other; `paired` is true only if both
                // arrived.
                paired = changed.wait_for(lock, std::chrono::seconds(10), [&] { return arrived == 2; });
            }
            // The last touch of the test's state, so the test may end as soon as it sees it.
            if (paired) {
                ++finished;
            }
        });
    }
    EXPECT_TRUE(driver.runUntil([&] { return finished.load() == 2; }, 20.0));
}

TEST(DispatchGroup, NotifiesTheMainQueueOnceAllBackgroundWorkLeft) {
    dispatch::TestDriver driver;
    auto group = dispatch::DispatchGroup::create();
    std::atomic<int> done{0};
    int notified = 0;
    int doneWhenNotified = -1;
    constexpr int tasks = 8;
    for (int task = 0; task < tasks; ++task) {
        // Entering before each task is queued means the group cannot empty before every task
        // exists, and the notify registered after the loop waits for all eight.
        group->enter();
        dispatch::global().async([&, group] {
            ++done;
            group->leave();
        });
    }
    group->notify(dispatch::main(), [&] {
        ++notified;
        doneWhenNotified = done.load();
    });
    ASSERT_TRUE(driver.runUntil([&] { return notified == 1; }, 10.0));
    EXPECT_EQ(doneWhenNotified, tasks);
    // Extra pumping shows the notification runs only once.
    driver.runPending();
    EXPECT_EQ(notified, 1);
}

TEST(DispatchGroup, NotifyOnAnEmptyGroupIsScheduledAtOnceButNotRunInline) {
    dispatch::TestDriver driver;
    auto group = dispatch::DispatchGroup::create();
    bool notified = false;
    // Notify on an empty group is queued on the main queue, not run inline; `runPending` then runs
    // it.
    group->notify(dispatch::main(), [&] { notified = true; });
    EXPECT_FALSE(notified);
    driver.runPending();
    EXPECT_TRUE(notified);
}

TEST(DispatchGroup, WaitOnABackgroundThreadReturnsWhenEmptyOrTimesOut) {
    dispatch::TestDriver driver;
    auto group = dispatch::DispatchGroup::create();
    group->enter();
    std::atomic<int> outcome{0};
    auto queue = dispatch::SerialQueue::create("waiter");
    queue->async([&] {
        // With the count at 1, the short wait times out and returns false. After `leave` the group
        // is empty, so the second wait returns true and `outcome` is 1.
        const bool early = group->wait(0.01);
        group->leave();
        const bool after = group->wait(10.0);
        outcome = (!early && after) ? 1 : 2;
    });
    EXPECT_TRUE(driver.runUntil([&] { return outcome.load() != 0; }, 20.0));
    EXPECT_EQ(outcome.load(), 1);
}

TEST(DispatchGroupDeathTest, UnbalancedLeaveAndWaitOnTheMainThreadAreFatal) {
    // A `leave` without a matching `enter`, and a `wait` on the main thread, both abort with the
    // quoted messages.
    EXPECT_DEATH(dispatch::DispatchGroup::create()->leave(), "more often than enter");
    EXPECT_DEATH(dispatch::DispatchGroup::create()->wait(1.0), "main thread");
}

} // namespace
