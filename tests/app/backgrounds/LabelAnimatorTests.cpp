#include <gtest/gtest.h>

#include "dispatch/TestDriver.h"
#include "ui/Label.h"

#include "backgrounds/LabelAnimator.h"

namespace {

using vayuna::LabelAnimator;
using vayuna::LabelType;

TEST(LabelAnimatorTest, ItCountsWithAnEaseOutAndShowsTheEndOnlyInTheFinalStep) {
    dispatch::TestDriver driver;
    auto label = ui::Label::create();
    const std::weak_ptr<LabelAnimator> up = LabelAnimator::create(label, 0, 20, 1.0, LabelType::mainTemperature);
    driver.advance(0.2);
    EXPECT_EQ(label->text(), "7°");  // 1 - 0.8² = 0.36 of 20, truncated
    driver.advance(0.3);
    EXPECT_EQ(label->text(), "15°");
    driver.advance(0.5 + 1.0 / 60);
    EXPECT_EQ(label->text(), "19°");  // the end value waits for the final step
    driver.advance(0.1);
    EXPECT_EQ(label->text(), "20°");
    EXPECT_TRUE(up.expired());  // the frames stopped and let go of it

    auto down = LabelAnimator::create(label, 30, 10, 1.0, LabelType::maxTemp);
    driver.advance(0.4);
    EXPECT_EQ(label->text(), "↑18");  // 12.8 below 30, truncated towards zero
    driver.advance(1);
    EXPECT_EQ(label->text(), "↑10");
    EXPECT_TRUE(down->isFinished());
}

TEST(LabelAnimatorTest, EachKindHasItsTextAndNoDurationIsFinishedAtOnce) {
    dispatch::TestDriver driver;
    auto label = ui::Label::create();
    const std::pair<LabelType, const char*> texts[] = {
        {LabelType::mainTemperature, "-3°"}, {LabelType::feelsLike, "Feels like -3°"},
        {LabelType::minTemp, "↓-3"},         {LabelType::maxTemp, "↑-3"},
        {LabelType::humidity, "Humidity: -3%"},
    };
    for (const auto& [type, text] : texts) {
        const auto animator = LabelAnimator::create(label, 20, -3, 0, type);
        EXPECT_EQ(label->text(), text);
        EXPECT_TRUE(animator->isFinished());
    }
    // A label that goes away leaves the count running harmlessly to its end.
    auto gone = ui::Label::create();
    const std::weak_ptr<LabelAnimator> counting = LabelAnimator::create(gone, 0, 65, 0.5, LabelType::humidity);
    gone.reset();
    driver.advance(1);
    EXPECT_TRUE(counting.expired());
}

} // namespace
