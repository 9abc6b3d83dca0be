/*
 * Exercises NotificationCenter delivery. An observer added with a queue is called later on that
 * queue, an observer added with nullptr is called inside post, and only observers of the posted
 * name are reached. Each test that uses dispatch::main() first creates a TestDriver and drains the
 * main queue explicitly with runPending or runUntil, so queued deliveries happen at known points.
 * addObserver returns an Observer token. Removing or destroying the token ends delivery, including
 * delivery that is already queued.
 */
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "dispatch/Queue.h"
#include "dispatch/SerialQueue.h"
#include "dispatch/TestDriver.h"
#include "foundation/NotificationCenter.h"

namespace {

using foundation::Notification;
using foundation::NotificationCenter;
using Log = std::vector<std::string>;

// The queued observer is added first yet logs second, because it runs only when the driver drains
// the main queue.
TEST(NotificationCenter, DeliversSynchronouslyWithoutAQueueAndLaterOnTheMainQueue) {
    dispatch::TestDriver driver;
    auto center = NotificationCenter::create();
    Log log;
    auto queued = center->addObserver(
        Notification::Name::willEnterForeground, dispatch::main(),
        [&](const Notification& note) { log.push_back("main queue " + note.userInfo()->at("reason")); });
    auto direct =
        center->addObserver(Notification::Name::willEnterForeground, nullptr, [&](const Notification& note) {
            log.push_back("synchronous " + note.userInfo()->at("reason"));
        });
    auto other = center->addObserver(Notification::Name::didBecomeActive, nullptr,
                                     [&](const Notification&) { log.push_back("wrong name"); });

    center->post(Notification::Name::willEnterForeground, Notification::UserInfo{{"reason", "tap"}});
    EXPECT_EQ(log, (Log{"synchronous tap"}));
    driver.runPending();
    EXPECT_EQ(log, (Log{"synchronous tap", "main queue tap"}));
}

// The two tokens are declared empty before the lambda so that it can capture them by reference and
// remove them while post is running. The expected counts rely on the observers of one post being
// called in the order they were added.
TEST(NotificationCenter, RemovedObserversGetNothingNotEvenWhatWasAlreadyQueued) {
    dispatch::TestDriver driver;
    auto center = NotificationCenter::create();
    const Notification::Name name("test.removal");
    int queuedCalls = 0;
    int selfRemovingCalls = 0;
    int laterCalls = 0;
    auto queued = center->addObserver(name, dispatch::main(), [&](const Notification&) { ++queuedCalls; });
    NotificationCenter::Observer selfRemoving;
    NotificationCenter::Observer later;
    selfRemoving = center->addObserver(name, nullptr, [&](const Notification&) {
        ++selfRemovingCalls;
        selfRemoving.remove();
        later.remove();
    });
    later = center->addObserver(name, nullptr, [&](const Notification&) { ++laterCalls; });

    center->post(Notification(name));
    // Removing the observer here, after the first post has queued its delivery but before the
    // driver runs, is what exercises dropping queued work.
    queued.remove();
    center->post(Notification(name));
    driver.runPending();

    EXPECT_EQ(queuedCalls, 0);
    EXPECT_EQ(selfRemovingCalls, 1);
    EXPECT_EQ(laterCalls, 0);
    EXPECT_FALSE(selfRemoving.isActive());

    {
        // The token is destroyed at the closing brace without remove being called.
        auto scoped = center->addObserver(name, nullptr, [&](const Notification&) { ++laterCalls; });
    }
    center->post(Notification(name));
    EXPECT_EQ(laterCalls, 0) << "a destroyed token ends its observer";
}

// Posts from a SerialQueue thread on the shared defaultCenter. runUntil drives the main queue
// until delivery happens or 10 seconds pass, and onMain records which thread the callback ran on.
TEST(NotificationCenter, PostsFromABackgroundThreadReachTheMainQueue) {
    dispatch::TestDriver driver;
    auto& center = NotificationCenter::defaultCenter();
    const Notification::Name name("test.background");
    std::atomic<bool> onMain{false};
    bool delivered = false;
    auto observer = center.addObserver(name, dispatch::main(), [&](const Notification&) {
        onMain = dispatch::isMainThread();
        delivered = true;
    });
    auto queue = dispatch::SerialQueue::create("poster");
    queue->async([&] { center.post(Notification(name)); });
    EXPECT_TRUE(driver.runUntil([&] { return delivered; }, 10.0));
    EXPECT_TRUE(onMain);
}

// After reset releases the center, the token must report itself inactive, and its own destruction
// at the end of the test must not fail.
TEST(NotificationCenter, ATokenOutlivingItsCenterIsHarmless) {
    auto center = NotificationCenter::create();
    auto observer =
        center->addObserver(Notification::Name::willTerminate, nullptr, [](const Notification&) {});
    EXPECT_TRUE(observer.isActive());
    center.reset();
    EXPECT_FALSE(observer.isActive());
}

} // namespace
