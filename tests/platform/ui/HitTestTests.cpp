/*
 * Tests window hit testing against a small view tree under one property change at a time, plus
 * views that override pointInside and a view with offset bounds and a rotation. Each table case
 * builds a fresh tree, applies its change and compares the view hit at a window point with the one
 * it names.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <numbers>
#include <string>

#include "ui/View.h"
#include "ui/Window.h"

namespace {

using gfx::Point;
using gfx::Rect;

/// A view whose touch area is its bounds grown by a margin, as small buttons enlarge theirs.
class EnlargedView : public ui::View {
public:
    static std::shared_ptr<EnlargedView> create(const Rect& frame, double margin) {
        std::shared_ptr<EnlargedView> view(new EnlargedView(margin));
        view->setFrame(frame);
        return view;
    }
    // A negative inset grows the bounds by the margin on every side: bounds 0..50 with margin 40
    // accept -40..90.
    bool pointInside(Point point) const override { return bounds().insetBy(-margin_, -margin_).contains(point); }

private:
    explicit EnlargedView(double margin) : margin_(margin) {}
    double margin_;
};

/// A view that is touchable only in its left half.
class LeftHalfView : public ui::View {
public:
    static std::shared_ptr<LeftHalfView> create(const Rect& frame) {
        std::shared_ptr<LeftHalfView> view(new LeftHalfView());
        view->setFrame(frame);
        return view;
    }
    bool pointInside(Point point) const override {
        // Keeps the base test and also rejects any point at or right of the horizontal middle.
        return View::pointInside(point) && point.x < bounds().midX();
    }
};

// The fixture: a window 200 x 200; `parent` at (50, 50, 100, 100); in it `child` at (10, 10, 30, 30) and,
// in front, `sibling` at (20, 20, 30, 30) overlapping it; `outside` at (90, 90, 40, 40) pokes out of the
// parent's bounds.
struct Tree {
    std::shared_ptr<ui::Window> window = ui::Window::create({200, 200}, 1);
    std::shared_ptr<ui::View> parent = ui::View::create({50, 50, 100, 100});
    std::shared_ptr<ui::View> child = ui::View::create({10, 10, 30, 30});
    std::shared_ptr<ui::View> sibling = ui::View::create({20, 20, 30, 30});
    std::shared_ptr<ui::View> outside = ui::View::create({90, 90, 40, 40});

    Tree() {
        window->addSubview(parent);
        parent->addSubview(child);
        parent->addSubview(sibling);
        parent->addSubview(outside);
    }
};

// change and expected both take the Tree, so they can name views of the instance built for each
// case.
struct HitCase {
    std::string name;
    std::function<void(Tree&)> change;
    Point point;
    std::function<std::shared_ptr<ui::View>(Tree&)> expected;
};

// The expected result where no view claims the point.
std::shared_ptr<ui::View> none(Tree&) { return nullptr; }

TEST(HitTestTests, FollowsThePlatformRules) {
    const auto noChange = [](Tree&) {};
    // Points are in window space; the parent sits at 50. So (75, 75) is (25, 25) in the parent,
    // inside both child (10..40) and sibling (20..50), and sibling was added later. (145, 145) is
    // (95, 95), inside the parent and inside outside (90..130). (170, 170) is (120, 120), beyond
    // the parent's 100. Translating child by 50 puts it at 60..90, so (112, 62) becomes (62, 12)
    // and lands in it.
    const HitCase cases[] = {
        {"frontmost of overlapping siblings", noChange, {75, 75}, [](Tree& t) { return t.sibling; }},
        {"the one behind where only it is", noChange, {62, 62}, [](Tree& t) { return t.child; }},
        {"the parent between its children", noChange, {120, 60}, [](Tree& t) { return t.parent; }},
        {"the window outside everything", noChange, {10, 10}, [](Tree& t) { return t.window; }},
        {"outside the window nothing", noChange, {-5, 10}, none},
        {"hidden front view lets the one behind be hit", [](Tree& t) { t.sibling->setHidden(true); }, {75, 75},
         [](Tree& t) { return t.child; }},
        {"alpha below 0.01 is skipped", [](Tree& t) { t.sibling->setAlpha(0.009); }, {75, 75},
         [](Tree& t) { return t.child; }},
        {"alpha of 0.01 is hit", [](Tree& t) { t.sibling->setAlpha(0.01); }, {75, 75},
         [](Tree& t) { return t.sibling; }},
        {"interaction off is skipped", [](Tree& t) { t.sibling->setUserInteractionEnabled(false); }, {75, 75},
         [](Tree& t) { return t.child; }},
        {"interaction off on the parent hides its subtree", [](Tree& t) { t.parent->setUserInteractionEnabled(false); },
         {75, 75}, [](Tree& t) { return t.window; }},
        {"hidden parent hides its subtree", [](Tree& t) { t.parent->setHidden(true); }, {62, 62},
         [](Tree& t) { return t.window; }},
        {"a child inside its parent's bounds is hit", noChange, {145, 145}, [](Tree& t) { return t.outside; }},
        {"a child outside its parent's bounds is not", noChange, {170, 170}, [](Tree& t) { return t.window; }},
        {"a transformed child is hit where it is drawn",
         [](Tree& t) { t.child->setTransform(gfx::AffineTransform::translation(50, 0)); }, {112, 62},
         [](Tree& t) { return t.child; }},
        {"clipping does not matter, only the inside test", [](Tree& t) { t.parent->setClipsToBounds(true); },
         {145, 145}, [](Tree& t) { return t.outside; }},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh tree for each case, so one case's change never leaks into the next.
        Tree tree;
        c.change(tree);
        EXPECT_EQ(tree.window->hitTest(c.point), c.expected(tree));
    }
}

TEST(HitTestTests, AParentsInsideTestLimitsItsSubtree) {
    auto window = ui::Window::create({300, 300}, 1);
    auto enlarged = EnlargedView::create({100, 100, 50, 50}, 40);
    auto poking = ui::View::create({40, 40, 80, 80}); // to (120, 120) in the parent: beyond even the margin
    window->addSubview(enlarged);
    enlarged->addSubview(poking);
    // Outside the bounds but inside the enlarged area: the parent itself, and its poking child.
    EXPECT_EQ(window->hitTest({70, 125}), enlarged);
    // (185, 185) is (85, 85): within the margin, which reaches 90, and inside poking's 40..120.
    EXPECT_EQ(window->hitTest({185, 185}), poking);
    // Beyond the enlarged area the child is not reached even where it is drawn.
    EXPECT_EQ(window->hitTest({195, 195}), window);

    auto half = LeftHalfView::create({0, 200, 100, 100});
    auto inRightHalf = ui::View::create({60, 10, 30, 30});
    window->addSubview(half);
    half->addSubview(inRightHalf);
    // (20, 250) is (20, 50) in half: in the left half, with no child there.
    EXPECT_EQ(window->hitTest({20, 250}), half);
    // (70, 220) is (70, 20) in half and would fall inside inRightHalf (60..90, 10..40), but 70 is
    // past the middle (50), so half rejects it and its subtree is never reached.
    EXPECT_EQ(window->hitTest({70, 220}), window);
}

TEST(HitTestTests, PointInsideUsesTheOwnSpace) {
    auto view = ui::View::create({100, 100, 40, 20});
    // Bounds with origin (-20, -10) make the own space run -20..20 by -10..10.
    view->setBounds({-20, -10, 40, 20});
    view->setTransform(gfx::AffineTransform::rotation(std::numbers::pi / 2.0));
    EXPECT_TRUE(view->pointInside({-20, -10}));
    EXPECT_FALSE(view->pointInside({20, 10}));  // max edges are outside
    // The rotation changes where the view is drawn, not the own-space test.
    EXPECT_FALSE(view->pointInside({0, 15}));  // inside the rotated frame, outside the bounds
}

} // namespace
