/*
 * Checks the smallest hosting path: a view struct holding a State counter, hosted and laid out,
 * shows its text after one evaluation.
 */
#include <gtest/gtest.h>

#include "declarative/Declarative.h"
#include "dispatch/TestDriver.h"
#include "ui/View.h"

using namespace declarative;

namespace {

struct Counter {
    State<int> count{0};
    AnyView body() const { return Text("count " + std::to_string(*count)); }
};

TEST(CoreTests, HostShowsTheRootText) {
    dispatch::TestDriver driver;
    auto host = HostingController::create(Counter{});
    host->view()->setFrame({0, 0, 320, 480});
    host->view()->layoutIfNeeded();
    EXPECT_NE(host->findText("count 0"), nullptr);
    // Setting the frame and laying out must not evaluate the body a second time.
    EXPECT_EQ(host->evaluationCount(), 1U);
}

} // namespace
