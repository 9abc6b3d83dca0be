/*
 * Tests the store review request with a real application window. The fixture sets the bundle name,
 * clears recorded requests, installs the sheet presenter and launches the application with a red
 * root view. Its destructor restores the bundle info and presenter and resets the application. The
 * tests check request times against Date::now(), that only one sheet is shown at a time, the
 * sheet's size and dimming, and that both Not Now and a star close it.
 */
#include <gtest/gtest.h>

#include "dispatch/TestDriver.h"
#include "foundation/Bundle.h"
#include "services/review/StoreReview.h"
#include "ui/ReviewSheetController.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Snapshot.h"
#include "ui/Window.h"

namespace {

class StoreReviewTest : public ::testing::Test {
protected:
    StoreReviewTest() {
        // The info dictionary is copied before it is changed, so the destructor can put it back.
        previousInfo_ = foundation::Bundle::main()->infoDictionary();
        auto info = previousInfo_;
        info.insert_or_assign("CFBundleName", foundation::PropertyList(std::string("Vayuna")));
        foundation::Bundle::main()->setInfoDictionary(info);
        review::StoreReview::clearRequests();
        // What the application runner installs at launch.
        previousPresenter_ = review::StoreReview::setPresenter([] { ui::ReviewSheetController::presentOverFrontmost(); });
        ui::Application::shared().launch(std::make_shared<Delegate>(), window, "no storyboard");
        ui::Application::shared().setRootViewController(root);
        root->view()->setBackgroundColor(gfx::Color::red());
    }
    ~StoreReviewTest() override {
        ui::Application::shared().reset();
        foundation::Bundle::main()->setInfoDictionary(previousInfo_);
        review::StoreReview::setPresenter(previousPresenter_);
    }

    struct Delegate : ui::ApplicationDelegate {};
    dispatch::TestDriver driver;
    // The window is 393 × 852 points at scale 1, and the snapshot scale below is worked out from
    // its width.
    std::shared_ptr<ui::Window> window = ui::Window::create({393, 852}, 1);
    std::shared_ptr<ui::ViewController> root = ui::ViewController::create();
    foundation::PropertyList::Dictionary previousInfo_;
    review::StoreReview::Presenter previousPresenter_;
};

TEST_F(StoreReviewTest, RecordsEveryRequestAndShowsOneSmallSheetOverTheScreen) {
    // Time is advanced before the first request, and the second request comes one step later, so
    // the two recorded times differ by exactly 1.
    driver.advance(5);
    const auto firstTime = foundation::Date::now();
    review::StoreReview::requestReview();
    driver.advance(1);
    review::StoreReview::requestReview();
    ASSERT_EQ(review::StoreReview::requests().size(), 2u);
    EXPECT_EQ(review::StoreReview::requests()[0], firstTime);
    EXPECT_EQ(review::StoreReview::requests()[1], firstTime.addingTimeInterval(1));

    const auto sheet = ui::ReviewSheetController::visibleSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(root->presentedViewController(), sheet) << "the second request shows no second sheet";
    EXPECT_EQ(sheet->appName(), "Vayuna");

    // Small: the card sits in the middle, the screen still drawn around it.
    window->layoutIfNeeded();
    const auto card = sheet->card()->frame();
    EXPECT_LT(card.width(), 300);
    EXPECT_LT(card.height(), 200);
    const auto picture = ui::snapshot(*window);
    // Card frames are in points, so they are multiplied by the snapshot's pixels per point. The
    // sample is taken 5 points below the card's top, at its middle.
    const double scale = picture.pixelWidth() / 393.0;
    const auto middle = picture.pixelAt(static_cast<int>(card.midX() * scale), static_cast<int>((card.minY() + 5) * scale));
    EXPECT_GT(middle.greenComponent(), 0.9) << "the card is light";
    const auto corner = picture.pixelAt(5, 5);
    // The corner pixel lies outside the card. High red with near-zero green means the red root
    // view still shows there, dimmed.
    EXPECT_GT(corner.redComponent(), 0.5);
    EXPECT_LT(corner.greenComponent(), 0.1) << "the screen shows, dimmed, around the card";
}

TEST_F(StoreReviewTest, NotNowAndAStarBothCloseTheSheet) {
    review::StoreReview::requestReview();
    driver.advance(1);
    auto sheet = ui::ReviewSheetController::visibleSheet();
    ASSERT_NE(sheet, nullptr);
    sheet->notNowButton()->sendActions(ui::ControlEvent::touchUpInside);
    driver.advance(1);
    EXPECT_EQ(ui::ReviewSheetController::visibleSheet(), nullptr);
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_FALSE(sheet->rating().has_value());

    review::StoreReview::requestReview();
    driver.advance(1);
    sheet = ui::ReviewSheetController::visibleSheet();
    ASSERT_NE(sheet, nullptr);
    // Star button 3 gives rating 4, so the buttons are indexed from zero.
    sheet->starButton(3)->sendActions(ui::ControlEvent::touchUpInside);
    driver.advance(1);
    EXPECT_EQ(sheet->rating(), 4);
    EXPECT_EQ(root->presentedViewController(), nullptr);
    // Only the two requests made in this test are recorded, because the fixture clears earlier
    // ones.
    EXPECT_EQ(review::StoreReview::requests().size(), 2u);
}

} // namespace
