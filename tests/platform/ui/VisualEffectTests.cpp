#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ViewsTestSupport.h"
#include "ui/VisualEffectView.h"

namespace {

using ui::VisualEffectView;

class VisualEffectTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness.window->setBackgroundColor(gfx::Color::white());
        auto dark = ui::View::create({0, 0, 160, 480});
        dark->setBackgroundColor(gfx::Color::black());
        harness.window->addSubview(dark);
        panel = VisualEffectView::create(gfx::BlurStyle::light, {60, 100, 200, 100});
        harness.window->addSubview(panel);
        // In front of the panel: never part of its backdrop.
        auto front = ui::View::create({150, 0, 20, 480});
        front->setBackgroundColor(gfx::Color::red());
        harness.window->addSubview(front);
    }

    /// The brightness drawn 15 points left of the black/white edge, inside the panel.
    double brightnessNearTheEdge() {
        const auto frame = harness.window->renderIfNeeded();
        EXPECT_TRUE(frame);
        return frame ? frame->image.pixelAt(145 * 2, 150 * 2).greenComponent() : -1.0;
    }

    views_test::Harness harness;
    std::shared_ptr<VisualEffectView> panel;
};

TEST_F(VisualEffectTest, ScrubbingTheAmountChangesTheDrawnBlur) {
    std::vector<double> seen;
    for (double amount : {0.0, 0.25, 0.5, 1.0}) {
        panel->setEffectAmount(amount);
        seen.push_back(brightnessNearTheEdge());
    }
    EXPECT_EQ(seen[0], 0.0) << "no effect shows the backdrop as it is";
    for (std::size_t i = 1; i < seen.size(); ++i) {
        EXPECT_GT(seen[i], seen[i - 1] + 0.02) << "amount step " << i;
    }
    EXPECT_FALSE(harness.window->renderIfNeeded()) << "nothing changed, nothing drawn";
}

TEST_F(VisualEffectTest, TheBlurIsKeptUntilItsInputsChange) {
    brightnessNearTheEdge();
    const auto drawn = harness.window->renderer().totals().drawCalls;
    panel->setEffectAmount(1.0); // unchanged
    panel->setNeedsLayout();
    harness.window->renderIfNeeded();
    EXPECT_EQ(harness.window->renderer().totals().drawCalls, drawn);
    panel->setStyle(gfx::BlurStyle::dark);
    const double darkened = brightnessNearTheEdge();
    EXPECT_EQ(harness.window->renderer().totals().drawCalls, drawn + 1);
    EXPECT_LT(darkened, 0.5);
}

TEST_F(VisualEffectTest, AmountIsAnAnimatableScalarAndIsClamped) {
    panel->setEffectAmount(3.0);
    EXPECT_EQ(panel->effectAmount(), 1.0);
    ui::PresentationOverrides overrides;
    overrides.scalars[std::string(VisualEffectView::effectAmountKey)] = 0.3;
    panel->setPresentationOverrides(overrides);
    EXPECT_EQ(panel->presentationEffectAmount(), 0.3);
    EXPECT_EQ(panel->effectAmount(), 1.0);
}

TEST_F(VisualEffectTest, ContentViewFillsThePanelAndPassesTouchesToIt) {
    harness.settle();
    EXPECT_EQ(panel->contentView()->frame(), panel->bounds());
    EXPECT_EQ(panel->contentView()->nextResponder().get(), static_cast<ui::Responder*>(panel.get()));
}

} // namespace
