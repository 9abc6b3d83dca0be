#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ui/LayoutConstraint.h"
#include "ui/View.h"
#include "ui/Window.h"

namespace {

using gfx::Rect;
using gfx::Size;
using ui::LayoutConstraint;

/// Counts its layout passes and lays its one subview out by hand, as a custom container does.
class CountingView : public ui::View {
public:
    static std::shared_ptr<CountingView> create(const Rect& frame) {
        std::shared_ptr<CountingView> view(new CountingView());
        view->setFrame(frame);
        return view;
    }
    int layouts = 0;
    int safeAreaChanges = 0;
    bool sizesFirstSubview = false;

protected:
    void layoutSubviews() override {
        ++layouts;
        if (sizesFirstSubview && !subviews().empty()) {
            subviews().front()->setFrame({0, 0, bounds().size.width / 2, 10});
        }
    }
    void safeAreaInsetsDidChange() override { ++safeAreaChanges; }
};

/// A view with a size of its own, like a label.
class SizedView : public ui::View {
public:
    static std::shared_ptr<SizedView> create(Size intrinsic) {
        std::shared_ptr<SizedView> view(new SizedView());
        view->intrinsic = intrinsic;
        return view;
    }
    std::optional<Size> intrinsicContentSize() const override { return intrinsic; }
    Size intrinsic;
};

TEST(LayoutTests, PinnedEdgesFollowTheContainerAndAChangedConstantMovesTheView) {
    auto window = ui::Window::create({320, 480}, 1);
    auto container = ui::View::create({10, 20, 300, 400});
    auto filled = ui::View::create();
    auto badge = ui::View::create();
    window->addSubview(container);
    container->addSubview(filled);
    container->addSubview(badge);
    filled->pinEdges(*container);

    badge->setTranslatesAutoresizingMaskIntoConstraints(false);
    auto top = badge->topAnchor().constraint(filled->topAnchor(), 8);
    LayoutConstraint::activate({
        badge->trailingAnchor().constraint(container->trailingAnchor(), -8),
        top,
        badge->widthAnchor().constraint(40),
        badge->heightAnchor().constraint(badge->widthAnchor(), 0.5),
    });
    EXPECT_EQ(top->owner(), container);

    window->layoutIfNeeded();
    EXPECT_EQ(filled->frame(), (Rect{0, 0, 300, 400}));
    EXPECT_EQ(badge->frame(), (Rect{252, 8, 40, 20}));

    // A new constant only marks the layout; the frame moves in the next pass.
    top->setConstant(30);
    EXPECT_EQ(badge->frame(), (Rect{252, 8, 40, 20}));
    EXPECT_TRUE(container->needsLayout());
    window->renderIfNeeded();
    EXPECT_EQ(badge->frame(), (Rect{252, 30, 40, 20}));

    // Resizing the container re-solves what hangs on it.
    container->setFrame({0, 0, 200, 100});
    window->layoutIfNeeded();
    EXPECT_EQ(filled->frame(), (Rect{0, 0, 200, 100}));
    EXPECT_EQ(badge->frame(), (Rect{152, 30, 40, 20}));
}

TEST(LayoutTests, SiblingsCentresAndIntrinsicSizesSolveTogether) {
    auto container = ui::View::create({0, 0, 200, 100});
    auto left = ui::View::create();
    auto right = ui::View::create();
    auto label = SizedView::create({60, 18});
    for (const auto& view : {left, right, std::static_pointer_cast<ui::View>(label)}) {
        container->addSubview(view);
        view->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    LayoutConstraint::activate({
        // The right view is placed from the left one, which is declared after it.
        right->leftAnchor().constraint(left->rightAnchor(), 10),
        right->topAnchor().constraint(left->topAnchor()),
        right->widthAnchor().constraint(left->widthAnchor(), 2),
        right->heightAnchor().constraint(left->heightAnchor()),
        left->leadingAnchor().constraint(container->leadingAnchor(), 5),
        left->topAnchor().constraint(container->topAnchor(), 5),
        left->widthAnchor().constraint(30),
        left->bottomAnchor().constraint(container->bottomAnchor(), -55),
        // Only a position: the size comes from the intrinsic size.
        label->centerXAnchor().constraint(container->centerXAnchor()),
        label->centerYAnchor().constraint(container->centerYAnchor(), 20),
    });
    container->layoutIfNeeded();
    EXPECT_EQ(left->frame(), (Rect{5, 5, 30, 40}));
    EXPECT_EQ(right->frame(), (Rect{45, 5, 60, 40}));
    EXPECT_EQ(label->frame(), (Rect{70, 61, 60, 18}));
}

TEST(LayoutTests, ConstraintsGoWithTheirViewAndDeactivationFreesTheFrame) {
    auto container = ui::View::create({0, 0, 100, 100});
    auto child = ui::View::create();
    container->addSubview(child);
    child->pinEdges(*container);
    const std::vector<std::shared_ptr<LayoutConstraint>> pins = container->constraints();
    ASSERT_EQ(pins.size(), 4u);

    child->removeFromSuperview();
    for (const auto& constraint : pins) {
        EXPECT_FALSE(constraint->isActive());
        EXPECT_EQ(constraint->owner(), nullptr);
    }
    EXPECT_TRUE(container->constraints().empty());

    // Constraints inside the removed subtree stay with it.
    auto grandchild = ui::View::create();
    child->addSubview(grandchild);
    grandchild->pinEdges(*child);
    container->addSubview(child);
    child->removeFromSuperview();
    EXPECT_EQ(child->constraints().size(), 4u);

    // A view whose frame is set by hand ignores its constraints.
    auto manual = ui::View::create({1, 2, 3, 4});
    container->addSubview(manual);
    LayoutConstraint::activate({manual->widthAnchor().constraint(50)});
    container->layoutIfNeeded();
    EXPECT_EQ(manual->frame(), (Rect{1, 2, 3, 4}));
    manual->setTranslatesAutoresizingMaskIntoConstraints(false);
    container->layoutIfNeeded();
    EXPECT_EQ(manual->frame(), (Rect{-22.5, 2, 50, 4}));
    LayoutConstraint::deactivate(container->constraints());
    EXPECT_TRUE(container->constraints().empty());
}

TEST(LayoutTests, LayoutRunsTopDownOnlyWhereMarked) {
    auto window = ui::Window::create({320, 480}, 1);
    auto outer = CountingView::create({0, 0, 200, 200});
    auto inner = CountingView::create({});
    outer->sizesFirstSubview = true;
    window->addSubview(outer);
    outer->addSubview(inner);
    window->renderIfNeeded();
    EXPECT_EQ(outer->layouts, 1);
    // The outer layout sized the inner view before the inner one laid out.
    EXPECT_EQ(inner->bounds().size, (Size{100, 10}));
    EXPECT_EQ(inner->layouts, 1);

    window->renderIfNeeded();
    EXPECT_EQ(outer->layouts + inner->layouts, 2);

    inner->setNeedsLayout();
    window->renderIfNeeded();
    EXPECT_EQ(outer->layouts, 1);
    EXPECT_EQ(inner->layouts, 2);

    // A size change marks the view's own layout; a move does not.
    outer->setCenter({150, 150});
    window->layoutIfNeeded();
    EXPECT_EQ(outer->layouts, 1);
    outer->setBounds({0, 0, 300, 200});
    window->layoutIfNeeded();
    EXPECT_EQ(outer->layouts, 2);
    EXPECT_EQ(inner->bounds().size, (Size{150, 10}));
}

TEST(LayoutTests, SafeAreaComesFromTheWindowAndIsSharedByOverlap) {
    auto window = ui::Window::create({320, 480}, 1);
    auto full = CountingView::create({0, 0, 320, 480});
    auto middle = CountingView::create({0, 100, 320, 100});
    auto bottom = CountingView::create({10, 440, 300, 40});
    window->addSubview(full);
    window->addSubview(middle);
    window->addSubview(bottom);
    window->setWindowSafeAreaInsets({.top = 44, .left = 0, .bottom = 34, .right = 0});
    window->layoutIfNeeded();

    EXPECT_EQ(full->safeAreaInsets(), (gfx::EdgeInsets{44, 0, 34, 0}));
    EXPECT_EQ(middle->safeAreaInsets(), gfx::EdgeInsets::zero());
    EXPECT_EQ(bottom->safeAreaInsets(), (gfx::EdgeInsets{0, 0, 34, 0}));
    EXPECT_EQ(full->safeAreaChanges, 1);
    EXPECT_EQ(middle->safeAreaChanges, 0);

    // A subview of the full view inherits the part it overlaps; moving it changes that.
    auto header = CountingView::create({0, 0, 320, 60});
    full->addSubview(header);
    window->layoutIfNeeded();
    EXPECT_EQ(header->safeAreaInsets(), (gfx::EdgeInsets{44, 0, 0, 0}));
    EXPECT_EQ(header->safeAreaChanges, 1);
    header->setCenter({160, 50});
    window->layoutIfNeeded();
    EXPECT_EQ(header->safeAreaInsets(), (gfx::EdgeInsets{24, 0, 0, 0}));
    EXPECT_EQ(header->safeAreaChanges, 2);

    // Additional insets on the full view reach the header through the overlap, and notify it.
    full->setAdditionalSafeAreaInsets({.top = 20, .left = 0, .bottom = 0, .right = 0});
    window->layoutIfNeeded();
    EXPECT_EQ(full->safeAreaInsets(), (gfx::EdgeInsets{64, 0, 34, 0}));
    EXPECT_EQ(header->safeAreaInsets(), (gfx::EdgeInsets{44, 0, 0, 0}));
    EXPECT_EQ(header->safeAreaChanges, 3);
}

TEST(LayoutTests, LayoutObserverHearsBeforeTheConstraintsAndAfterLayoutSubviews) {
    auto root = CountingView::create({0, 0, 200, 200});
    auto child = ui::View::create();
    root->addSubview(child);
    child->pinEdges(*root);
    std::vector<std::string> seen;
    root->setLayoutObserver({
        [&] { seen.push_back("will, child width " + std::to_string(static_cast<int>(child->bounds().width()))); },
        [&] { seen.push_back("did, layouts " + std::to_string(root->layouts)); },
    });
    root->layoutIfNeeded();
    EXPECT_EQ(seen, (std::vector<std::string>{"will, child width 0", "did, layouts 1"}));
    root->layoutIfNeeded();
    EXPECT_EQ(seen.size(), 2U) << "only around a layout that runs";
}

} // namespace

namespace {

// A container built (and pinned inside) before it joins its superview: its own constraints on its
// child are solved in its pass, and do not upset the pass that places the container itself.
TEST(LayoutTests, AContainerPinnedInsideBeforeItJoinsItsSuperviewStillFillsIt) {
    auto root = ui::View::create({0, 0, 100, 80});
    auto container = ui::View::create();
    auto child = ui::View::create();
    container->addSubview(child);
    child->pinEdges(*container);
    root->addSubview(container);
    container->pinEdges(*root);
    root->layoutIfNeeded();
    EXPECT_EQ(container->frame(), (gfx::Rect{0, 0, 100, 80}));
    EXPECT_EQ(child->frame(), (gfx::Rect{0, 0, 100, 80}));
}

} // namespace
