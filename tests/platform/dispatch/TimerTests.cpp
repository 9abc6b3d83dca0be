/*
 * Covers Timer and DisplayLink, which register with the main run loop and fire as the TestDriver
 * advances the clock. A repeating timer keeps a grid of deadlines anchored at its first one and
 * skips deadlines it missed. The run loop holds each scheduled timer or added link until it is
 * invalidated, so the caller's pointer is not what keeps it firing. A display link ticks on a 1/60
 * s grid that starts where it was added, and the last test requires timers, links, run and the
 * driver itself to abort off the main thread.
 */
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "dispatch/DisplayLink.h"
#include "dispatch/Queue.h"
#include "dispatch/RunLoop.h"
#include "dispatch/TestDriver.h"
#include "dispatch/Timer.h"

namespace {

TEST(Timer, RepeatsFromItsPreviousDeadlineNotFromWhenItRan) {
    dispatch::TestDriver driver;
    const double start = driver.now();
    std::vector<double> fired;
    auto timer = dispatch::Timer::scheduledTimer(0.25, true, [&](dispatch::Timer&) {
        fired.push_back(driver.now() - start);
        if (fired.size() == 1) {
            // After the first block the clock is at 0.35, yet the next deadline stays 0.5, not
            // 0.6, because it is computed from the 0.25 deadline.
            driver.clock().advance(0.1); // a slow block must not push the later deadlines
        }
    });

    driver.advance(1.0);
    EXPECT_EQ(fired, (std::vector<double>{0.25, 0.5, 0.75, 1.0}));
    EXPECT_TRUE(timer->isValid());
    // After invalidate the timer does not fire again, even with the loop advanced another second.
    timer->invalidate();
    driver.advance(1.0);
    EXPECT_EQ(fired.size(), 4u);
}

TEST(Timer, DeadlinesMissedEntirelyAreSkippedNotDeliveredInABurst) {
    dispatch::TestDriver driver;
    const double start = driver.now();
    std::vector<double> fired;
    auto timer = dispatch::Timer::scheduledTimer(
        0.25, true, [&](dispatch::Timer&) { fired.push_back(driver.now() - start); });
    driver.clock().advance(1.1); // the clock jumps past four deadlines while the loop is busy
    // At 1.1 the deadlines 0.25, 0.5, 0.75 and 1.0 have all passed, yet the block runs once, and
    // the next deadline is the first grid point after now.
    driver.runPending();
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_NEAR(fired.front(), 1.1, 1e-6);
    EXPECT_EQ(timer->fireDate(), start + 1.25) << "the next deadline stays on the original grid";
    timer->invalidate();
}

TEST(Timer, TheRunLoopKeepsAScheduledTimerUntilItIsInvalidated) {
    dispatch::TestDriver driver;
    int fired = 0;
    std::weak_ptr<dispatch::Timer> weak =
        dispatch::Timer::scheduledTimer(0.1, true, [&](dispatch::Timer& timer) {
            if (++fired == 3) {
                timer.invalidate();
            }
        });
    // By 0.25 the timer has fired at 0.1 and 0.2; the third firing, at 0.3, invalidates it.
    driver.advance(0.25);
    EXPECT_EQ(fired, 2);
    EXPECT_FALSE(weak.expired()) << "dropping the pointer must not stop the timer";
    driver.advance(1.0);
    EXPECT_EQ(fired, 3) << "invalidate inside the block stops it";
    EXPECT_TRUE(weak.expired()) << "an invalidated timer is released by the run loop";
}

TEST(Timer, ANonRepeatingTimerFiresOnceAndInvalidatesItself) {
    dispatch::TestDriver driver;
    int fired = 0;
    bool validInsideBlock = false;
    auto timer = dispatch::Timer::scheduledTimer(0.5, false, [&](dispatch::Timer& self) {
        ++fired;
        // A non-repeating timer is still valid while its block runs and becomes invalid only
        // afterwards.
        validInsideBlock = self.isValid();
    });
    driver.advance(0.49);
    EXPECT_EQ(fired, 0);
    driver.advance(5.0);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(validInsideBlock);
    EXPECT_FALSE(timer->isValid());
}

TEST(Timer, ATimerInvalidatedBeforeItsDeadlineNeverFires) {
    dispatch::TestDriver driver;
    int fired = 0;
    auto timer = dispatch::Timer::scheduledTimer(0.5, true, [&](dispatch::Timer&) { ++fired; });
    // The timer was scheduled first for the same deadline, so if the earlier invalidate did
    // nothing the timer would fire before this block. The block also calls invalidate a second
    // time on an already invalid timer.
    dispatch::main().asyncAfter(0.5, [&] { timer->invalidate(); }); // same deadline, scheduled later
    driver.advance(0.4);
    timer->invalidate();
    driver.advance(2.0);
    EXPECT_EQ(fired, 0);
}

TEST(DisplayLink, TicksSixtyTimesASecondOnExactFrameTimes) {
    dispatch::TestDriver driver;
    driver.advance(0.005); // the grid starts where the link was added, not on a whole second
    const double added = driver.now();
    std::vector<double> timestamps;
    auto link = dispatch::DisplayLink::create([&](double timestamp) { timestamps.push_back(timestamp); });
    // add registers the link with the run loop; the first tick comes one frame after this moment.
    link->add();

    driver.advance(1.0);
    ASSERT_EQ(timestamps.size(), 60u);
    for (std::size_t frame = 0; frame < timestamps.size(); ++frame) {
        // Frame n carries added + (n + 1)/60, so the 60th timestamp lands exactly on added + 1.0.
        EXPECT_DOUBLE_EQ(timestamps[frame], added + static_cast<double>(frame + 1) / 60.0) << frame;
    }
    EXPECT_EQ(timestamps.back(), added + 1.0);
    EXPECT_EQ(link->timestamp(), timestamps.back());
}

TEST(DisplayLink, PauseStopsTicksAndResumeKeepsTheFrameGrid) {
    dispatch::TestDriver driver;
    const double added = driver.now();
    std::vector<double> timestamps;
    auto link = dispatch::DisplayLink::create([&](double timestamp) { timestamps.push_back(timestamp); });
    link->add();
    // 0.1 s covers the frames at 1/60 through 6/60, the last landing exactly on 0.1.
    driver.advance(0.1);
    EXPECT_EQ(timestamps.size(), 6u);

    link->setPaused(true);
    // While paused the clock reaches 0.605, past frame 36 at 0.6, and that frame is dropped rather
    // than delivered later.
    driver.advance(0.505);
    EXPECT_EQ(timestamps.size(), 6u);
    link->setPaused(false);
    // Resuming keeps the original grid: advancing to 0.625 passes only frame 37 at about 0.6167,
    // so exactly one tick arrives.
    driver.advance(0.02);
    ASSERT_EQ(timestamps.size(), 7u);
    EXPECT_DOUBLE_EQ(timestamps.back(), added + 37.0 / 60.0);

    link->invalidate();
    driver.advance(1.0);
    EXPECT_EQ(timestamps.size(), 7u);
}

TEST(DisplayLink, InvalidateInsideTheCallbackEndsTicksAndReleasesTheLink) {
    dispatch::TestDriver driver;
    int ticks = 0;
    std::weak_ptr<dispatch::DisplayLink> weak;
    auto link = dispatch::DisplayLink::create([&](double) {
        if (++ticks == 3) {
            weak.lock()->invalidate();
        }
    });
    weak = link;
    link->add();
    // Dropping the last outside reference leaves the run loop as owner, so weak.lock() inside the
    // callback still yields the link.
    link.reset();
    driver.advance(1.0);
    EXPECT_EQ(ticks, 3);
    // Invalidation also makes the run loop release the link, so nothing owns it afterwards.
    EXPECT_TRUE(weak.expired());
}

void onBackgroundThread(const std::function<void()>& body) {
    // Runs body on a new thread and waits for it, so each death case happens off the main thread.
    std::thread thread(body);
    thread.join();
}

TEST(MainThreadDeathTest, MainThreadOnlyOperationsAreFatalOnOtherThreads) {
    struct Case {
        const char* name;
        std::function<void()> body;
    };
    const Case cases[] = {
        {"timer", [] { dispatch::Timer::scheduledTimer(1, false, [](dispatch::Timer&) {}); }},
        {"display link", [] { dispatch::DisplayLink::create([](double) {}); }},
        {"run", [] { dispatch::RunLoop::main().run(); }},
        {"driver", [] { dispatch::TestDriver driver; }},
    };
    for (const auto& c : cases) {
        // Each operation must abort with a message containing "main thread"; the case name labels
        // any failure.
        EXPECT_DEATH(onBackgroundThread(c.body), "main thread") << c.name;
    }
}

} // namespace
