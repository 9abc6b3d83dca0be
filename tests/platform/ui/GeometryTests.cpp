/*
 * Tests how a view's frame follows from its centre, bounds and transform, and how setFrame goes
 * the other way. Negative frame sizes are made positive. Points and rects are converted between
 * views with transformed parents, offset bounds origins, and no common window. expectRect and
 * expectPoint compare each coordinate within 1e-9.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "ui/View.h"
#include "ui/Window.h"

namespace {

using gfx::AffineTransform;
using gfx::Point;
using gfx::Rect;
using gfx::Size;

constexpr double near = 1e-9;

void expectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.minX(), expected.minX(), near);
    EXPECT_NEAR(actual.minY(), expected.minY(), near);
    EXPECT_NEAR(actual.width(), expected.width(), near);
    EXPECT_NEAR(actual.height(), expected.height(), near);
}

void expectPoint(Point actual, Point expected) {
    EXPECT_NEAR(actual.x, expected.x, near);
    EXPECT_NEAR(actual.y, expected.y, near);
}

struct FrameCase {
    const char* name;
    Point center;
    Rect bounds;
    AffineTransform transform;
    Rect expectedFrame;
};

TEST(GeometryTests, FrameIsDerivedFromCenterBoundsAndTransform) {
    const double quarter = std::numbers::pi / 2.0;
    const double eighth = std::numbers::pi / 4.0;
    const double diagonal = 100.0 * std::sqrt(2.0);
    // Worked values for a centre of (60, 40). 100 x 50 gives an origin of (10, 15). Scaling by (2,
    // 0.5) gives 200 x 25 around the same centre, at (-40, 27.5). A quarter turn gives 50 x 100 at
    // (35, -10). An eighth turn of a 100-point square gives a box 100√2 on a side.
    const FrameCase cases[] = {
        {"identity", {60, 40}, {0, 0, 100, 50}, {}, {10, 15, 100, 50}},
        {"bounds origin does not move the frame", {60, 40}, {30, -20, 100, 50}, {}, {10, 15, 100, 50}},
        {"scale about the centre", {60, 40}, {0, 0, 100, 50}, AffineTransform::scale(2, 0.5), {-40, 27.5, 200, 25}},
        {"translation moves it", {60, 40}, {0, 0, 100, 50}, AffineTransform::translation(5, -5), {15, 10, 100, 50}},
        {"quarter turn swaps the sides", {60, 40}, {0, 0, 100, 50}, AffineTransform::rotation(quarter),
         {35, -10, 50, 100}},
        {"eighth turn gives the bounding box", {100, 100}, {0, 0, 100, 100}, AffineTransform::rotation(eighth),
         {100 - diagonal / 2, 100 - diagonal / 2, diagonal, diagonal}},
        {"mirror keeps the box", {60, 40}, {0, 0, 100, 50}, AffineTransform::scale(-1, 1), {10, 15, 100, 50}},
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto view = ui::View::create();
        view->setBounds(c.bounds);
        view->setCenter(c.center);
        view->setTransform(c.transform);
        expectRect(view->frame(), c.expectedFrame);
        // The stored values are what was set; the frame only reads them.
        EXPECT_EQ(view->center(), c.center);
        EXPECT_EQ(view->bounds(), c.bounds);
    }
}

// The frame is taken as untransformed: centre (20 + 50, 30 + 20) = (70, 50), bounds size 100 x 40
// with origin (5, 5) kept. Read back, the rotated 40 x 100 box about (70, 50) starts at (50, 0).
TEST(GeometryTests, SettingTheFrameSetsCenterAndBoundsSizeAsIfUntransformed) {
    auto view = ui::View::create({0, 0, 10, 10});
    view->setBounds({5, 5, 10, 10});
    view->setTransform(AffineTransform::rotation(std::numbers::pi / 2.0));
    view->setFrame({20, 30, 100, 40});
    EXPECT_EQ(view->center(), (Point{70, 50}));
    EXPECT_EQ(view->bounds(), (Rect{5, 5, 100, 40}));
    EXPECT_EQ(view->transform(), AffineTransform::rotation(std::numbers::pi / 2.0));
    // Read back, the frame is the rotated box, not what was set.
    expectRect(view->frame(), {50, 0, 40, 100});
}

TEST(GeometryTests, NegativeFrameSizesAreStandardized) {
    auto view = ui::View::create({100, 100, -40, -20});
    // -40 and -20 wide from (100, 100) span 60..100 and 80..100.
    expectRect(view->frame(), {60, 80, 40, 20});
    EXPECT_EQ(view->bounds().size, (Size{40, 20}));
}

TEST(GeometryTests, ConvertsPointsAndRectsAcrossTransformedParents) {
    auto window = ui::Window::create({400, 400}, 1);
    auto parent = ui::View::create({100, 100, 200, 100});
    parent->setTransform(AffineTransform::rotation(std::numbers::pi / 2.0)); // centre stays at (200, 150)
    auto child = ui::View::create({10, 10, 20, 20});
    child->setTransform(AffineTransform::scale(2, 2));
    auto cousinParent = ui::View::create({0, 300, 100, 100});
    // Its bounds start at (50, 50), so a subview placed at (50, 50) sits at its top left.
    cousinParent->setBounds({50, 50, 100, 100});
    auto cousin = ui::View::create({50, 50, 10, 10});
    window->addSubview(parent);
    parent->addSubview(child);
    window->addSubview(cousinParent);
    cousinParent->addSubview(cousin);

    // The child's top left (0, 0) is 10 points up-left of its centre (20, 20) before its 2x scale: (0, 0)
    // in the parent. The parent's (0, 0) is its top left: rotated a quarter turn about (200, 150), it lands
    // at (250, 50) in the window.
    expectPoint(child->convertTo(Point{0, 0}, nullptr), {250, 50});
    expectPoint(child->convertTo(Point{0, 0}, window.get()), {250, 50});
    // Child (20, 0) is (40, 0) in the parent after the 2x scale. That is 60 left of and 50 above
    // the parent's centre, and the quarter turn takes it to 50 right of and 60 below it: (250,
    // 90).
    expectPoint(child->convertTo(Point{20, 0}, nullptr), {250, 90});
    // The cousin's (0, 0) is at (50, 50) in a parent whose bounds start at (50, 50): the window's (0, 300).
    expectPoint(child->convertTo(Point{0, 0}, cousin.get()), {250, -250});
    expectPoint(cousin->convertFrom(Point{0, 0}, child.get()), {250, -250});
    expectPoint(child->convertFrom(Point{250, 50}, nullptr), {0, 0});

    // A rect converts to the bounding box of its corners.
    expectRect(child->convertTo(Rect{0, 0, 20, 10}, nullptr), {230, 50, 20, 40});
    // Quarter turns and scaling carry boxes onto boxes, so converting back gives the starting rect
    // exactly.
    expectRect(window->convertTo(Rect{230, 50, 20, 40}, child.get()), {0, 0, 20, 10});
    expectRect(cousin->convertTo(Rect{0, 0, 10, 10}, parent.get()),
               parent->convertFrom(Rect{0, 300, 10, 10}, nullptr));
}

TEST(GeometryTests, ViewsOfDifferentTreesConvertThroughTheirRoots) {
    auto a = ui::View::create({10, 10, 100, 100});
    auto aChild = ui::View::create({5, 5, 10, 10});
    a->addSubview(aChild);
    auto b = ui::View::create({0, 0, 50, 50});
    auto bChild = ui::View::create({20, 20, 10, 10});
    b->addSubview(bChild);
    // Neither root has a window. aChild's (0, 0) is (5, 5) in a, and bChild's (0, 0) is (20, 20)
    // in b. Taking a's and b's own coordinates as one space gives (-15, -15); the roots' frame
    // origins play no part.
    expectPoint(aChild->convertTo(Point{0, 0}, bChild.get()), {-15, -15});
}

} // namespace
