/*
 * Tests a page view controller paging through three recording controllers, "daily", "main" and
 * "weekly", served by ListSource. ListSource acts as both data source and delegate, and it writes
 * delegate calls into the same log the pages write their appearance callbacks into, so a single
 * log shows how the two interleave. The fixture builds everything from the initializer of
 * `window`, so the members declared before it must already exist. Each test drives synthetic
 * touches or `setViewControllers` and advances the test clock. It then checks the filtered log,
 * which controller is parented, the page control and snapshot colours.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ui/ControllerTestSupport.h"
#include "ui/EventDispatcher.h"
#include "ui/PageControl.h"
#include "ui/PageViewController.h"
#include "ui/ScrollView.h"
#include "ui/Snapshot.h"
#include "ui/SyntheticTouches.h"

namespace {

using controller_testing::Log;
using controller_testing::RecordingController;
using controller_testing::showInWindow;
using ::testing::ElementsAre;

/// Pages from a fixed list, no wrap-around; logs the delegate calls into the shared log.
class ListSource final : public ui::PageViewControllerDataSource, public ui::PageViewControllerDelegate {
public:
    ListSource(std::vector<std::shared_ptr<ui::ViewController>> pages, std::shared_ptr<Log> log)
        : pages_(std::move(pages)), log_(std::move(log)) {}

    // Finds the page by identity. The first page gives 0 and an unknown page gives -1, and both
    // fail `i > 0` and return nullptr, so the list never wraps.
    std::shared_ptr<ui::ViewController> viewControllerBefore(ui::PageViewController&, ui::ViewController& page) override {
        const int i = indexOf(page);
        return i > 0 ? pages_[i - 1] : nullptr;
    }
    std::shared_ptr<ui::ViewController> viewControllerAfter(ui::PageViewController&, ui::ViewController& page) override {
        const int i = indexOf(page);
        // The `i >= 0` guard matters: without it an unknown page (-1) would get `pages_[0]`. For
        // the last page, 2 + 1 < 3 fails, so it returns nullptr.
        return i >= 0 && i + 1 < static_cast<int>(pages_.size()) ? pages_[i + 1] : nullptr;
    }
    std::optional<int> presentationCount(ui::PageViewController&) override { return static_cast<int>(pages_.size()); }
    int presentationIndex(ui::PageViewController& pager) override {
        // Reports the index of the front displayed page, which drives the page control's current
        // dot. An empty list or an unknown page clamps to 0.
        return pager.viewControllers().empty() ? 0 : std::max(0, indexOf(*pager.viewControllers().front()));
    }

    void willTransitionTo(ui::PageViewController&, const std::vector<std::shared_ptr<ui::ViewController>>& pending) override {
        log_->push_back("willTransitionTo " + pending.front()->title());
    }
    void didFinishAnimating(ui::PageViewController&, bool, const std::vector<std::shared_ptr<ui::ViewController>>& previous,
                            bool completed) override {
        // Records the title of the page being left and whether the move finished, e.g. "didFinish
        // from main completed".
        log_->push_back("didFinish from " + previous.front()->title() + (completed ? " completed" : " cancelled"));
    }

private:
    int indexOf(const ui::ViewController& page) const {
        for (std::size_t i = 0; i < pages_.size(); ++i) {
            // Compares addresses, not titles, so two pages with the same title would still be told
            // apart.
            if (pages_[i].get() == &page) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    std::vector<std::shared_ptr<ui::ViewController>> pages_;
    std::shared_ptr<Log> log_;
};

class PageViewControllerTest : public ::testing::Test {
protected:
    // Creates the three pages, installs one source object as both data source and delegate, shows
    // "main" without animation and lays out. It clears the log last, so tests see none of the
    // setup callbacks.
    std::shared_ptr<ui::Window> setUpPager() {
        for (const char* name : {"daily", "main", "weekly"}) {
            pages.push_back(RecordingController::create(name, log));
        }
        source = std::make_shared<ListSource>(pages, log);
        pager->setDataSource(source);
        pager->setDelegate(source);
        pager->setViewControllers({pages[1]}, ui::PageDirection::reverse, false);
        auto shown = showInWindow(pager);
        shown->layoutIfNeeded();
        log->clear();
        return shown;
    }

    /// Only the appearance and delegate entries: layout passes depend on frames.
    Log events() const {
        Log result;
        for (const auto& entry : *log) {
            // This is a substring test, so "main:didLoad", or any entry naming a layout or move
            // hook, is dropped wherever the word appears.
            if (entry.find("Layout") == std::string::npos && entry.find("Move") == std::string::npos &&
                entry.find("didLoad") == std::string::npos) {
                result.push_back(entry);
            }
        }
        return result;
    }

    // Drags horizontally at y 400 over 0.2 s in 10 steps, then runs the clock 2 s so every settle
    // animation and delegate call has finished before the test asserts. Right to left moves
    // forward; left to right moves back.
    void flick(double fromX, double toX) {
        touches.drag({fromX, 400}, {toX, 400}, {.duration = 0.2, .steps = 10});
        driver.advance(2.0);
    }

    dispatch::TestDriver driver;
    std::shared_ptr<Log> log = std::make_shared<Log>();
    std::vector<std::shared_ptr<ui::ViewController>> pages;
    std::shared_ptr<ListSource> source;
    std::shared_ptr<ui::PageViewController> pager = ui::PageViewController::create();
    // Must come after driver, log, pages, source and pager, because setUpPager uses them during
    // member initialization.
    std::shared_ptr<ui::Window> window = setUpPager();
    // Declared after `window` because it is built from it; `touches` in turn needs both the
    // dispatcher and the driver.
    ui::EventDispatcher dispatcher{window};
    ui::SyntheticTouches touches{dispatcher, driver};
};

// The dot count of 3 and current dot 1 come from presentationCount and from presentationIndex of
// "main". Only the shown page is parented, so "daily" has no parent.
TEST_F(PageViewControllerTest, ItsViewHoldsThePagingScrollViewAndAPageControlAsDirectSubviews) {
    const auto& subviews = pager->view()->subviews();
    ASSERT_EQ(subviews.size(), 2u);
    auto scroll = std::dynamic_pointer_cast<ui::ScrollView>(subviews[0]);
    auto dots = std::dynamic_pointer_cast<ui::PageControl>(subviews[1]);
    ASSERT_TRUE(scroll && dots);
    EXPECT_TRUE(scroll->isPagingEnabled());
    EXPECT_EQ(dots->numberOfPages(), 3);
    EXPECT_EQ(dots->currentPage(), 1);
    EXPECT_EQ(pages[1]->appearanceState(), ui::AppearanceState::appeared);
    EXPECT_EQ(pages[0]->parent(), nullptr);
}

// The delegate's willTransitionTo comes before any appearance callback, and didFinish comes after
// the last one. The page left behind is detached from the pager.
TEST_F(PageViewControllerTest, ACompletedSwipeShowsTheNextPageInThePlatformsCallbackOrder) {
    flick(300, 60);

    EXPECT_THAT(events(), ElementsAre("willTransitionTo weekly", "main:willDisappear", "weekly:willAppear",
                                      "main:didDisappear", "weekly:didAppear", "didFinish from main completed"));
    ASSERT_EQ(pager->viewControllers().size(), 1u);
    EXPECT_EQ(pager->viewControllers().front(), pages[2]);
    EXPECT_EQ(pager->pageControl()->currentPage(), 2);
    EXPECT_EQ(pages[1]->parent(), nullptr);
    EXPECT_EQ(pages[2]->parent(), pager);
}

TEST_F(PageViewControllerTest, ACancelledSwipeLeavesThePageInPlaceAndUndoesTheAppearance) {
    touches.touchDown({300, 400});
    // Five moves of 10 points, each 0.05 s, carry the finger only 50 points to x 250, and the
    // pager does not complete this drag.
    for (double x = 290; x >= 250; x -= 10) {
        touches.moveTo({x, 400}, 0.05);
    }
    touches.touchUp(0.3);
    driver.advance(2.0);

    // Cancelling runs the appearance in reverse: "weekly" starts to disappear and "main" to
    // reappear before either did-callback fires.
    EXPECT_THAT(events(), ElementsAre("willTransitionTo weekly", "main:willDisappear", "weekly:willAppear",
                                      "weekly:willDisappear", "main:willAppear", "weekly:didDisappear",
                                      "main:didAppear", "didFinish from main cancelled"));
    EXPECT_EQ(pager->viewControllers().front(), pages[1]);
    EXPECT_EQ(pages[2]->parent(), nullptr);
    EXPECT_EQ(pages[2]->viewIfLoaded()->superview(), nullptr);
}

TEST_F(PageViewControllerTest, TheEndsOfTheDataSourceDoNotWrap) {
    // The first flick moves back from "main" to "daily". The second starts on the first page,
    // where viewControllerBefore returns nullptr.
    flick(60, 300);
    ASSERT_EQ(pager->viewControllers().front(), pages[0]);
    log->clear();

    flick(60, 300);

    EXPECT_EQ(pager->viewControllers().front(), pages[0]);
    // With no page before "daily", the delegate is never told and no appearance callback fires.
    EXPECT_TRUE(events().empty());
    EXPECT_EQ(pager->pageControl()->currentPage(), 0);
}

TEST_F(PageViewControllerTest, WithoutADataSourceNothingSwipesAndNoPageControlShows) {
    // With an empty data source, nothing can be found to swipe to. The page control is removed,
    // leaving the scroll view as the only subview.
    pager->setDataSource({});
    flick(300, 60);
    EXPECT_EQ(pager->viewControllers().front(), pages[1]);
    EXPECT_TRUE(events().empty());
    EXPECT_EQ(pager->pageControl(), nullptr);
    EXPECT_EQ(pager->view()->subviews().size(), 1u);
}

TEST_F(PageViewControllerTest, SettingAPageSwapsTheAppearanceOfTheOldAndTheNew) {
    bool finished = false;
    // A non-animated set calls its completion with true before returning. The old page fully
    // disappears before the new one begins to appear.
    pager->setViewControllers({pages[0]}, ui::PageDirection::reverse, false, [&](bool f) { finished = f; });
    EXPECT_TRUE(finished);
    EXPECT_THAT(events(), ElementsAre("main:willDisappear", "main:didDisappear", "daily:willAppear", "daily:didAppear"));
    EXPECT_EQ(pager->pageControl()->currentPage(), 0);
}

/// The colour at a window point of a snapshot at scale 1, as 0xRRGGBB.
std::uint32_t rgbAt(const gfx::Image& image, int x, int y) {
    return image.pixels()[static_cast<std::size_t>(y * image.pixelWidth() + x)] & 0xFFFFFFu;
}

TEST_F(PageViewControllerTest, ASwipedPagerDrawsTheNewPageAndThenTheOneBeyondIt) {
    // Page i gets colour i: "daily" red, "main" green, "weekly" blue.
    const gfx::Color colours[] = {gfx::Color::red(), gfx::Color::green(), gfx::Color::blue()};
    for (int i = 0; i < 3; ++i) {
        pages[i]->view()->setBackgroundColor(colours[i]);
    }
    const auto before = ui::snapshot(*window, {.scale = 1});
    flick(300, 60);
    const auto middle = ui::snapshot(*window, {.scale = 1});
    flick(60, 300);
    flick(60, 300);
    const auto last = ui::snapshot(*window, {.scale = 1});

    // The point (196, 300) shows the shown page: green for "main" first, then red after the two
    // backward flicks reach "daily".
    EXPECT_EQ(rgbAt(before, 196, 300), 0x00FF00u);
    // After the forward flick, blue at both a left and a lower-right point shows "weekly" fills
    // the window.
    EXPECT_EQ(rgbAt(middle, 20, 300), 0x0000FFu);
    EXPECT_EQ(rgbAt(middle, 380, 700), 0x0000FFu);
    EXPECT_EQ(rgbAt(last, 196, 300), 0xFF0000u);
}

TEST_F(PageViewControllerTest, AnAnimatedSetSlidesThePagesAndCompletesAfterTheSlide) {
    struct Case {
        std::size_t target;
        ui::PageDirection direction;
        const char* arriving;
        // Halfway, the left half of the screen shows one page and the right half the other.
        std::uint32_t leftHalf;
        std::uint32_t rightHalf;
    };
    const Case cases[] = {
        {2, ui::PageDirection::forward, "weekly", 0x00FF00u, 0x0000FFu},
        {0, ui::PageDirection::reverse, "daily", 0xFF0000u, 0x00FF00u},
    };
    const gfx::Color colours[] = {gfx::Color::red(), gfx::Color::green(), gfx::Color::blue()};
    for (int i = 0; i < 3; ++i) {
        pages[i]->view()->setBackgroundColor(colours[i]);
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arriving);
        // Each case starts from "main" without animation and clears the log, so one case leaves no
        // state for the next.
        pager->setViewControllers({pages[1]}, ui::PageDirection::forward, false);
        log->clear();
        int completions = 0;
        pager->setViewControllers({pages[c.target]}, c.direction, true, [&](bool finished) {
            EXPECT_TRUE(finished);
            ++completions;
        });
        const std::string arriving = c.arriving;
        EXPECT_EQ(pager->viewControllers().front(), pages[c.target]) << "the list changes at once";
        // Only the will-callbacks fire at once. The did-callbacks wait for the slide to end.
        EXPECT_THAT(events(), ElementsAre("main:willDisappear", arriving + ":willAppear"));

        // At 0.15 s, half of the slide, the leaving and arriving pages share the screen. Going
        // forward, green "main" is on the left and blue "weekly" on the right. In reverse, red
        // "daily" is on the left and green "main" on the right.
        driver.advance(0.15);
        const auto halfway = ui::snapshot(*window, {.scale = 1});
        EXPECT_EQ(rgbAt(halfway, 60, 300), c.leftHalf);
        EXPECT_EQ(rgbAt(halfway, 330, 300), c.rightHalf);
        driver.advance(0.149);
        EXPECT_EQ(completions, 0);
        // 0.15 + 0.149 = 0.299 s gives no completion, and the extra 0.001 s reaches 0.3 s, so the
        // completion runs exactly when the slide ends.
        driver.advance(0.001);
        EXPECT_EQ(completions, 1);
        EXPECT_THAT(events(), ElementsAre("main:willDisappear", arriving + ":willAppear", "main:didDisappear",
                                          arriving + ":didAppear"));
        EXPECT_EQ(pages[1]->parent(), nullptr);
        EXPECT_EQ(pager->pageControl()->currentPage(), static_cast<int>(c.target));
        const auto after = ui::snapshot(*window, {.scale = 1});
        // Both sample points show the target's colour, so the arriving page fills the window: blue
        // for "weekly", red for "daily".
        EXPECT_EQ(rgbAt(after, 20, 300), c.target == 2 ? 0x0000FFu : 0xFF0000u);
        EXPECT_EQ(rgbAt(after, 380, 300), c.target == 2 ? 0x0000FFu : 0xFF0000u);
    }
}

TEST_F(PageViewControllerTest, ASlideHoldsOffSwipesAndAnotherSetEndsItAtOnce) {
    int completions = 0;
    pager->setViewControllers({pages[2]}, ui::PageDirection::forward, true, [&](bool) { ++completions; });
    // This drag falls inside the slide and adds nothing to the log.
    touches.drag({300, 400}, {60, 400}, {.duration = 0.1, .steps = 6});
    pager->setViewControllers({pages[0]}, ui::PageDirection::reverse, false);
    // The non-animated set ends the running slide before returning, so its completion has already
    // run once.
    EXPECT_EQ(completions, 1);
    driver.advance(1.0);
    EXPECT_EQ(completions, 1) << "the ended slide does not complete again";

    // The ended slide still delivers "main" and "weekly" their did-callbacks before the swap from
    // "weekly" to "daily" begins.
    EXPECT_THAT(events(), ElementsAre("main:willDisappear", "weekly:willAppear", "main:didDisappear",
                                      "weekly:didAppear", "weekly:willDisappear", "weekly:didDisappear",
                                      "daily:willAppear", "daily:didAppear"));
    EXPECT_EQ(pager->viewControllers().front(), pages[0]);
    EXPECT_EQ(pages[2]->parent(), nullptr);
    EXPECT_EQ(pages[1]->parent(), nullptr);
    // Scrolling is enabled again once the slide is ended.
    EXPECT_TRUE(pager->scrollView()->isScrollEnabled());
}

} // namespace
