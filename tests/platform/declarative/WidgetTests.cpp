/*
 * Tests declarative buttons, pickers and the progress view. Each test shows a root in the 320 ×
 * 480 test window, drives it with synthetic touches, and finds the backing ui views by text, by
 * type or by walking up superviews.
 */
#include <memory>

#include <gtest/gtest.h>

#include "declarative/Button.h"
#include "declarative/ButtonView.h"
#include "declarative/Picker.h"
#include "declarative/ProgressView.h"
#include "ui/ActivityIndicator.h"
#include "ui/Label.h"
#include "ui/SegmentedControl.h"
#include "ui/ViewSearch.h"

#include "WidgetTestSupport.h"

using namespace declarative;

namespace {

class WidgetTest : public widget_testing::HostedViewTest {};

// Walks from the given view up through its superviews and returns the nearest ButtonView. This
// lets a title label lead to its button, and it returns nullptr when no ancestor is a button.
std::shared_ptr<detail::ButtonView> buttonAbove(const std::shared_ptr<ui::View>& view) {
    for (auto current = view; current != nullptr; current = current->superview()) {
        if (auto button = std::dynamic_pointer_cast<detail::ButtonView>(current)) {
            return button;
        }
    }
    return nullptr;
}

TEST_F(WidgetTest, AButtonTapRunsItsActionOnceAndDimsTheLabelWhilePressed) {
    int taps = 0;
    show(VStack({Button("Change City", [&] { ++taps; }), Text("other")}));
    const auto title = host->findText("Change City");
    const auto button = buttonAbove(title);
    ASSERT_NE(button, nullptr);
    touches.touchDown(middleOf(title));
    // While the finger is down the content is dimmed to highlightedAlpha. Lifting it 0.05 seconds
    // later restores 1 and runs the action exactly once.
    EXPECT_DOUBLE_EQ(button->contentView().alpha(), detail::ButtonView::highlightedAlpha);
    touches.touchUp(0.05);
    EXPECT_DOUBLE_EQ(button->contentView().alpha(), 1.0);
    EXPECT_EQ(taps, 1);
    touches.tap(middleOf(host->findText("other")));
    EXPECT_EQ(taps, 1) << "a tap beside the button runs nothing";
}

TEST_F(WidgetTest, ButtonLabelsTakeTheTintUnlessAColourIsSetOrTheStyleIsPlain) {
    show(VStack({
        Button("tinted", [] {}),
        Button("white", [] {}).foregroundColor(gfx::Color::white()),
        VStack({Button("plain", [] {})}).buttonStyle(ButtonStyle::plain).foregroundColor(gfx::Color::red()),
    }));
    const auto colour = [&](const char* text) {
        const auto label = std::dynamic_pointer_cast<ui::Label>(host->findText(text));
        EXPECT_NE(label, nullptr) << text;
        return label ? label->textColor() : gfx::Color::clear();
    };
    // With no colour set, the label takes the tint rgb(0, 122/255, 1). An explicit white overrides
    // it, and the plain style keeps the red inherited from the enclosing stack.
    EXPECT_EQ(colour("tinted"), gfx::Color::rgb(0.0, 122.0 / 255.0, 1.0));
    EXPECT_EQ(colour("white"), gfx::Color::white());
    EXPECT_EQ(colour("plain"), gfx::Color::red());
}

// The binding logs every write before storing it, so a test can count the writes the picker makes.
// units starts at 1, the "°F" option, which is segment index 1.
struct UnitsPanel {
    std::shared_ptr<std::vector<int>> writes;
    State<int> units{1};
    AnyView body() const {
        auto state = units;
        auto log = writes;
        Binding<int> logged([state] { return *state; },
                            [state, log](int value) {
                                log->push_back(value);
                                state.set(value);
                            });
        return Picker("Temperature Units", logged, {{"°C", 0}, {"°F", 1}})
            .pickerStyle(PickerStyle::segmented)
            .colorScheme(ColorScheme::dark)
            .fixedSize();
    }
};

TEST_F(WidgetTest, APickerWritesOnlyWhenTheChoiceChanges) {
    auto writes = std::make_shared<std::vector<int>>();
    show(UnitsPanel{writes});
    const auto control = ui::firstInSubtree<ui::SegmentedControl>(host->view());
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->selectedSegmentIndex(), 1);
    const gfx::Rect frame = frameOf(control);
    // Taps at a quarter and three quarters of the width hit the two segment centres when the
    // segments split the control evenly; for example minX 0 and width 200 give 50 and 150.
    const gfx::Point celsius{frame.minX() + frame.width() / 4, frame.midY()};
    const gfx::Point fahrenheit{frame.minX() + frame.width() * 3 / 4, frame.midY()};
    touches.tap(fahrenheit);
    settle();
    EXPECT_TRUE(writes->empty()) << "tapping the selected segment writes nothing";
    touches.tap(celsius);
    settle();
    EXPECT_EQ(*writes, std::vector<int>{0});
    EXPECT_EQ(control->selectedSegmentIndex(), 0);
    touches.tap(celsius);
    settle();
    EXPECT_EQ(*writes, std::vector<int>{0});
}

TEST_F(WidgetTest, APickerInTheDarkSchemeDrawsWhiteTitlesOnAGreySegmentAndKeepsItsIdealWidthWhenFixed) {
    show(UnitsPanel{std::make_shared<std::vector<int>>()});
    const auto control = ui::firstInSubtree<ui::SegmentedControl>(host->view());
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->titleColor(), gfx::Color::white());
    ASSERT_TRUE(control->selectedSegmentTintColor());
    EXPECT_LT(control->selectedSegmentTintColor()->redComponent(), 0.5);
    // fixedSize keeps the control at its intrinsic size instead of stretching it to the 320-point
    // window.
    EXPECT_EQ(control->bounds().size, control->intrinsicContentSize().value());
    EXPECT_LT(control->bounds().width(), 320);
}

TEST_F(WidgetTest, AProgressViewIsATurningTwentyPointSpinner) {
    show(ProgressView());
    std::shared_ptr<ui::ActivityIndicator> spinner;
    for (const auto& subview : host->view()->subviews()) {
        // Keeps the first ActivityIndicator among the host view's direct subviews and ignores any
        // later ones.
        spinner = spinner ? spinner : std::dynamic_pointer_cast<ui::ActivityIndicator>(subview);
    }
    ASSERT_NE(spinner, nullptr);
    EXPECT_TRUE(spinner->isAnimating());
    EXPECT_FALSE(spinner->isHidden());
    EXPECT_EQ(spinner->bounds().size, (gfx::Size{20, 20}));
    const int before = spinner->step();
    // A quarter second of driver time must advance the spinner's step, which shows it is turning.
    settle(0.25);
    EXPECT_NE(spinner->step(), before);
}

} // namespace
