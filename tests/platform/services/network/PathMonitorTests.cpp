/*
 * Tests the path monitor and the rule it uses to judge routing. A table of routing states checks
 * which states count as satisfied. A scripted network checks that reports arrive on the given
 * serial queue, only when the status changes, and that they stop at cancel. Two more tests read
 * the real kernel state, one of them inside a private network namespace. Reports keeps the
 * handler's statuses under a mutex, so a test thread can wait for reports made on the queue's
 * thread. flush blocks until the queue has run everything sent to it before.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include <sched.h>

#include "dispatch/SerialQueue.h"
#include "services/network/NetlinkPathSource.h"
#include "services/network/PathMonitor.h"
#include "services/network/RoutingState.h"
#include "services/network/ScriptedNetwork.h"

namespace {

using net::PathStatus;
using ::testing::ElementsAre;

/// The reports a monitor made, from whatever thread; waits for them in real time.
class Reports {
public:
    // The handler captures this, so a Reports must outlive every call the monitor makes to it.
    // Each test declares its Reports before its monitor, so the monitor is destroyed first.
    net::PathMonitor::UpdateHandler handler() {
        return [this](const net::Path& path) {
            std::lock_guard lock(mutex_);
            statuses_.push_back(path.status);
            // Notifying while the lock is held wakes waitFor, which checks the count again under
            // the same mutex.
            changed_.notify_all();
        };
    }
    // count is the total number of reports so far, not the number of new ones. Returns false if
    // that total is not reached before the timeout.
    bool waitFor(std::size_t count, std::chrono::seconds timeout = std::chrono::seconds(10)) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, timeout, [&] { return statuses_.size() >= count; });
    }
    // Returns a copy, so the caller can inspect it without holding the lock while the queue keeps
    // reporting.
    std::vector<PathStatus> statuses() {
        std::lock_guard lock(mutex_);
        return statuses_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<PathStatus> statuses_;
};

/// Runs everything already sent to `queue`.
void flush(dispatch::SerialQueue& queue) {
    // This works because the queue is serial: the promise is set only after every block queued
    // earlier has run. Capturing done by reference is sound because this function waits before
    // returning.
    std::promise<void> done;
    queue.async([&] { done.set_value(); });
    done.get_future().wait();
}

// Each state is a map from link index to Link {up, running, loopback}, plus a list of default
// routes, each listing its hop indexes.
TEST(RoutingState, IsSatisfiedOnlyByADefaultRouteLeavingByALinkThatIsUpRunningAndNotLoopback) {
    using Link = net::detail::RoutingState::Link;
    const Link usable{true, true, false};
    struct Case {
        const char* name;
        net::detail::RoutingState state;
        PathStatus expected;
    };
    // Traced: "a default route on a usable link" has loopback link 1 and usable link 2, with a
    // route via 2, so it is satisfied. The same route via loopback 1 alone is not. A route via 7,
    // an index absent from the links, is not.
    const Case cases[] = {
        {"nothing", {}, PathStatus::unsatisfied},
        {"a usable link without a default route", {{{2, usable}}, {}}, PathStatus::unsatisfied},
        {"a default route on a usable link", {{{1, {true, true, true}}, {2, usable}}, {{{2}}}}, PathStatus::satisfied},
        {"a default route through the loopback", {{{1, {true, true, true}}}, {{{1}}}}, PathStatus::unsatisfied},
        {"turned off", {{{2, {false, true, false}}}, {{{2}}}}, PathStatus::unsatisfied},
        {"no carrier", {{{2, {true, false, false}}}, {{{2}}}}, PathStatus::unsatisfied},
        {"a link the kernel did not list", {{{2, usable}}, {{{7}}}}, PathStatus::unsatisfied},
        {"one usable hop of several", {{{2, {true, false, false}}, {3, usable}}, {{{2, 3}}}}, PathStatus::satisfied},
    };
    for (const auto& [name, state, expected] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(net::detail::evaluate(state), expected);
    }
}

// The scripted network starts unsatisfied. The handler is set before start, so the first report is
// caught.
TEST(PathMonitor, ReportsTheFirstStatusAndThenEveryChangeOnItsQueueUntilCancelled) {
    auto network = net::ScriptedNetwork::create(PathStatus::unsatisfied);
    auto queue = dispatch::SerialQueue::create("path-monitor-test");
    Reports reports;
    auto monitor = net::PathMonitor::create(network->makeSource());
    monitor->setPathUpdateHandler(reports.handler());
    monitor->start(queue);
    // Traced: the initial unsatisfied, then unsatisfied (unchanged, dropped), satisfied, satisfied
    // (dropped), unsatisfied give three reports.
    network->setStatus(PathStatus::unsatisfied);
    network->setStatus(PathStatus::satisfied);
    network->setStatus(PathStatus::satisfied);
    network->setStatus(PathStatus::unsatisfied);
    flush(*queue);
    EXPECT_THAT(reports.statuses(), ElementsAre(PathStatus::unsatisfied, PathStatus::satisfied, PathStatus::unsatisfied));
    EXPECT_EQ(monitor->currentPath(), net::Path{PathStatus::unsatisfied});

    // A change already on the queue when the monitor is cancelled is not reported.
    std::promise<void> release;
    // This block holds the queue until release is set, so the change below is queued behind it and
    // is still pending when cancel runs. A shared_future is used because the block must be
    // copyable.
    queue->async([gate = release.get_future().share()] { gate.wait(); });
    network->setStatus(PathStatus::satisfied);
    monitor->cancel();
    release.set_value();
    flush(*queue);
    // Zero watchers means cancel also stopped the monitor's source.
    EXPECT_EQ(network->watchers(), 0u);
    EXPECT_EQ(reports.statuses().size(), 3u);

    // Destroying a running monitor stops its source too.
    auto other = net::PathMonitor::create(network->makeSource());
    other->start(queue);
    EXPECT_EQ(network->watchers(), 1u);
    // Destroying the monitor drops its watcher at once, with no flush needed.
    other.reset();
    EXPECT_EQ(network->watchers(), 0u);
}

TEST(PathMonitor, ReportsTheKernelsStateSoonAfterStart) {
    const auto state = net::NetlinkPathSource::readRoutingState();
    ASSERT_TRUE(state.has_value());
    Reports reports;
    // With no source given, the monitor reads the kernel. Its reports come from the queue's own
    // thread, so the test waits in real time.
    auto monitor = net::PathMonitor::create();
    monitor->setPathUpdateHandler(reports.handler());
    monitor->start(dispatch::SerialQueue::create("network-test"));
    ASSERT_TRUE(reports.waitFor(1));
    // Compares the first report with evaluate applied to a routing state read separately, just
    // before start.
    EXPECT_EQ(reports.statuses()[0], net::detail::evaluate(*state));
}

// In a network namespace of its own (root only; skipped elsewhere), with a veth pair that carries
// nothing: the monitor follows the default route and the link as they come and go.
TEST(PathMonitor, FollowsRoutesAndLinksInANetworkNamespace) {
    std::string skipped;
    std::vector<PathStatus> seen;
    // unshare(CLONE_NEWNET) moves only the calling thread into the new namespace. So the monitor
    // and its queue are created on this thread, and the test's main thread is untouched.
    std::thread inside([&] {
        // This fails without root, and the test is then skipped.
        if (::unshare(CLONE_NEWNET) != 0) {
            skipped = "cannot make a network namespace";
            return;
        }
        // std::system returns 0 when the shell command succeeds.
        const auto run = [](const char* command) { return std::system(command) == 0; };
        if (!run("ip link add vy0 type veth peer name vy1 2>/dev/null")) {
            skipped = "no veth links here";
            return;
        }
        Reports reports;
        auto monitor = net::PathMonitor::create();
        monitor->setPathUpdateHandler(reports.handler());
        monitor->start(dispatch::SerialQueue::create("namespace-test"));
        // Each step runs a command, then waits for the cumulative report count it should bring.
        const auto step = [&](const char* command, std::size_t count) {
            EXPECT_TRUE(run(command)) << command;
            EXPECT_TRUE(reports.waitFor(count)) << "after " << command;
        };
        // A fresh namespace has no default route, so the first report is unsatisfied.
        ASSERT_TRUE(reports.waitFor(1));
        // Both ends up, an address, and a default route give the second report: satisfied.
        step("ip link set vy1 up && ip link set vy0 up && ip addr add 198.51.100.2/24 dev vy0 && "
             "ip route add default via 198.51.100.1",
             2);
        step("ip link set vy0 down", 3);
        // The route is added again because the kernel drops a route when its link goes down.
        step("ip link set vy0 up && ip route add default via 198.51.100.1", 4);
        step("ip route del default", 5);
        // The statuses are copied out so the main thread can check them after join.
        seen = reports.statuses();
    });
    inside.join();
    // GTEST_SKIP is called here, in the test body, because calling it in the inner thread would
    // only return from the lambda.
    if (!skipped.empty()) {
        GTEST_SKIP() << skipped;
    }
    EXPECT_THAT(seen, ElementsAre(PathStatus::unsatisfied, PathStatus::satisfied, PathStatus::unsatisfied,
                                  PathStatus::satisfied, PathStatus::unsatisfied));
}

} // namespace
