/*
 * Checks the view controller lifecycle through RecordingController, which appends "name:event"
 * strings to a shared Log. It covers lazy view loading and layout hooks, a subclass that supplies
 * and swaps its own view, appearance transitions and how they reach children, moving children
 * between parents, safe-area insets summed along containers, and size transitions. Most tests
 * compare the whole log, so the order of callbacks is part of what they check. The log is usually
 * cleared after setup so that only the steps under test count.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ui/ControllerTestSupport.h"
#include "ui/View.h"

namespace {

using controller_testing::Log;
using controller_testing::RecordingController;
using controller_testing::showInWindow;
using ::testing::ElementsAre;

TEST(ViewControllerTest, LoadsItsViewOnceOnFirstUseAndReportsLayoutPasses) {
    auto log = std::make_shared<Log>();
    auto controller = RecordingController::create("a", log);
    EXPECT_FALSE(controller->isViewLoaded());
    EXPECT_EQ(controller->viewIfLoaded(), nullptr);

    // The first view() call loads the view and logs didLoad. Later calls return the same view
    // without loading again.
    auto view = controller->view();
    EXPECT_TRUE(controller->isViewLoaded());
    EXPECT_EQ(controller->view(), view);
    EXPECT_EQ(view->bounds().size, (gfx::Size{393, 852}));

    view->layoutIfNeeded();
    // The second pass logs nothing, because the first pass left no layout pending.
    view->layoutIfNeeded();
    EXPECT_THAT(*log, ElementsAre("a:didLoad", "a:willLayout", "a:didLayout"));
}

// A controller whose loadView makes its own view, and swaps it later.
class OwnViewController final : public RecordingController {
public:
    // The constructor is protected, so make_shared cannot reach it; the object is built with new
    // instead.
    static std::shared_ptr<OwnViewController> create(std::shared_ptr<Log> log) {
        return std::shared_ptr<OwnViewController>(new OwnViewController(std::move(log)));
    }

protected:
    explicit OwnViewController(std::shared_ptr<Log> log) : RecordingController("own", std::move(log)) {}
    // Supplying a view through setView here still logs didLoad, so the load hook runs around
    // loadView, not inside it.
    void loadView() override { setView(ui::View::create({0, 0, 100, 100})); }
};

TEST(ViewControllerTest, LayoutHooksAndAdditionalInsetsFollowAnyViewTheControllerHolds) {
    auto log = std::make_shared<Log>();
    auto controller = OwnViewController::create(log);
    // The insets are set before the view exists and still reach the view loaded afterwards.
    controller->setAdditionalSafeAreaInsets({10, 0, 0, 0});
    auto first = controller->view();
    first->layoutIfNeeded();
    EXPECT_THAT(*log, ElementsAre("own:didLoad", "own:willLayout", "own:didLayout"));
    EXPECT_EQ(controller->safeAreaInsets(), (gfx::EdgeInsets{10, 0, 0, 0}));

    auto second = ui::View::create({0, 0, 100, 100});
    // Replacing the view detaches the old one from the controller: it stops reporting layout and
    // loses the additional insets.
    controller->setView(second);
    log->clear();
    // Marking the old view for layout makes layoutIfNeeded actually run, so an empty log shows the
    // hooks are no longer wired to it.
    first->setNeedsLayout();
    first->layoutIfNeeded();
    EXPECT_TRUE(log->empty()) << "a replaced view no longer reports";
    EXPECT_EQ(first->safeAreaInsets(), gfx::EdgeInsets::zero());
    second->layoutIfNeeded();
    EXPECT_THAT(*log, ElementsAre("own:willLayout", "own:didLayout"));
    EXPECT_EQ(second->safeAreaInsets(), (gfx::EdgeInsets{10, 0, 0, 0}));
}

TEST(ViewControllerTest, AppearanceTransitionsIgnoreRepeatsAndForwardToChildrenOnScreen) {
    auto log = std::make_shared<Log>();
    auto parent = RecordingController::create("parent", log);
    auto shown = RecordingController::create("shown", log);
    auto offscreen = RecordingController::create("offscreen", log);
    for (const auto& child : {shown, offscreen}) {
        parent->addChild(child);
    }
    // Only shown's view goes inside the parent's view. Offscreen's view is loaded but never placed
    // in the hierarchy, so forwarding skips it.
    parent->view()->addSubview(shown->view());
    offscreen->loadViewIfNeeded();
    log->clear();

    parent->beginAppearanceTransition(true, false);
    // Repeating a begin for the same direction is ignored and logs no second willAppear.
    parent->beginAppearanceTransition(true, false);
    EXPECT_EQ(parent->appearanceState(), ui::AppearanceState::appearing);
    parent->endAppearanceTransition();
    parent->beginAppearanceTransition(false, true);
    // Each of the parent's callbacks is followed by the same callback on the child whose view is
    // on screen.
    parent->endAppearanceTransition();

    EXPECT_THAT(*log, ElementsAre("parent:willAppear", "shown:willAppear", "parent:didAppear", "shown:didAppear",
                                  "parent:willDisappear", "shown:willDisappear", "parent:didDisappear",
                                  "shown:didDisappear"));
    // Offscreen got no callbacks at all and stays disappeared.
    EXPECT_EQ(offscreen->appearanceState(), ui::AppearanceState::disappeared);
}

TEST(ViewControllerTest, ChildContainmentOnAVisibleParentSendsAppearanceAroundTheMoves) {
    auto log = std::make_shared<Log>();
    auto parent = RecordingController::create("parent", log);
    // The parent is put on screen first, so adding the child's view below triggers the child's
    // appearance callbacks.
    auto window = showInWindow(parent);
    auto child = RecordingController::create("child", log);
    log->clear();

    // addChild logs only willMove; the matching didMove has to be sent by the caller.
    parent->addChild(child);
    // child->view() loads the view (didLoad). Putting it into the visible parent then gives
    // willAppear and didAppear.
    parent->view()->addSubview(child->view());
    child->didMove(parent);
    EXPECT_EQ(child->parent(), parent);
    EXPECT_EQ(parent->children().size(), 1u);

    child->view()->removeFromSuperview();
    // Removing the view sends the disappear callbacks. removeFromParent then logs only
    // didMove(nil), with no willMove before it.
    child->removeFromParent();
    EXPECT_EQ(child->parent(), nullptr);
    EXPECT_TRUE(parent->children().empty());

    EXPECT_THAT(*log, ElementsAre("child:willMove", "child:didLoad", "child:willAppear", "child:didAppear",
                                  "child:didMove", "child:willDisappear", "child:didDisappear", "child:didMove(nil)"));
}

TEST(ViewControllerTest, AddingAChildToAnotherParentTakesItFromTheFirst) {
    auto log = std::make_shared<Log>();
    auto first = RecordingController::create("first", log);
    auto second = RecordingController::create("second", log);
    auto child = RecordingController::create("child", log);
    first->addChild(child);
    // Adding to a second parent first detaches the child from the first, logging didMove(nil),
    // then logs willMove for the new parent.
    second->addChild(child);
    EXPECT_TRUE(first->children().empty());
    EXPECT_EQ(child->parent(), second);
    EXPECT_THAT(*log, ElementsAre("child:willMove", "child:didMove(nil)", "child:willMove"));
}

TEST(ViewControllerTest, SafeAreaAddsTheAdditionalInsetsOfTheControllerAndItsContainers) {
    auto log = std::make_shared<Log>();
    auto parent = RecordingController::create("parent", log);
    auto child = RecordingController::create("child", log);
    auto window = showInWindow(parent);
    window->setWindowSafeAreaInsets({47, 0, 34, 0});
    parent->addChild(child);
    parent->view()->addSubview(child->view());
    // The child's view covers the same area as the parent's, so it meets the same window edges.
    child->view()->setFrame(parent->view()->bounds());
    parent->setAdditionalSafeAreaInsets({0, 0, 10, 0});
    child->setAdditionalSafeAreaInsets({0, 0, 25, 0});
    window->layoutIfNeeded();

    // Top 47 comes only from the window. Bottom adds up along the chain: 34 from the window, 10
    // from the parent and 25 from the child give 69, while the parent alone gets 34 + 10 = 44.
    EXPECT_EQ(child->safeAreaInsets(), (gfx::EdgeInsets{47, 0, 69, 0}));
    EXPECT_EQ(parent->safeAreaInsets(), (gfx::EdgeInsets{47, 0, 44, 0}));
}

TEST(ViewControllerTest, SizeTransitionsReachTheControllerItsChildrenAndWhatItPresents) {
    auto log = std::make_shared<Log>();
    auto parent = RecordingController::create("parent", log);
    auto child = RecordingController::create("child", log);
    auto presented = RecordingController::create("presented", log);
    auto window = showInWindow(parent);
    parent->addChild(child);
    presented->setModalPresentationStyle(ui::ModalPresentationStyle::overFullScreen);
    // present returns whether the presentation was accepted, so the test stops if it fails.
    ASSERT_TRUE(parent->present(presented, false));
    log->clear();

    // The new size reaches the parent, then its child, then the controller it presents, in that
    // order, and the parent's view takes the size.
    parent->transitionToSize({852, 393});

    EXPECT_THAT(*log, ElementsAre("parent:willTransition 852x393", "child:willTransition 852x393",
                                  "presented:willTransition 852x393"));
    EXPECT_EQ(parent->view()->bounds().size, (gfx::Size{852, 393}));
}

} // namespace
