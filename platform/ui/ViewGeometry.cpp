/*
 * Computes view geometry: the frame from center, bounds and transform, drawn and shadow extents,
 * conversion between views' coordinate spaces, hit testing and inherited safe areas. Each geometry
 * setter ignores unchanged values, reports the old and new values of each changed animatable
 * property, and then invalidates layout and either placement or rendering. Coordinate conversion
 * passes through the root view's space by chaining each view's placement transform up its
 * superviews. Safe areas are computed on demand: each view converts its parent's safe rectangle
 * into its own bounds and adds its own additional insets.
 */
#include "ui/ViewGeometry.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "ui/AnimationEngine.h"
#include "ui/LayoutConstraint.h"
#include "ui/View.h"
#include "ui/Window.h"

namespace ui {

// Maps a point from the view's bounds space to its superview: it moves the bounds' middle to the
// origin, applies the transform, then moves to the center. Example: bounds (0,0,100,50), center
// (200,100) and identity map (50,25) to (200,100).
gfx::AffineTransform placementTransform(gfx::Point center, const gfx::Rect& bounds, const gfx::AffineTransform& transform) {
    return gfx::AffineTransform::translation(-bounds.midX(), -bounds.midY())
        .concatenating(transform)
        .concatenating(gfx::AffineTransform::translation(center.x, center.y));
}

gfx::Rect frameFor(gfx::Point center, const gfx::Rect& bounds, const gfx::AffineTransform& transform) {
    // The bounds are placed around the origin so the transform acts about the center. Example:
    // bounds 100x50 with center (200,100) and identity give the frame (150,75,100,50).
    const gfx::Rect centred(-bounds.width() / 2.0, -bounds.height() / 2.0, bounds.width(), bounds.height());
    return transform.apply(centred).offsetBy(center.x, center.y);
}

double shadowReach(const View& view) {
    // A shadow with no opacity on screen, or a fully clear colour, adds nothing.
    if (view.presentationShadowOpacity() <= 0.0 || view.shadowColor().alphaComponent() <= 0.0) {
        return 0.0;
    }
    const gfx::Size offset = view.shadowOffset();
    // Example: radius 4 and offset (0,3) give 1.5·4 + 3 + 1 = 10 points beyond the painted edge.
    return 1.5 * std::max(view.shadowRadius(), 0.0) + std::max(std::abs(offset.width), std::abs(offset.height)) + 1.0;
}

gfx::Rect ownPaintedExtent(const View& view) {
    const gfx::Rect bounds = view.presentationBounds();
    gfx::Rect extent = bounds;
    // Contents are placed by the content mode inside the drawn bounds, and may spill past them.
    if (!view.contents().isEmpty()) {
        extent = extent.unionWith(gfx::contentRect(view.contentMode(), view.contents().size(), bounds));
    }
    // The backing has the model bounds' size and is laid into the drawn bounds like the contents.
    return extent.unionWith(gfx::contentRect(view.contentMode(), view.bounds().size, bounds));
}

gfx::Rect ownDrawnExtent(const View& view) {
    gfx::Rect extent = ownPaintedExtent(view);
    if (const double reach = shadowReach(view); reach > 0.0) {
        // Growing by the reach on every side covers the blur in any direction, whatever the offset
        // sign.
        extent = extent.insetBy(-reach, -reach);
        if (view.shadowPath()) {
            extent = extent.unionWith(view.shadowPath()->boundingBox().insetBy(-reach, -reach));
        }
    }
    return extent;
}

gfx::Rect View::frame() const { return frameFor(center_, bounds_, transform_); }

gfx::Rect View::presentationFrame() const {
    return frameFor(presentationCenter(), presentationBounds(), presentationTransform());
}

void View::setFrame(const gfx::Rect& rawFrame) {
    // The frame is standardized first, so a negative width or height describes the same area as
    // its positive form.
    const gfx::Rect frame = rawFrame.standardized();
    const gfx::Point center{frame.midX(), frame.midY()};
    // The bounds keep their origin and take the frame's size; only the center follows the frame's
    // position.
    const gfx::Rect bounds(bounds_.origin, frame.size);
    if (center == center_ && bounds == bounds_) {
        return;
    }
    const bool sizeChanged = bounds.size != bounds_.size;
    const gfx::Point oldCenter = std::exchange(center_, center);
    const gfx::Rect oldBounds = std::exchange(bounds_, bounds);
    if (oldCenter != center_) {
        reportChange(AnimatableProperty::center, oldCenter, center_);
    }
    if (oldBounds != bounds_) {
        reportChange(AnimatableProperty::bounds, oldBounds, bounds_);
    }
    // When only the center moved, the bounds are unchanged, so just the placement is invalidated
    // rather than the rendering.
    invalidateGeometry(sizeChanged, oldBounds == bounds_);
}

void View::setBounds(const gfx::Rect& rawBounds) {
    const gfx::Rect bounds = rawBounds.standardized();
    if (bounds == bounds_) {
        return;
    }
    const bool sizeChanged = bounds.size != bounds_.size;
    const gfx::Rect oldBounds = std::exchange(bounds_, bounds);
    reportChange(AnimatableProperty::bounds, oldBounds, bounds_);
    invalidateGeometry(sizeChanged, false);
    // A scrolled origin moves the content without resizing, and this is announced separately after
    // the invalidation.
    if (oldBounds.origin != bounds_.origin) {
        boundsOriginDidChange(oldBounds.origin);
    }
}

void View::setCenter(gfx::Point center) {
    if (center == center_) {
        return;
    }
    const gfx::Point oldCenter = std::exchange(center_, center);
    reportChange(AnimatableProperty::center, oldCenter, center_);
    // Moving or transforming keeps the view's own pixels, so only placement is invalidated.
    invalidateGeometry(false, true);
}

void View::setTransform(const gfx::AffineTransform& transform) {
    if (transform == transform_) {
        return;
    }
    const gfx::AffineTransform oldTransform = std::exchange(transform_, transform);
    reportChange(AnimatableProperty::transform, oldTransform, transform_);
    invalidateGeometry(false, true);
}

void View::invalidateGeometry(bool sizeChanged, bool placementOnly) {
    // A size change is the view's own layout's business; any move may change safe areas below it.
    if (sizeChanged) {
        needsLayout_ = true;
    }
    geometryChanged_ = true;
    markSubtreeNeedsLayout();
    if (placementOnly) {
        invalidatePlacement();
    } else {
        invalidateRendering();
    }
}

gfx::AffineTransform View::transformToRoot() const {
    gfx::AffineTransform result;
    // The root view's own placement is never applied, so the result maps into the root's bounds
    // space.
    for (const View* view = this; ; ) {
        const std::shared_ptr<View> parent = view->superview_.lock();
        if (!parent) {
            return result;
        }
        result = result.concatenating(placementTransform(view->center_, view->bounds_, view->transform_));
        view = parent.get();
    }
}

gfx::Point View::convertTo(gfx::Point point, const View* other) const {
    const gfx::Point inRoot = transformToRoot().apply(point);
    // A null `other` means the root's space. Otherwise the point goes up to the root and back down
    // through `other`'s inverted chain.
    return other ? other->transformToRoot().inverted().apply(inRoot) : inRoot;
}

gfx::Point View::convertFrom(gfx::Point point, const View* other) const {
    const gfx::Point inRoot = other ? other->transformToRoot().apply(point) : point;
    return transformToRoot().inverted().apply(inRoot);
}

gfx::Rect View::convertTo(const gfx::Rect& rect, const View* other) const {
    const gfx::AffineTransform toRoot = transformToRoot();
    return other ? toRoot.concatenating(other->transformToRoot().inverted()).apply(rect) : toRoot.apply(rect);
}

gfx::Rect View::convertFrom(const gfx::Rect& rect, const View* other) const {
    const gfx::AffineTransform fromRoot = transformToRoot().inverted();
    return other ? other->transformToRoot().concatenating(fromRoot).apply(rect) : fromRoot.apply(rect);
}

gfx::Size View::sizeThatFits(gfx::Size /*size*/) const { return bounds_.size; }

void View::sizeToFit() {
    const gfx::Rect before = frame();
    // The base `sizeThatFits` returns the current bounds size; overrides decide the new size, and
    // the frame origin is kept.
    const gfx::Size size = sizeThatFits(bounds_.size);
    setFrame({before.origin, size});
}

bool View::pointInside(gfx::Point point) const { return bounds_.contains(point); }

std::shared_ptr<View> View::hitTest(gfx::Point point) {
    // A view is not hit when it is hidden, nearly transparent (alpha below 0.01), has interaction
    // off, is in an animation that ignores touches, or the point is outside its bounds.
    if (hidden_ || alpha_ < 0.01 || !userInteractionEnabled_ ||
        AnimationEngine::shared().ignoresTouches(*this) || !pointInside(point)) {
        return nullptr;
    }
    // Subviews are tried last to first, so the frontmost one that takes the point wins; failing
    // all of them, the view itself is the hit.
    for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
        const std::shared_ptr<View> subview = *it;
        const gfx::Point local = placementTransform(subview->center_, subview->bounds_, subview->transform_)
                                     .inverted()
                                     .apply(point);
        if (std::shared_ptr<View> hit = subview->hitTest(local)) {
            return hit;
        }
    }
    return shared_from_this();
}

gfx::EdgeInsets View::safeAreaInsets() const {
    return addingAdditionalInsets(inheritedSafeAreaInsets());
}

gfx::EdgeInsets View::addingAdditionalInsets(const gfx::EdgeInsets& inherited) const {
    return {
        .top = inherited.top + additionalSafeArea_.top,
        .left = inherited.left + additionalSafeArea_.left,
        .bottom = inherited.bottom + additionalSafeArea_.bottom,
        .right = inherited.right + additionalSafeArea_.right,
    };
}

gfx::EdgeInsets View::inheritedSafeAreaInsets() const {
    const std::shared_ptr<View> parent = superview_.lock();
    if (!parent) {
        // A view without a superview takes the window's insets if it is a window, and zero
        // otherwise.
        const auto* window = dynamic_cast<const Window*>(this);
        return window ? window->windowSafeAreaInsets() : gfx::EdgeInsets::zero();
    }
    return insetsInheritedFrom(*parent, parent->safeAreaInsets());
}

gfx::EdgeInsets View::insetsInheritedFrom(const View& parent, const gfx::EdgeInsets& parentInsets) const {
    // Zero insets from the parent stay zero and skip the conversion.
    if (parentInsets == gfx::EdgeInsets::zero()) {
        return parentInsets;
    }
    // The parent's safe rectangle is converted into this view's space. Each inset is the distance
    // from an own edge to that rectangle, clamped to zero through the view's own size. Example:
    // parent top inset 50 and a child 20 points down give a top of 30; a safe bottom beyond the
    // child's bottom clamps to 0.
    const gfx::Rect safe = convertFrom(parent.bounds_.insetBy(parentInsets), &parent);
    const auto clampTo = [](double value, double limit) { return std::clamp(value, 0.0, std::max(limit, 0.0)); };
    return {
        .top = clampTo(safe.minY() - bounds_.minY(), bounds_.height()),
        .left = clampTo(safe.minX() - bounds_.minX(), bounds_.width()),
        .bottom = clampTo(bounds_.maxY() - safe.maxY(), bounds_.height()),
        .right = clampTo(bounds_.maxX() - safe.maxX(), bounds_.width()),
    };
}

void View::setAdditionalSafeAreaInsets(const gfx::EdgeInsets& insets) {
    if (insets == additionalSafeArea_) {
        return;
    }
    additionalSafeArea_ = insets;
    safeAreaSourceDidChange();
}

// Safe areas are refreshed from views whose geometry changed, down their subtrees.
void View::safeAreaSourceDidChange() {
    geometryChanged_ = true;
    markSubtreeNeedsLayout();
}

} // namespace ui
