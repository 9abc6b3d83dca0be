/*
 * Tests an AsyncImage against a local loopback server. Each test sets the server's reply, then
 * shows a view whose content closure appends every phase kind it is given to the shared `phases`
 * list. It then runs the loop until the last recorded kind is the one wanted. The checks cover the
 * fitted picture on success, the spinner while loading and on failure, and that leaving the screen
 * stops the load. The server's request count shows how many fetches were actually made.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "declarative/AsyncImage.h"
#include "declarative/ProgressView.h"
#include "graphics/Image.h"
#include "ui/ActivityIndicator.h"
#include "ui/ImageView.h"
#include "ui/ViewSearch.h"

#include "WidgetTestSupport.h"
#include "support/LoopbackServer.h"

using namespace declarative;

namespace {

// Encodes a solid blue picture of `points` size as PNG bytes for the server to send; the success
// test expects it to decode 80 pixels wide.
std::string pngBytes(gfx::Size points) {
    const auto data = gfx::Image::filled(points, 1.0, gfx::Color::blue()).pngData();
    return std::string(data->begin(), data->end());
}

class AsyncImageTest : public widget_testing::HostedViewTest {
protected:
    // The attribution mark's shape: the picture framed 20 high, a spinner meanwhile and on failure.
    void showMark(const std::string& url) {
        // The closure holds its own copy of the shared pointer, so it and the fixture append to
        // one list however long the view keeps the closure.
        show(AsyncImage(url, [phases = phases](AsyncImagePhase phase) {
            phases->push_back(phase.kind());
            if (auto image = phase.image()) {
                // Resizable with aspect fit and only the height fixed: an 80 x 40 picture comes
                // out 40 x 20.
                return image->resizable()
                    .aspectRatio(std::nullopt, ContentMode::fit)
                    .frame(std::nullopt, 20.0);
            }
            return ProgressView();
        }));
    }
    // Re-evaluates the host on each turn so a new phase reaches the closure, and returns false if
    // `kind` is not the latest phase within 10 seconds.
    bool waitFor(AsyncImagePhase::Kind kind) {
        return driver.runUntil(
            [&] {
                host->updateIfNeeded();
                return !phases->empty() && phases->back() == kind;
            },
            10.0);
    }

    std::shared_ptr<std::vector<AsyncImagePhase::Kind>> phases =
        std::make_shared<std::vector<AsyncImagePhase::Kind>>();
    testing_support::LoopbackServer server;
};

TEST_F(AsyncImageTest, ShowsThePictureOnceLoaded) {
    server.respond(200, pngBytes({80, 40}), "image/png");
    showMark(server.baseURL() + "/mark-dark.png");
    // The first evaluation happens inside show() and sees the empty phase before any load has
    // begun.
    ASSERT_FALSE(phases->empty());
    EXPECT_EQ(phases->front(), AsyncImagePhase::Kind::empty);
    ASSERT_TRUE(waitFor(AsyncImagePhase::Kind::success));
    settle();
    const auto image = ui::firstInSubtree<ui::ImageView>(host->view());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->image().pixelWidth(), 80);
    EXPECT_EQ(image->bounds().size, (gfx::Size{40, 20})) << "resizable, aspect fit, 20 high";
    EXPECT_EQ(ui::firstInSubtree<ui::ActivityIndicator>(host->view()), nullptr);
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(AsyncImageTest, AFailedOrRefusedLoadEndsInTheFailurePhase) {
    // A file address and a 404 must both end in failure, but only the second reaches the server,
    // which leaves one request in total.
    for (const std::string& url : {std::string("file:///etc/hosts"), server.baseURL() + "/missing.png"}) {
        phases->clear();
        server.respond(404, "");
        showMark(url);
        ASSERT_TRUE(waitFor(AsyncImagePhase::Kind::failure)) << url;
        settle();
        EXPECT_NE(ui::firstInSubtree<ui::ActivityIndicator>(host->view()), nullptr) << url;
        // Takes the previous host's view out of the hierarchy before the next address is shown.
        host->view()->removeFromSuperview();
    }
    EXPECT_EQ(server.requests().size(), 1u) << "the file address was never fetched";
}

TEST_F(AsyncImageTest, ShowsTheSpinnerWhileLoadingAndLeavingTheScreenCancelsTheLoad) {
    server.hang();
    showMark(server.baseURL() + "/slow.png");
    // Waits until the hanging request has arrived, so the load is in flight when the root view is
    // replaced.
    ASSERT_TRUE(driver.runUntil([&] { return !server.requests().empty(); }, 10.0));
    EXPECT_NE(ui::firstInSubtree<ui::ActivityIndicator>(host->view()), nullptr)
        << "the spinner stands in while loading";
    host->setRootView(Text("gone"));
    settle();
    // A condition that never holds just runs the loop for 1.5 seconds; no phase beyond empty may
    // be recorded meanwhile.
    driver.runUntil([] { return false; }, 1.5);
    host->updateIfNeeded();
    EXPECT_EQ(*phases, std::vector<AsyncImagePhase::Kind>{AsyncImagePhase::Kind::empty});
}

} // namespace
