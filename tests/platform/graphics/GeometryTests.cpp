/*
 * Unit tests for the geometry types: AffineTransform composition and inversion, and Rect
 * arithmetic. Transform tests fix the meaning of each step method: rotated, translatedBy and
 * scaledBy apply their step before the existing transform, while concatenating applies its
 * argument after. Several expectations are worked out by hand. Rect tests cover negative sizes,
 * which every accessor reads through standardization, and the null rectangle that failed
 * operations return. They also cover half-open containment of points. The expect helpers compare
 * component by component within a tolerance.
 */
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "graphics/AffineTransform.h"
#include "graphics/Rect.h"

namespace {

using gfx::AffineTransform;
using gfx::Point;
using gfx::Rect;
using gfx::Size;

using std::numbers::pi;
// Tolerance for transform and point checks; the rect helper below uses 1e-6 because its expected
// values involve square roots multiplied by larger lengths.
constexpr double epsilon = 1e-9;

// Fields follow the layout x' = a·x + c·y + tx, y' = b·x + d·y + ty, which the quarter-turn cases
// below bear out with a = 0, b = 1, c = -1, d = 0.
void expectTransform(const AffineTransform& actual, const AffineTransform& expected) {
    EXPECT_NEAR(actual.a, expected.a, epsilon);
    EXPECT_NEAR(actual.b, expected.b, epsilon);
    EXPECT_NEAR(actual.c, expected.c, epsilon);
    EXPECT_NEAR(actual.d, expected.d, epsilon);
    EXPECT_NEAR(actual.tx, expected.tx, epsilon);
    EXPECT_NEAR(actual.ty, expected.ty, epsilon);
}

void expectPoint(Point actual, Point expected) {
    EXPECT_NEAR(actual.x, expected.x, epsilon);
    EXPECT_NEAR(actual.y, expected.y, epsilon);
}

void expectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.origin.x, expected.origin.x, 1e-6);
    EXPECT_NEAR(actual.origin.y, expected.origin.y, 1e-6);
    EXPECT_NEAR(actual.size.width, expected.size.width, 1e-6);
    EXPECT_NEAR(actual.size.height, expected.size.height, 1e-6);
}

struct CompositionCase {
    const char* name;
    AffineTransform transform;
    AffineTransform expected;  // worked out by hand
};

// The scale cases show the step order. scale(2, 3).translatedBy(1, 1) moves first, so the offset
// is scaled to (2, 3). In translation(1, 1).scaledBy(2, 3) the scale comes first, so the offset
// stays (1, 1). The two concatenating cases give tx 5 or 10 for the same reason.
TEST(GeometryTests, TransformStepsApplyBeforeTheExistingTransform) {
    const CompositionCase cases[] = {
        // Rotation first, then the translation: (1, 0) -> (0, 1) -> (10, 21).
        {"translation.rotated", AffineTransform::translation(10, 20).rotated(pi / 2), {0, 1, -1, 0, 10, 20}},
        // Translation first, then the rotation: the offset is rotated, (10, 20) -> (-20, 10).
        {"rotation.translatedBy", AffineTransform::rotation(pi / 2).translatedBy(10, 20), {0, 1, -1, 0, -20, 10}},
        {"scale.translatedBy", AffineTransform::scale(2, 3).translatedBy(1, 1), {2, 0, 0, 3, 2, 3}},
        {"translation.scaledBy", AffineTransform::translation(1, 1).scaledBy(2, 3), {2, 0, 0, 3, 1, 1}},
        {"scale.concatenating(translation)",
         AffineTransform::scale(2, 2).concatenating(AffineTransform::translation(5, 0)), {2, 0, 0, 2, 5, 0}},
        {"translation.concatenating(scale)",
         AffineTransform::translation(5, 0).concatenating(AffineTransform::scale(2, 2)), {2, 0, 0, 2, 10, 0}},
        {"rotation.concatenating(scale)",
         AffineTransform::rotation(pi / 2).concatenating(AffineTransform::scale(2, 3)), {0, 3, -2, 0, 0, 0}},
    };
    for (const CompositionCase& c : cases) {
        SCOPED_TRACE(c.name);
        expectTransform(c.transform, c.expected);
    }
}

TEST(GeometryTests, ConcatenatingAppliesTheArgumentAfterAndStepsEqualTheirConcatenation) {
    const AffineTransform first = AffineTransform::rotation(0.3).scaledBy(2, 0.5);
    const AffineTransform second = AffineTransform::translation(4, -7).rotated(-1.1);
    const Point p{3, 5};
    // concatenating is checked on a point: first.concatenating(second) must equal applying first
    // and then second. Each step method must then match concatenating its step in front of first.
    expectPoint(first.concatenating(second).apply(p), second.apply(first.apply(p)));
    expectTransform(first.translatedBy(3, 4), AffineTransform::translation(3, 4).concatenating(first));
    expectTransform(first.scaledBy(3, 4), AffineTransform::scale(3, 4).concatenating(first));
    expectTransform(first.rotated(0.7), AffineTransform::rotation(0.7).concatenating(first));
}

TEST(GeometryTests, PositiveAnglesTurnClockwiseOnTheYDownScreen) {
    // Right of the origin goes to below it.
    expectPoint(AffineTransform::rotation(pi / 2).apply(Point{1, 0}), {0, 1});
}

// Steps run from the last call back to the first. A point is moved by (-50, -50), turned a
// quarter, then moved back. The origin goes to (-50, -50), then (50, -50), then (100, 0), which is
// the expected offset.
TEST(GeometryTests, PivotRotationBuiltAsTranslateRotateTranslate) {
    const Point pivot{50, 50};
    const AffineTransform aboutPivot =
        AffineTransform::translation(pivot.x, pivot.y).rotated(pi / 2).translatedBy(-pivot.x, -pivot.y);
    expectTransform(aboutPivot, {0, 1, -1, 0, 100, 0});
    expectPoint(aboutPivot.apply(pivot), pivot);
    // (100, 50) becomes (50, 0), then (0, 50), then (50, 100), so it ends a quarter turn clockwise
    // about the pivot.
    expectPoint(aboutPivot.apply(Point{100, 50}), {50, 100});
}

TEST(GeometryTests, TransformedRectIsTheBoundingBoxOfItsCorners) {
    const double half = std::sqrt(0.5);
    // (20, 0) -> (14.14, 14.14); (0, 10) -> (-7.07, 7.07); (20, 10) -> (7.07, 21.21).
    expectRect(AffineTransform::rotation(pi / 4).apply(Rect(0, 0, 20, 10)),
               Rect(-10 * half, 0, 30 * half, 30 * half));
    // A negative scale flips the rectangle: x from 1 to 3 maps to -2 to -6, so the box is rebuilt
    // from its minimum with a positive width of 4.
    expectRect(AffineTransform::scale(-2, 1).apply(Rect(1, 1, 2, 2)), Rect(-6, 1, 4, 2));
    EXPECT_TRUE(AffineTransform::rotation(1).apply(Rect::null()).isNull());
    // Sizes take only the linear part.
    EXPECT_EQ(AffineTransform::translation(5, 5).scaledBy(2, 3).apply(Size{1, 1}), (Size{2, 3}));
}

TEST(GeometryTests, InverseUndoesAndSingularTransformsStayAsTheyAre) {
    const AffineTransform t = AffineTransform::translation(3, -2).rotated(0.4).scaledBy(2, 5);
    // A transform followed by its inverse must be the identity, within epsilon.
    expectTransform(t.concatenating(t.inverted()), AffineTransform::identity());
    expectPoint(t.inverted().apply(t.apply(Point{7, 11})), {7, 11});
    const AffineTransform singular = AffineTransform::scale(0, 2).translatedBy(1, 1);
    // A zero x scale makes the determinant 0; inverted() then returns the transform unchanged
    // rather than a matrix of infinities.
    EXPECT_EQ(singular.inverted(), singular);
    EXPECT_TRUE(AffineTransform().isIdentity());
    // isIdentity does not tolerate a rotation as small as 1e-6 radians.
    EXPECT_FALSE(AffineTransform::rotation(1e-6).isIdentity());
}

TEST(GeometryTests, RectAccessorsReadTheStandardizedRectangle) {
    // A negative width and height extend left and up from the origin, so this rectangle covers x
    // 6…10 and y 14…20.
    const Rect r(10, 20, -4, -6);
    EXPECT_EQ(r.minX(), 6);
    EXPECT_EQ(r.maxX(), 10);
    EXPECT_EQ(r.midX(), 8);
    EXPECT_EQ(r.minY(), 14);
    EXPECT_EQ(r.maxY(), 20);
    EXPECT_EQ(r.width(), 4);
    EXPECT_EQ(r.height(), 6);
    EXPECT_EQ(r.standardized(), Rect(6, 14, 4, 6));
}

TEST(GeometryTests, NullAndEmptyRectangles) {
    EXPECT_TRUE(Rect::null().isNull());
    EXPECT_TRUE(Rect::null().isEmpty());
    // A zero-width rectangle is empty but keeps its position, so it is not null; null is reserved
    // for "no rectangle".
    EXPECT_TRUE(Rect(5, 5, 0, 10).isEmpty());
    EXPECT_FALSE(Rect(5, 5, 0, 10).isNull());
    EXPECT_FALSE(Rect(0, 0, 1, 1).isEmpty());
    EXPECT_TRUE(Rect::null().offsetBy(3, 3).isNull());
    EXPECT_TRUE(Rect::null().integral().isNull());
}

TEST(GeometryTests, InsetOffsetAndIntegral) {
    EXPECT_EQ(Rect(0, 0, 10, 10).insetBy(2, 3), Rect(2, 3, 6, 4));
    EXPECT_EQ(Rect(0, 0, 10, 10).insetBy(-1, -1), Rect(-1, -1, 12, 12));
    // Insetting 6 from each side of a width of 10 would leave -2, so the result is null rather
    // than a negative size.
    EXPECT_TRUE(Rect(0, 0, 10, 10).insetBy(6, 0).isNull());
    // The rectangle is standardized to (0, 0, 10, 10) before the inset.
    EXPECT_EQ(Rect(10, 10, -10, -10).insetBy(1, 1), Rect(1, 1, 8, 8));
    // EdgeInsets are read as top 1, left 2, bottom 3, right 4. That gives x = 2, width 10 - 2 - 4
    // = 4, y = 1 and height 10 - 1 - 3 = 6.
    EXPECT_EQ(Rect(0, 0, 10, 10).insetBy(gfx::EdgeInsets{1, 2, 3, 4}), Rect(2, 1, 4, 6));
    EXPECT_EQ(Rect(1, 2, 3, 4).offsetBy(-1, 5), Rect(0, 7, 3, 4));
    // integral takes the floor of the minimum and the ceiling of the maximum. x 0.5…2.5 becomes
    // 0…3, and y 1.2…4.1 becomes 1…5.
    EXPECT_EQ(Rect(0.5, 1.2, 2.0, 2.9).integral(), Rect(0, 1, 3, 4));
    EXPECT_EQ(Rect(-0.5, -0.5, 1, 1).integral(), Rect(-1, -1, 2, 2));
}

struct OverlapCase {
    const char* name;
    Rect first;
    Rect second;
    Rect intersection;  // null when they do not overlap
    Rect unionRect;
};

TEST(GeometryTests, IntersectionAndUnion) {
    // Each case is checked in both argument orders. Touching edges share no area, so they give
    // null, like rectangles that are apart. A null operand makes the intersection null and leaves
    // the union as the other rectangle.
    const OverlapCase cases[] = {
        {"overlapping", Rect(0, 0, 10, 10), Rect(5, 5, 10, 10), Rect(5, 5, 5, 5), Rect(0, 0, 15, 15)},
        {"inside", Rect(0, 0, 10, 10), Rect(2, 3, 1, 1), Rect(2, 3, 1, 1), Rect(0, 0, 10, 10)},
        {"apart", Rect(0, 0, 1, 1), Rect(5, 5, 1, 1), Rect::null(), Rect(0, 0, 6, 6)},
        {"touching edges", Rect(0, 0, 10, 10), Rect(10, 0, 10, 10), Rect::null(), Rect(0, 0, 20, 10)},
        {"negative size", Rect(10, 10, -10, -10), Rect(5, 5, 10, 10), Rect(5, 5, 5, 5), Rect(0, 0, 15, 15)},
        {"with null", Rect(1, 2, 3, 4), Rect::null(), Rect::null(), Rect(1, 2, 3, 4)},
    };
    for (const OverlapCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.first.intersection(c.second), c.intersection);
        EXPECT_EQ(c.second.intersection(c.first), c.intersection);
        // intersects must agree with whether the intersection is non-null, including for touching
        // edges.
        EXPECT_EQ(c.first.intersects(c.second), !c.intersection.isNull());
        EXPECT_EQ(c.first.unionWith(c.second), c.unionRect);
        EXPECT_EQ(c.second.unionWith(c.first), c.unionRect);
    }
}

TEST(GeometryTests, ContainmentIsHalfOpen) {
    const Rect r(0, 0, 10, 10);
    EXPECT_TRUE(r.contains(Point{0, 0}));
    EXPECT_TRUE(r.contains(Point{9.999, 5}));
    // Points on the maximum edge are outside, so adjacent rectangles never both contain a point.
    EXPECT_FALSE(r.contains(Point{10, 5}));
    EXPECT_FALSE(r.contains(Point{5, 10}));
    EXPECT_FALSE(Rect::null().contains(Point{0, 0}));
    // Rectangle containment is closed at the edges: a rectangle contains itself. (5, 5, 6, 1)
    // reaches x = 11 and so is not contained.
    EXPECT_TRUE(r.contains(Rect(0, 0, 10, 10)));
    EXPECT_TRUE(r.contains(Rect(2, 2, 3, 3)));
    EXPECT_FALSE(r.contains(Rect(5, 5, 6, 1)));
    EXPECT_FALSE(r.contains(Rect::null()));
}

} // namespace
