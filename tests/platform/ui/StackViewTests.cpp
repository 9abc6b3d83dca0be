/*
 * Checks how a stack view places its arranged views, and how hiding, removing and inserting views
 * change that arrangement. SizedView serves as an arranged view that reports a fixed intrinsic
 * size or none. Each table case builds fresh views and a fresh stack, sets spacing, axis,
 * alignment and distribution, calls layoutIfNeeded, and compares the resulting frames. The second
 * test also reads the stack's own intrinsic size before and after a view is hidden.
 */
#include <memory>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "ui/StackView.h"
#include "ui/View.h"

namespace {

using gfx::Rect;

/// A view with a fixed intrinsic size (or none).
class SizedView : public ui::View {
public:
    // Goes through shared_ptr because the constructor is private. The frame defaults to empty;
    // only the flexible view is given one.
    static std::shared_ptr<SizedView> create(std::optional<gfx::Size> size, const Rect& frame = {}) {
        std::shared_ptr<SizedView> view(new SizedView(size));
        view->setFrame(frame);
        return view;
    }
    // Returning nullopt reports no intrinsic size, so the stack falls back on the view's frame (30
    // x 30 in the table) for the dimension it does not stretch.
    std::optional<gfx::Size> intrinsicContentSize() const override { return size_; }

private:
    explicit SizedView(std::optional<gfx::Size> size) : size_(size) {}
    std::optional<gfx::Size> size_;
};

// One table row; the expected frames are listed in the order fixed, flexible, tall.
struct StackCase {
    const char* name;
    ui::StackAxis axis;
    ui::StackAlignment alignment;
    ui::StackDistribution distribution;
    std::vector<Rect> frames;
};

// In horizontal fill, 200 minus two 10-point gaps minus 40 and 50 leaves 90 for the flexible view,
// which spans x 50 to 140, so the tall view starts at 150. fillEqually gives each view (200 - 20)
// / 3 = 60. Vertical fill leaves 100 - 20 - 20 - 40 = 20 for the flexible height.
TEST(StackView, PlacesItsViewsByAxisAlignmentAndDistribution) {
    using ui::StackAlignment;
    using ui::StackAxis;
    using ui::StackDistribution;
    // A 200 x 100 stack, spacing 10, of a 40 x 20 view, a view with no intrinsic size (30 x 30 now) and a
    // 50 x 40 view.
    const std::vector<StackCase> cases{
        {"horizontal fill: the view without a size takes the rest",
         StackAxis::horizontal,
         StackAlignment::fill,
         StackDistribution::fill,
         {{0, 0, 40, 100}, {50, 0, 90, 100}, {150, 0, 50, 100}}},
        {"horizontal centred",
         StackAxis::horizontal,
         StackAlignment::center,
         StackDistribution::fill,
         {{0, 40, 40, 20}, {50, 35, 90, 30}, {150, 30, 50, 40}}},
        {"horizontal equal lengths, trailing",
         StackAxis::horizontal,
         StackAlignment::trailing,
         StackDistribution::fillEqually,
         {{0, 80, 60, 20}, {70, 70, 60, 30}, {140, 60, 60, 40}}},
        {"vertical leading: the flexible view shrinks to what is left",
         StackAxis::vertical,
         StackAlignment::leading,
         StackDistribution::fill,
         {{0, 0, 40, 20}, {0, 30, 30, 20}, {0, 60, 50, 40}}},
    };
    for (const StackCase& c : cases) {
        auto fixed = SizedView::create(gfx::Size{40, 20});
        auto flexible = SizedView::create(std::nullopt, {0, 0, 30, 30});
        auto tall = SizedView::create(gfx::Size{50, 40});
        auto stack = ui::StackView::create({fixed, flexible, tall}, {0, 0, 200, 100});
        stack->setSpacing(10);
        stack->setAxis(c.axis);
        stack->setAlignment(c.alignment);
        stack->setDistribution(c.distribution);
        stack->layoutIfNeeded();
        EXPECT_EQ(fixed->frame(), c.frames[0]) << c.name;
        EXPECT_EQ(flexible->frame(), c.frames[1]) << c.name;
        EXPECT_EQ(tall->frame(), c.frames[2]) << c.name;
    }
}

TEST(StackView, HiddenViewsTakeNoRoomAndRemovedOnesLeaveTheArrangement) {
    auto a = SizedView::create(gfx::Size{40, 20});
    auto b = SizedView::create(gfx::Size{30, 25});
    auto c = SizedView::create(gfx::Size{20, 10});
    auto stack = ui::StackView::create({a, b, c}, {0, 0, 200, 50});
    stack->setSpacing(5);
    // 40 + 30 + 20 plus two 5-point gaps gives 100 wide; the height is the tallest view, 25.
    EXPECT_EQ(stack->intrinsicContentSize(), (gfx::Size{100, 25}));

    b->setHidden(true);
    stack->setNeedsLayout();
    stack->layoutIfNeeded();
    // With b taking no room, c follows a directly: 40 + 5 = 45.
    EXPECT_EQ(c->frame().minX(), 45);
    // Only a and c count now: 40 + 5 + 20 = 65 wide and 20 high.
    EXPECT_EQ(stack->intrinsicContentSize(), (gfx::Size{65, 20}));

    stack->removeArrangedSubview(a);
    EXPECT_EQ(a->superview(), stack); // still a subview
    c->removeFromSuperview();         // gone from both
    // Removing c from its superview also dropped it from the arranged list, and a was already out
    // of it, so only b is left.
    EXPECT_EQ(stack->arrangedSubviews(), (std::vector<std::shared_ptr<ui::View>>{b}));
    stack->insertArrangedSubview(c, 0);
    // Index 0 puts c ahead of b.
    EXPECT_EQ(stack->arrangedSubviews().front(), c);
}

} // namespace
