/*
 * Exercises the memories screen by presenting MemoriesViewController over a recording root
 * controller that sits in a window. A dispatch::TestDriver steps virtual time, so scaling ticks,
 * card animations and the self-closing explanation alert can be checked at exact moments.
 * Snapshots come from the shared recorded list, vayuna::memoriesSnapshotList, or from a demo list
 * passed to present; the two together decide demo mode. The fixture seeds the shared random source
 * when built and empties the recorded list when destroyed, so no case sees another's snapshots.
 * The last test reaches the same screen through the main weather page's memories button instead of
 * calling present directly.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "dispatch/TestDriver.h"
#include "foundation/DateFormatter.h"
#include "foundation/RandomSource.h"
#include "graphics/ImageContext.h"
#include "ui/AlertController.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/EventDispatcher.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/SyntheticTouches.h"
#include "ui/Window.h"

#include "ShellTestSupport.h"
#include "platform/ui/ControllerTestSupport.h"
#include "shell/WeatherViewController.h"
#include "backgrounds/KestSwipeableView.h"
#include "shell/MemoriesViewController.h"
#include "shell/SocialExport.h"

namespace {

using ::testing::ElementsAre;
using vayuna::Direction;
using vayuna::MemoriesSnapshot;
using vayuna::MemoriesViewController;

// At scale 1 one point is one pixel, so the pixel sizes the tests assert equal the requested point
// sizes.
gfx::Image picture(gfx::Size size, gfx::Color color) {
    gfx::ImageContext context(size, {.scale = 1, .opaque = true});
    context.canvas().fillRect({{0, 0}, size}, color);
    return context.image();
}

// Snapshots one day apart, newest first, each a plain colour.
vayuna::MemoriesSnapshots days(int count, gfx::Size size = {300, 600}) {
    vayuna::MemoriesSnapshots list;
    for (int i = 0; i < count; ++i) {
        // Index i gets red 0.1 * i and a date 86400 s earlier per step, so index 0 is newest:
        // three days give the base date, then one and two days before it.
        list.push_back(MemoriesSnapshot::create(picture(size, gfx::Color::rgb(0.1 * i, 0.5, 0.9)),
                                                foundation::Date(800000000.0 - 86400.0 * i)));
    }
    return list;
}

std::string titleFor(foundation::Date date) {
    // The screen's title is checked against this same pattern, so the expected strings follow the
    // formatter's locale rather than hard-coded text.
    return foundation::DateFormatter::withFormat("MMM dd, yyyy h:mm a")->string(date);
}

class MemoriesTest : public ::testing::Test {
protected:
    // A fixed seed makes any random choice in the card layout repeat from run to run.
    MemoriesTest() { foundation::RandomSource::shared().seed(7); }
    // The recorded list is global, so it is emptied here or the next test would start with these
    // snapshots.
    ~MemoriesTest() override { vayuna::memoriesSnapshotList().clear(); }

    std::shared_ptr<MemoriesViewController> open(const vayuna::MemoriesSnapshots& demo) {
        // The 393 by 852 backdrop is the screen-sized picture the cards are scaled against;
        // advancing 0.1 s lets the presentation and the first scaling ticks run before a test
        // looks.
        auto screen = MemoriesViewController::present(root, picture({393, 852}, gfx::Color::rgb(0.2, 0.4, 0.6)), demo);
        driver.advance(0.1);
        return screen;
    }
    std::vector<std::string> itemTitles(const std::vector<std::shared_ptr<ui::BarButtonItem>>& items) {
        std::vector<std::string> titles;
        for (const auto& item : items) {
            // Untitled items, such as spacers, are skipped so ElementsAre matches only the
            // labelled buttons.
            if (!item->title().empty()) titles.push_back(item->title());
        }
        return titles;
    }

    // Members are built in declaration order, so the driver and the log exist before root is
    // created and shown in the window.
    dispatch::TestDriver driver;
    std::shared_ptr<controller_testing::Log> log = std::make_shared<controller_testing::Log>();
    std::shared_ptr<ui::ViewController> root = controller_testing::RecordingController::create("pages", log);
    std::shared_ptr<ui::Window> window = controller_testing::showInWindow(root);
};

TEST_F(MemoriesTest, WithNothingRecordedItExplainsItselfAndTheAlertClosesByItself) {
    auto screen = open({});
    ASSERT_TRUE(screen->isDemo());
    EXPECT_NE(std::dynamic_pointer_cast<ui::NavigationController>(root->presentedViewController()), nullptr);
    // With an empty list the title falls back to the current date.
    EXPECT_FALSE(screen->isScaling());  // nothing to make: the timer stopped at its first tick
    EXPECT_TRUE(screen->swipeableView()->activeCards().empty());
    EXPECT_EQ(screen->title(), titleFor(foundation::Date::now()));
    EXPECT_THAT(itemTitles(screen->toolbarItems()), ElementsAre("Oldest", "Rewind", "Newest"));
    EXPECT_EQ(screen->navigationItem()->leftBarButtonItems().front()->title(), "Done");

    // Opening took 0.1 s, so at 0.95 s no alert is up yet, and at 1.05 s it is.
    driver.advance(0.85);
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    driver.advance(0.1);
    const auto alert = std::dynamic_pointer_cast<ui::AlertController>(screen->presentedViewController());
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), "Memories");
    EXPECT_EQ(alert->message(), "Every day you launch Vayuna, a new entry is added to this screen");
    // With no actions, only its own timer or a tap can close the alert.
    EXPECT_TRUE(alert->actions().empty());
    // Still shown at 3.95 s and gone by 4.45 s, so it closes itself roughly three seconds after it
    // appears.
    driver.advance(2.9);
    EXPECT_EQ(screen->presentedViewController(), alert);
    driver.advance(0.5);
    EXPECT_EQ(screen->presentedViewController(), nullptr);

    // The toolbar's actions do nothing visible and leave nothing busy.
    screen->oldest();
    EXPECT_FALSE(screen->cardsLongAnimationInProgress());
    screen->newest();
    EXPECT_FALSE(screen->cardsLongAnimationInProgress());
    // With no cards, rewind is only required to return without effect.
    screen->rewind();
}

TEST_F(MemoriesTest, ATapAnywhereClosesTheExplanationAtOnce) {
    auto screen = open({});
    // 0.1 s for opening plus 1.5 s puts the explanation alert on screen before the tap.
    driver.advance(1.5);
    ASSERT_NE(screen->demoAlert(), nullptr);
    ui::EventDispatcher dispatcher{window};
    ui::SyntheticTouches touches{dispatcher, driver};
    touches.tap({15, 30});
    driver.advance(0.5);
    EXPECT_EQ(screen->demoAlert(), nullptr);
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    driver.advance(3);  // its own timer finds nothing left to close
    // root's presented controller is the navigation controller; nothing over it means the alert's
    // late timer did not close anything else.
    EXPECT_EQ(root->presentedViewController()->presentedViewController(), nullptr);
}

TEST_F(MemoriesTest, RecordedSnapshotsDecideDemoModeAndWhetherTheDemoListFollows) {
    struct Case {
        int recorded;
        std::size_t shown;
        bool demo;
    };
    // With 0 recorded the 2 demo days are shown in demo mode; with 2 recorded both lists are shown
    // (4) and demo mode stays; with 3 recorded only those 3 are shown and demo mode is off.
    for (const Case c : {Case{0, 2, true}, Case{2, 4, true}, Case{3, 3, false}}) {
        vayuna::memoriesSnapshotList() = days(c.recorded);
        auto screen = open(days(2));
        EXPECT_EQ(screen->snapshots().size(), c.shown) << c.recorded;
        EXPECT_EQ(screen->isDemo(), c.demo) << c.recorded;
        driver.advance(1.5);
        EXPECT_EQ(screen->demoAlert() != nullptr, c.demo) << c.recorded;
        // Dismissing and waiting 4 s lets any alert timer run out before the next case presents
        // again.
        root->dismiss(false);
        driver.advance(4);
    }
}

TEST_F(MemoriesTest, CardsAreMadeOneATickSizedForTheScreenAndFannedBelowTheTop) {
    vayuna::memoriesSnapshotList() = days(3);
    // The fourth snapshot is a landscape picture with a default date.
    vayuna::memoriesSnapshotList()[1]->image = std::nullopt;  // a plain card stands in for it
    vayuna::memoriesSnapshotList().push_back(MemoriesSnapshot::create(picture({600, 300}, gfx::Color::white()), {}));
    auto screen = open({});
    // The recorded list alone is used here because the demo list is empty, and scaling has already
    // finished within the 0.1 s of opening.
    ASSERT_FALSE(screen->isScaling());
    ASSERT_EQ(screen->scaledSnapshots().size(), 4u);
    // 393 - 852 * 0.15 = 265.2, so the portrait cards must be 265.2 to 275.2 points wide (give or
    // take 0.5) with the screen's 852 / 393 ≈ 2.17 ratio.
    const double low = 393 - 852 * 0.15;
    for (std::size_t i : {0u, 2u}) {
        const auto size = screen->scaledSnapshots()[i]->image->size();
        EXPECT_GE(size.width, low - 0.5);
        EXPECT_LE(size.width, low + 10.5);
        EXPECT_NEAR(size.height / size.width, 852.0 / 393, 0.01) << i;
    }
    // The plain card is sized as for a square picture: 0.75 c high, 0.75 c r wide.
    const auto plain = screen->scaledSnapshots()[1]->image->size();
    // For the plain card that gives a height from 0.75 * 265.2 = 198.9 to 0.75 * 275.2 = 206.4.
    EXPECT_GE(plain.height, 0.75 * low - 0.5);
    EXPECT_LE(plain.height, 0.75 * (low + 10) + 0.5);
    EXPECT_NEAR(plain.width / plain.height, 852.0 / 393, 0.01);
    const auto landscape = screen->scaledSnapshots()[3]->image->size();
    // A landscape picture stays wider than it is tall.
    EXPECT_LT(landscape.height, landscape.width);

    driver.advance(1);
    const auto active = screen->swipeableView()->activeCards();
    ASSERT_EQ(active.size(), 4u);
    EXPECT_EQ(active.front()->transform(), gfx::AffineTransform::identity());
    for (std::size_t i : {1u, 2u}) {
        const auto t = active[i]->transform();
        // atan2(b, a) turns each transform back into an angle in degrees; card i is rotated by
        // sin(0.5 * i) degrees, about 0.479 for the second card and 0.841 for the third, while the
        // top card is left unrotated.
        EXPECT_NEAR(std::atan2(t.b, t.a) * 180 / M_PI, std::sin(0.5 * i), 1e-9);
    }
}

TEST_F(MemoriesTest, OldestThrowsAllButTheLastCardAndNewestBringsThemBackInStep) {
    vayuna::memoriesSnapshotList() = days(5);
    auto screen = open({});
    driver.advance(0.5);
    const auto& stack = screen->swipeableView();
    std::vector<std::size_t> counts;
    screen->oldest();
    // The second call comes while the first throw sequence runs, so it changes nothing.
    screen->oldest();  // ignored while busy
    driver.advance(0.05);
    for (int i = 0; i < 5; ++i) {
        counts.push_back(stack->activeCards().size());
        driver.advance(0.3);
    }
    // One card leaves in each 0.3 s sample until a single card, the oldest, is left.
    EXPECT_THAT(counts, ElementsAre(4, 3, 2, 1, 1));
    EXPECT_FALSE(screen->cardsLongAnimationInProgress());
    EXPECT_EQ(screen->title(), titleFor(foundation::Date(800000000.0 - 4 * 86400.0)));
    // After another 3 s the thrown cards have left the container, so only the kept card remains a
    // subview.
    driver.advance(3);
    EXPECT_EQ(stack->containerView()->subviews().size(), 1u);  // the thrown ones left the screen

    std::vector<std::string> titles;
    screen->newest();
    driver.advance(0.05);
    // Samples are 0.15 s apart, a fifth of 0.75 s, while the cards are brought back one by one and
    // the title updates with them.
    for (int i = 0; i < 4; ++i) {
        titles.push_back(screen->title());
        driver.advance(0.75 / 5);
    }
    EXPECT_EQ(titles.back(), titleFor(foundation::Date(800000000.0)));
    EXPECT_EQ(stack->activeCards().size(), 5u);
    driver.advance(0.5);
    EXPECT_FALSE(screen->cardsLongAnimationInProgress());

    // Rewinding right after a left swipe puts the card back, restoring all five and the newest
    // title.
    stack->swipeTopCard(Direction::Left);
    screen->rewind();
    EXPECT_EQ(stack->activeCards().size(), 5u);
    EXPECT_EQ(screen->title(), titleFor(foundation::Date(800000000.0)));
}

TEST_F(MemoriesTest, ItsSwipeRuleAllowsEveryDirectionButNeverTheLastCard) {
    vayuna::memoriesSnapshotList() = days(3);
    auto screen = open({});
    const auto& stack = screen->swipeableView();
    const auto top = stack->topCard();
    const double h = stack->bounds().height();
    // Movement values are upward (30% of the height, fast upward last value), diagonal, backwards
    // (moved right 200 while the last value points left) and a flick (moved only 10 but with a
    // last value of 800 to the right).
    const vayuna::Movement up{{}, {10, -0.3 * h}, {20, -900}};
    const vayuna::Movement diagonal{{}, {-300, -300}, {-10, -10}};
    const vayuna::Movement backwards{{}, {200, 0}, {-50, 0}};
    const vayuna::Movement flick{{}, {10, 0}, {800, 0}};
    EXPECT_TRUE(stack->shouldSwipeView(top, up, *stack));
    EXPECT_EQ(stack->allowedDirection, Direction::All);
    EXPECT_TRUE(stack->shouldSwipeView(top, diagonal, *stack));
    // Only the backwards movement is refused, since its last value points against its offset.
    EXPECT_FALSE(stack->shouldSwipeView(top, backwards, *stack));
    EXPECT_TRUE(stack->shouldSwipeView(top, flick, *stack));
    stack->swipeTopCard(Direction::Up);
    stack->swipeTopCard(Direction::Down);
    // Two swipes leave one of the three cards, and the last card is refused even for a clear
    // flick.
    EXPECT_FALSE(stack->shouldSwipeView(stack->topCard(), flick, *stack));
}

TEST_F(MemoriesTest, ExportSharesTheTopCardsPictureFromAViewAroundTheButton) {
    vayuna::memoriesSnapshotList() = days(3);
    auto screen = open({});
    auto bar = ui::View::create({{300, 40}, {60, 44}});
    auto button = ui::Button::create(ui::ButtonType::custom);
    bar->addSubview(button);
    screen->view()->addSubview(bar);
    screen->exportButtonPressed(*button);
    const auto exported = screen->socialExport();
    ASSERT_NE(exported, nullptr);
    const auto source = exported->sourceButton();
    ASSERT_NE(source, nullptr);
    // The bar is 60 by 44, so the 100 by 84 source view reaches 20 points beyond it on every side.
    EXPECT_EQ(source->bounds().size, (gfx::Size{100, 84}));
    EXPECT_FALSE(source->isUserInteractionEnabled());  // the bar's items stay tappable
    // The shared picture has the size of the top card's scaled image.
    EXPECT_EQ(exported->image()->size(), screen->scaledSnapshots().front()->image->size());
    // The share sheet is presented over the navigation controller, one level above the memories
    // screen.
    const auto sheet = std::dynamic_pointer_cast<ui::AlertController>(root->presentedViewController()->presentedViewController());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->title(), "Share image");

    auto loose = ui::Button::create(ui::ButtonType::custom);
    screen->exportButtonPressed(*loose);  // no superview: nothing
    EXPECT_EQ(screen->socialExport(), exported);
}

TEST_F(MemoriesTest, DoneTurningOrClosingMidFlingLeavesNothingRunning) {
    vayuna::memoriesSnapshotList() = days(4);
    auto opened = open({});
    // Weak pointers show whether the controller and its card stack are freed once the test drops
    // its own reference.
    const std::weak_ptr<MemoriesViewController> weak = opened;
    const std::weak_ptr<vayuna::KestSwipeableView> stack = opened->swipeableView();
    // A fling and an oldest sequence are both running when the screen is closed.
    opened->swipeableView()->swipeTopCard(Direction::Right);
    opened->oldest();
    opened->dismissSelf();
    opened.reset();
    driver.advance(0.6);
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_TRUE(weak.expired());
    EXPECT_TRUE(stack.expired());
    // Time is run on so that any timers still scheduled fire after the objects are gone.
    driver.advance(3);

    // A size change closes it at once.
    auto screen = open({});
    // Turning to landscape size is enough to dismiss the screen.
    root->transitionToSize({852, 393});
    driver.advance(0.5);
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

TEST(MemoriesFromThePager, TheMemoriesButtonPresentsTheScreenOverAPictureOfThePages) {
    dispatch::TestDriver driver;
    shell_test::StoredState stored;
    auto manager = stratocore::Stratocore::create(stratocore::WeatherData::getSample(stratocore::WeatherData::Units::imperial));
    shell_test::ShownPager shown{manager};
    const auto main = std::static_pointer_cast<vayuna::WeatherViewController>(shown.page(1));
    // Page 1 is the main weather page; its memories callback must be set for the button to do
    // anything.
    ASSERT_TRUE(main->memoriesPressed);
    main->memoriesButton()->sendActions(ui::ControlEvent::touchUpInside);
    driver.advance(0.1);
    const auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(shown.pager->presentedViewController());
    ASSERT_NE(navigation, nullptr);
    const auto screen = std::dynamic_pointer_cast<MemoriesViewController>(navigation->topViewController());
    ASSERT_NE(screen, nullptr);
    // With nothing recorded and no demo list passed by the button, the screen is in demo mode with
    // no snapshots at all.
    EXPECT_TRUE(screen->isDemo());
    EXPECT_TRUE(screen->snapshots().empty());
}

} // namespace
