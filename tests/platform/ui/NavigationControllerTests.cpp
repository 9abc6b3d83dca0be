/*
 * Drives a navigation controller through pushes, pops, bar hiding, bar items, appearance defaults
 * and rendering, and checks the callback order, frames, safe areas and pixels that result. Each
 * test gets a fresh fixture with root controller "a" on screen, in a window the expectations show
 * as 393 by 852 points. A shared log collects the controllers' callbacks, and hooks() drops the
 * layout ones. Animations advance only through the test driver, so a test sees a transition's
 * middle by advancing part of its duration. Bars of 44 points stack on the insets: 47 + 44 = 91 at
 * the top and 34 + 44 = 78 at the bottom.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ControllerTestSupport.h"
#include "ui/Appearance.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/EventDispatcher.h"
#include "ui/Label.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/SyntheticTouches.h"
#include "ui/Toolbar.h"
#include "ui/View.h"

namespace {

using controller_testing::Log;
using controller_testing::RecordingController;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ui::Animated;
using ui::BarButtonItem;
using ui::NavigationController;

// The bar and toolbar positions checked below are derived from this top of 47 and bottom of 34.
constexpr gfx::EdgeInsets phoneInsets{47, 0, 34, 0};

/// A navigation controller with root "a" on screen in a phone-sized window with a notch and a home
/// indicator, and a finger for taps.
class NavigationTest : public ::testing::Test {
protected:
    // Runs after every member below is built, so the window already shows the navigation
    // controller. Clearing the log last drops the callbacks from showing "a", so each test starts
    // from an empty log.
    NavigationTest() {
        window->setWindowSafeAreaInsets(phoneInsets);
        window->layoutIfNeeded();
        log->clear();
    }

    std::shared_ptr<RecordingController> make(const std::string& name) { return RecordingController::create(name, log); }

    // Removes the layout callbacks from the log, leaving the appearance and containment hooks that
    // the tests compare.
    Log hooks() const { return controller_testing::withoutLayoutHooks(*log); }

    // Members are built in declaration order, and each uses ones declared before it: the log
    // before the controller that writes to it, the controllers before the window, and the window
    // and driver before the dispatcher and the touches.
    dispatch::TestDriver driver;
    std::shared_ptr<Log> log = std::make_shared<Log>();
    std::shared_ptr<RecordingController> a = make("a");
    std::shared_ptr<NavigationController> navigation = NavigationController::create(a);
    std::shared_ptr<ui::Window> window = controller_testing::showInWindow(navigation);
    ui::EventDispatcher dispatcher{window};
    ui::SyntheticTouches touches{dispatcher, driver};
};

TEST_F(NavigationTest, PushAndPopSendTheAppearanceCallbacksInThePlatformsOrder) {
    // Each pass starts from a cleared log and ends with the root alone, so the animated pass
    // repeats the immediate one.
    for (const Animated animated : {Animated::no, Animated::yes}) {
        SCOPED_TRACE(animated == Animated::yes ? "animated" : "at once");
        log->clear();
        auto b = make("b");
        navigation->pushViewController(b, animated);
        const std::vector<std::string> pushBegins{"b:willMove", "b:didLoad", "a:willDisappear", "b:willAppear"};
        const std::vector<std::string> pushEnds{"a:didDisappear", "b:didAppear", "b:didMove"};
        if (animated == Animated::yes) {
            // Stopping 0.05 s before the end shows that only the begin hooks have fired
            // mid-transition; the end hooks wait for it to finish.
            driver.advance(NavigationController::transitionDuration - 0.05);
            EXPECT_THAT(hooks(), ElementsAreArray(pushBegins));
            driver.advance(0.05);
        }
        auto expected = pushBegins;
        expected.insert(expected.end(), pushEnds.begin(), pushEnds.end());
        EXPECT_THAT(hooks(), ElementsAreArray(expected));
        EXPECT_THAT(navigation->viewControllers(), ElementsAre(a, b));
        // Once the push ends, the covered controller's view has left the hierarchy and the pushed
        // view fills the container.
        EXPECT_EQ(a->viewIfLoaded()->superview(), nullptr);
        EXPECT_EQ(b->view()->frame(), navigation->view()->bounds());

        log->clear();
        EXPECT_EQ(navigation->popViewController(animated), b);
        const std::vector<std::string> popBegins{"b:willMove(nil)", "b:willDisappear", "a:willAppear"};
        if (animated == Animated::yes) {
            driver.advance(NavigationController::transitionDuration - 0.05);
            EXPECT_THAT(hooks(), ElementsAreArray(popBegins));
            driver.advance(0.05);
        }
        // On a pop, the popped controller hears that it is leaving first and that it has left
        // last, after the revealed controller has appeared.
        EXPECT_THAT(hooks(), ElementsAre("b:willMove(nil)", "b:willDisappear", "a:willAppear", "b:didDisappear",
                                         "a:didAppear", "b:didMove(nil)"));
        EXPECT_THAT(navigation->viewControllers(), ElementsAre(a));
        EXPECT_EQ(b->viewIfLoaded()->superview(), nullptr);
        EXPECT_EQ(a->view()->frame(), navigation->view()->bounds());
        EXPECT_EQ(b->parent(), nullptr);
    }
}

TEST_F(NavigationTest, AnAnimatedPushSlidesTheNewViewInFromTheRight) {
    auto b = make("b");
    navigation->pushViewController(b, Animated::yes);
    const double width = navigation->view()->bounds().width();
    // The tiny extra past half-time keeps the sample off the exact midpoint. The new view must
    // then be well inside the width, neither still off to the right nor already home.
    driver.advance(NavigationController::transitionDuration / 2 + 0.0001);
    const double x = b->view()->presentationFrame().minX();
    EXPECT_GT(x, 0.1 * width);
    EXPECT_LT(x, 0.9 * width);
    EXPECT_LT(a->view()->presentationFrame().minX(), 0.0); // the covered view moves aside a little
    driver.advance(NavigationController::transitionDuration);
    EXPECT_EQ(b->view()->presentationFrame().minX(), 0.0);
}

TEST_F(NavigationTest, APushWhileAnotherRunsFirstEndsTheRunningOneOnce) {
    auto b = make("b");
    auto c = make("c");
    navigation->pushViewController(b, Animated::yes);
    driver.advance(0.1);
    // This push lands 0.1 s into the first one.
    navigation->pushViewController(c, Animated::yes);
    driver.advance(1.0);
    // The first transition's end hooks appear once, all before the second push's begin hooks.
    EXPECT_THAT(hooks(), ElementsAre("b:willMove", "b:didLoad", "a:willDisappear", "b:willAppear", "a:didDisappear",
                                     "b:didAppear", "b:didMove", "c:willMove", "c:didLoad", "b:willDisappear",
                                     "c:willAppear", "b:didDisappear", "c:didAppear", "c:didMove"));
    EXPECT_THAT(navigation->viewControllers(), ElementsAre(a, b, c));

    log->clear();
    const auto popped = navigation->popToRootViewController(Animated::no);
    // The popped controllers come back in stack order.
    EXPECT_THAT(popped, ElementsAre(b, c));
    // Both popped controllers get willMove(nil) first and didMove(nil) last. Only "c", whose view
    // is on screen, gets the disappear pair, because "b" already disappeared when "c" covered it.
    EXPECT_THAT(hooks(), ElementsAre("b:willMove(nil)", "c:willMove(nil)", "c:willDisappear", "a:willAppear",
                                     "c:didDisappear", "a:didAppear", "b:didMove(nil)", "c:didMove(nil)"));
    EXPECT_EQ(navigation->popViewController(Animated::no), nullptr); // the root stays
}

TEST_F(NavigationTest, ControllersFindTheirNavigationControllerAndTheVisibleOneIncludesWhatIsPresented) {
    auto child = make("child");
    a->addChild(child);
    a->view()->addSubview(child->view());
    child->didMove(a);
    // A child of a stacked controller reports the same navigation controller as its parent does.
    EXPECT_EQ(a->navigationController(), navigation);
    EXPECT_EQ(child->navigationController(), navigation);

    auto b = make("b");
    navigation->pushViewController(b, Animated::no);
    EXPECT_EQ(navigation->topViewController(), b);
    EXPECT_EQ(navigation->visibleViewController(), b);

    auto modal = make("modal");
    ASSERT_TRUE(b->present(modal, false)); // through the navigation controller
    EXPECT_EQ(navigation->topViewController(), b);
    // The top controller stays "b" while the visible one follows the presentation to the modal.
    // The modal is not on the stack and reports no navigation controller.
    EXPECT_EQ(navigation->visibleViewController(), modal);
    EXPECT_EQ(modal->navigationController(), nullptr);
    modal->dismiss(false);
    EXPECT_EQ(navigation->visibleViewController(), b);

    navigation->popViewController(Animated::no);
    // Once popped, "b" no longer reports a navigation controller.
    EXPECT_EQ(b->navigationController(), nullptr);
}

TEST_F(NavigationTest, TheContentsSafeAreaGrowsByTheBarsThatShow) {
    EXPECT_FALSE(navigation->navigationBar()->isHidden());
    EXPECT_TRUE(navigation->isToolbarHidden()); // hidden until asked for
    EXPECT_TRUE(navigation->toolbar()->isHidden());

    struct Case {
        bool navigationBarHidden;
        bool toolbarHidden;
        double top;
        double bottom;
    };
    // Each case gives the content's expected insets. For example, the first shows only the
    // navigation bar: 47 + 44 = 91 at the top and the bare 34 at the bottom.
    for (const Case c : {Case{false, true, 91, 34}, Case{false, false, 91, 78}, Case{true, false, 47, 78},
                         Case{true, true, 47, 34}}) {
        SCOPED_TRACE(testing::Message() << c.navigationBarHidden << c.toolbarHidden);
        navigation->setNavigationBarHidden(c.navigationBarHidden, Animated::no);
        navigation->setToolbarHidden(c.toolbarHidden, Animated::no);
        window->layoutIfNeeded();
        EXPECT_EQ(a->safeAreaInsets().top, c.top);
        EXPECT_EQ(a->safeAreaInsets().bottom, c.bottom);
        EXPECT_EQ(navigation->navigationBar()->isHidden(), c.navigationBarHidden);
        EXPECT_EQ(navigation->toolbar()->isHidden(), c.toolbarHidden);
        EXPECT_EQ(a->view()->frame(), window->bounds()); // the content lies under the bars
    }
    navigation->setToolbarHidden(false, Animated::no);
    navigation->setNavigationBarHidden(false, Animated::no);
    window->layoutIfNeeded();
    // The bar sits just below the top inset and the toolbar just above the bottom one: 852 − 34 −
    // 44 = 774.
    EXPECT_EQ(navigation->navigationBar()->frame(), gfx::Rect(0, 47, 393, 44));
    EXPECT_EQ(navigation->toolbar()->frame(), gfx::Rect(0, 852 - 34 - 44, 393, 44));
    // The backgrounds reach the screen's edges, under the status bar and the home indicator.
    EXPECT_EQ(navigation->navigationBar()->backgroundView()->frame(), gfx::Rect(0, -47, 393, 91));
    // Both backgrounds are in their bar's own coordinates. The bar's starts 47 points above it, at
    // the screen's top, and is 47 + 44 tall. The toolbar's starts at its top and runs 44 + 34
    // down, over the home-indicator strip.
    EXPECT_EQ(navigation->toolbar()->backgroundView()->frame(), gfx::Rect(0, 0, 393, 78));
}

TEST_F(NavigationTest, AnimatedHideAndShowSlideTheBarsOnTheClockWhileTheFlagsChangeAtOnce) {
    auto& bar = *navigation->navigationBar();
    navigation->setNavigationBarHidden(true, Animated::yes);
    // The flag and the content's inset change at once, but the bar view stays unhidden until its
    // slide ends.
    EXPECT_TRUE(navigation->isNavigationBarHidden());
    EXPECT_EQ(a->safeAreaInsets().top, 47);
    EXPECT_FALSE(bar.isHidden()); // still sliding away
    driver.advance(NavigationController::barAnimationDuration / 2);
    // Half the duration on a symmetric ease-in-out is half the distance from 47 to -44, that is
    // 1.5.
    EXPECT_NEAR(bar.presentationFrame().minY(), (47.0 - 44.0) / 2, 1e-3); // half way on the ease-in-out
    driver.advance(NavigationController::barAnimationDuration / 2);
    EXPECT_TRUE(bar.isHidden());
    // At -44 the bar lies wholly above the screen's top edge.
    EXPECT_EQ(bar.presentationFrame().minY(), -44);

    navigation->setNavigationBarHidden(false, Animated::yes);
    EXPECT_FALSE(bar.isHidden());
    // On a show the inset returns to 91 at once, before the bar has slid in.
    EXPECT_EQ(a->safeAreaInsets().top, 91);
    driver.advance(NavigationController::barAnimationDuration);
    EXPECT_EQ(bar.presentationFrame().minY(), 47);

    auto& toolbar = *navigation->toolbar();
    navigation->setToolbarHidden(false, Animated::yes);
    EXPECT_FALSE(toolbar.isHidden());
    // A toolbar that slides in starts just below the screen, at y = 852.
    EXPECT_EQ(toolbar.presentationFrame().minY(), 852);
    driver.advance(NavigationController::barAnimationDuration);
    EXPECT_EQ(toolbar.presentationFrame().minY(), 852 - 34 - 44);

    // Shown again before the hide ended: the bar must stay.
    navigation->setToolbarHidden(true, Animated::yes);
    // The show comes 0.1 s into the hide. The hide's end must not hide the toolbar after the show,
    // so it stays at 774.
    driver.advance(0.1);
    navigation->setToolbarHidden(false, Animated::yes);
    driver.advance(1.0);
    EXPECT_FALSE(toolbar.isHidden());
    EXPECT_EQ(toolbar.presentationFrame().minY(), 852 - 34 - 44);
}

TEST_F(NavigationTest, TappingABarItemRunsItsActionUnlessDisabled) {
    int done = 0;
    int exported = 0;
    int rewound = 0;
    auto doneItem = BarButtonItem::create("Done", ui::BarButtonItemStyle::done, [&](BarButtonItem&) { ++done; });
    auto exportButton = ui::Button::create(ui::ButtonType::custom, {0, 0, 25, 25});
    exportButton->addAction(ui::ControlEvent::touchUpInside, [&](ui::Control&) { ++exported; });
    a->navigationItem()->setLeftBarButtonItem(doneItem);
    a->navigationItem()->setRightBarButtonItem(BarButtonItem::create(exportButton));
    auto rewind = BarButtonItem::create("Rewind", ui::BarButtonItemStyle::plain, [&](BarButtonItem&) { ++rewound; });
    a->setToolbarItems({BarButtonItem::create(ui::BarButtonSystemItem::flexibleSpace), rewind});
    navigation->setToolbarHidden(false, Animated::no);
    window->layoutIfNeeded();

    touches.tap(*doneItem->view());
    touches.tap(*exportButton);
    touches.tap(*rewind->view());
    EXPECT_EQ(done, 1);
    EXPECT_EQ(exported, 1);
    EXPECT_EQ(rewound, 1);
    // A custom button wrapped as an item is placed directly in the navigation bar.
    EXPECT_EQ(exportButton->superview(), navigation->navigationBar());

    doneItem->setEnabled(false);
    driver.runPending();
    touches.tap(*doneItem->view());
    // Once the item is disabled, a tap no longer runs its action and the count stays at 1.
    EXPECT_EQ(done, 1);
}

TEST_F(NavigationTest, FlexibleSpacesShareWhatTheOtherToolbarItemsLeave) {
    const auto flexible = [] { return BarButtonItem::create(ui::BarButtonSystemItem::flexibleSpace); };
    auto oldest = BarButtonItem::create("Oldest");
    auto rewind = BarButtonItem::create("Rewind");
    auto newest = BarButtonItem::create("Newest");
    a->setToolbarItems({oldest, flexible(), rewind, flexible(), newest});
    navigation->setToolbarHidden(false, Animated::no);
    window->layoutIfNeeded();
    const auto frameOf = [](const auto& item) { return item->view()->frame(); };
    // The outer items sit on the 16-point margins. The two flexible spaces split the rest evenly,
    // so the gaps on either side of the middle item match.
    EXPECT_EQ(frameOf(oldest).minX(), 16);
    EXPECT_EQ(frameOf(newest).maxX(), 393 - 16);
    EXPECT_NEAR(frameOf(rewind).minX() - frameOf(oldest).maxX(), frameOf(newest).minX() - frameOf(rewind).maxX(), 1e-9);
    EXPECT_GT(frameOf(rewind).minX() - frameOf(oldest).maxX(), 50);

    // Without flexible spaces the items line up from the leading margin; a fixed space is its width.
    auto gap = BarButtonItem::create(ui::BarButtonSystemItem::fixedSpace);
    gap->setWidth(30);
    a->setToolbarItems({oldest, rewind, gap, newest});
    window->layoutIfNeeded();
    EXPECT_EQ(frameOf(oldest).minX(), 16);
    // Consecutive items are itemSpacing apart.
    EXPECT_EQ(frameOf(rewind).minX() - frameOf(oldest).maxX(), ui::BarView::itemSpacing);
    // The fixed space puts exactly its own 30 points between its neighbours, with no itemSpacing
    // added on either side.
    EXPECT_EQ(frameOf(newest).minX() - frameOf(rewind).maxX(), 30);
}

TEST_F(NavigationTest, TheBarShowsTheTopItemCentredInSemiboldWithDoneItemsInSemiboldToo) {
    auto& bar = *navigation->navigationBar();
    auto done = BarButtonItem::create("Done", ui::BarButtonItemStyle::done);
    auto plain = BarButtonItem::create("Edit");
    a->navigationItem()->setLeftBarButtonItem(done);
    a->navigationItem()->setRightBarButtonItem(plain);
    a->setTitle("Dec 15, 2026 1:30 PM");
    window->layoutIfNeeded();

    EXPECT_EQ(bar.titleLabel()->text(), "Dec 15, 2026 1:30 PM");
    EXPECT_EQ(bar.titleLabel()->font(), gfx::Font::system(17, gfx::FontWeight::semibold));
    // The title is centred on the bar's full width, within half a point.
    EXPECT_NEAR(bar.titleLabel()->frame().midX(), 393.0 / 2, 0.5);
    const auto doneButton = std::dynamic_pointer_cast<ui::Button>(done->view());
    const auto plainButton = std::dynamic_pointer_cast<ui::Button>(plain->view());
    ASSERT_TRUE(doneButton && plainButton);
    EXPECT_EQ(doneButton->titleLabel()->font(), gfx::Font::system(17, gfx::FontWeight::semibold));
    EXPECT_EQ(plainButton->titleLabel()->font(), gfx::Font::system(17, gfx::FontWeight::regular));
    // The left item starts at the 16-point leading margin and the right one ends 16 points before
    // the trailing edge.
    EXPECT_EQ(doneButton->frame().minX(), 16);
    EXPECT_EQ(plainButton->frame().maxX(), 393 - 16);

    // A title too long for the middle stays between the items.
    a->setTitle(std::string(200, 'W'));
    window->layoutIfNeeded();
    // A 200-character title cannot be centred, so it is kept between the two item views.
    EXPECT_GE(bar.titleLabel()->frame().minX(), doneButton->frame().maxX());
    EXPECT_LE(bar.titleLabel()->frame().maxX(), plainButton->frame().minX());

    // The bar follows the top controller's item and toolbar items through a push and a pop.
    auto b = make("b");
    b->setTitle("Second");
    auto bItems = std::vector{BarButtonItem::create("Share")};
    b->setToolbarItems(bItems);
    navigation->pushViewController(b, Animated::no);
    EXPECT_EQ(bar.titleLabel()->text(), "Second");
    // Pushing "b" takes the item views of "a" off the bar and shows the toolbar items of "b".
    // Popping puts back the items of "a" and its empty toolbar.
    EXPECT_EQ(done->view()->superview(), nullptr);
    EXPECT_EQ(navigation->toolbar()->items(), bItems);
    navigation->popViewController(Animated::no);
    EXPECT_EQ(done->view()->superview().get(), &bar);
    EXPECT_TRUE(navigation->toolbar()->items().empty());
}

TEST_F(NavigationTest, AppearanceDefaultsReachBarsAndItemsMadeAfterwards) {
    ui::Appearance<ui::NavigationBar>::setTintColor(gfx::Color::white());
    ui::Appearance<ui::Toolbar>::set("barStyle", [](ui::Toolbar& bar) { bar.setBarStyle(ui::BarStyle::black); });
    ui::Appearance<BarButtonItem>::setTintColor(gfx::Color::red());
    auto later = NavigationController::create(make("later"));
    auto item = BarButtonItem::create("Done");
    // The defaults are reset before the checks, so the values below show that settings applied
    // when an object is made stay with it.
    ui::Appearance<ui::NavigationBar>::reset();
    ui::Appearance<ui::Toolbar>::reset();
    ui::Appearance<BarButtonItem>::reset();

    EXPECT_EQ(later->navigationBar()->tintColor(), gfx::Color::white());
    EXPECT_EQ(later->toolbar()->barStyle(), ui::BarStyle::black);
    EXPECT_EQ(item->tintColor(), gfx::Color::red());
    EXPECT_EQ(item->view()->tintColor(), gfx::Color::red());
    EXPECT_EQ(navigation->navigationBar()->tintColor(), ui::View::create()->tintColor()); // made before
}

/// The brightest red, green and blue found in `rect` (window points) of `image`.
gfx::Color brightest(const gfx::Image& image, const gfx::Rect& rect) {
    // The brightest pixel is the one with the largest sum of components. Ties keep the first one
    // found, and an all-black or empty rect yields black because the sums start at zero.
    double red = 0, green = 0, blue = 0;
    // The bounds are truncated to integers. A row range of 10.7 to 20.3 therefore scans rows 10 to
    // 19, taking the pixel where the top edge falls and leaving out the one where the bottom edge
    // falls.
    for (int y = static_cast<int>(rect.minY()); y < static_cast<int>(rect.maxY()); ++y) {
        for (int x = static_cast<int>(rect.minX()); x < static_cast<int>(rect.maxX()); ++x) {
            const auto pixel = image.pixelAt(x, y);
            if (pixel.redComponent() + pixel.greenComponent() + pixel.blueComponent() > red + green + blue) {
                red = pixel.redComponent();
                green = pixel.greenComponent();
                blue = pixel.blueComponent();
            }
        }
    }
    return gfx::Color::rgb(red, green, blue);
}

void expectColor(const gfx::Color& actual, const gfx::Color& expected) {
    // The tolerance is 2.5/255 per channel, about two and a half 8-bit levels either way.
    constexpr double slack = 2.5 / 255;
    EXPECT_NEAR(actual.redComponent(), expected.redComponent(), slack);
    EXPECT_NEAR(actual.greenComponent(), expected.greenComponent(), slack);
    EXPECT_NEAR(actual.blueComponent(), expected.blueComponent(), slack);
}

TEST_F(NavigationTest, BarsDrawTheirStyleOverTheContentUpToTheScreensEdge) {
    a->view()->setBackgroundColor(gfx::Color::red());
    a->setTitle("Memories");
    auto done = BarButtonItem::create("Done", ui::BarButtonItemStyle::done);
    done->setTintColor(gfx::Color::white());
    a->navigationItem()->setLeftBarButtonItem(done);
    navigation->navigationBar()->setBarStyle(ui::BarStyle::black);
    navigation->toolbar()->setBarStyle(ui::BarStyle::black);
    navigation->setToolbarHidden(false, Animated::no);

    // The rendered frame is asserted before its image is read.
    auto frame = window->renderIfNeeded();
    ASSERT_TRUE(frame);
    const auto& image = frame->image;
    const auto darkenedRed = gfx::Color::rgb(0.2, 0, 0); // black at 0.8 over red
    expectColor(image.pixelAt(380, 20), darkenedRed);  // under the status bar
    expectColor(image.pixelAt(380, 70), darkenedRed);  // the bar's strip
    expectColor(image.pixelAt(380, 840), darkenedRed); // the toolbar's background under the home indicator
    expectColor(image.pixelAt(380, 200), gfx::Color::red());
    const auto& bar = *navigation->navigationBar();
    // Title and Done text should be white. The test takes the brightest pixel in each frame,
    // converted to window space, so the dark background around the glyphs does not count.
    expectColor(brightest(image, bar.convertTo(bar.titleLabel()->frame(), nullptr)), gfx::Color::white());
    expectColor(brightest(image, done->view()->convertTo(done->view()->bounds(), nullptr)), gfx::Color::white());

    navigation->navigationBar()->setBarStyle(ui::BarStyle::standard);
    frame = window->renderIfNeeded();
    ASSERT_TRUE(frame);
    // The standard style reads as a 0.97 grey at 0.82 opacity over the red content. Red is 0.97 ×
    // 0.82 + 1 × 0.18, and green and blue are each 0.97 × 0.82 + 0 × 0.18.
    expectColor(frame->image.pixelAt(380, 70), gfx::Color::rgb(0.97 * 0.82 + 0.18, 0.97 * 0.82, 0.97 * 0.82));
}

} // namespace
