/*
 * Implements the view tree. Model setters compare the value, store it, report the change to an
 * open animation capture and invalidate the cached layers. Presentation overrides set by
 * animations sit over the model values. Changing how a view renders drops the layers of the view
 * and every ancestor and tells the window; a placement change starts from the superview instead,
 * since a view's own layer leaves out its position and alpha. Hierarchy moves run will-move,
 * detach, insert, did-move, then window and tint notifications, and every recursive walk copies
 * the subview list and keeps the view alive.
 */
#include "ui/View.h"

#include <algorithm>
#include <cmath>
#include <typeindex>
#include <typeinfo>
#include <unordered_set>

#include "foundation/Console.h"
#include "ui/AnimationCapture.h"
#include "ui/GestureRecognizer.h"
#include "ui/LayoutConstraint.h"
#include "ui/MotionEffects.h"
#include "ui/Window.h"

namespace ui {

namespace {

// NaN maps to 0, because std::clamp would pass it through; other values are clamped, so 1.4 gives
// 1 and -0.2 gives 0.
double unitInterval(double value) { return std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 1.0); }

/// The overrides a view's kept layer does not hold: where it goes and its alpha are applied when composited.
PresentationOverrides withoutPlacement(PresentationOverrides overrides) {
    overrides.center.reset();
    overrides.transform.reset();
    overrides.alpha.reset();
    overrides.centerOffset.reset();
    return overrides;
}

/// The default tint, the system blue.
gfx::Color systemBlue() { return gfx::Color::rgb(0.0, 122.0 / 255.0, 1.0); }

} // namespace

// The frame is set only once the shared owner exists, because `window()` locks `weak_from_this`,
// which is empty on an unowned object.
std::shared_ptr<View> View::create(const gfx::Rect& frame) {
    std::shared_ptr<View> view(new View());
    view->setFrame(frame);
    return view;
}

View::View() = default;

// Subviews go with their owner; the weak back-pointers need no clearing.
View::~View() = default;

void View::reportChange(AnimatableProperty property, const AnimatableValue& before, const AnimatableValue& after) {
    // Outside an open animation capture a change is only stored.
    if (AnimationCapture::current() != nullptr) {
        AnimationCapture::propertyDidChange(*this, PropertyKey::of(property), before, after);
    }
}

void View::setAlpha(double alpha) {
    const double value = unitInterval(alpha);
    // Compared after clamping, so setting 2 on a view already at alpha 1 counts as no change and
    // reports nothing.
    if (value == alpha_) {
        return;
    }
    const double before = std::exchange(alpha_, value);
    reportChange(AnimatableProperty::alpha, before, alpha_);
    // Alpha is applied at compositing, so the view's own layer stays and only placement is
    // invalidated.
    invalidatePlacement();
}

void View::setHidden(bool hidden) { assignRendered(hidden_, hidden); }

void View::setUserInteractionEnabled(bool enabled) { userInteractionEnabled_ = enabled; }

// A missing colour animates as the other end's colour with alpha 0, so a fade in or out does not darken.
void View::setBackgroundColor(std::optional<gfx::Color> color) {
    if (color == backgroundColor_) {
        return;
    }
    const std::optional<gfx::Color> before = std::exchange(backgroundColor_, color);
    if (AnimationCapture::current() != nullptr) {
        // Fading in from no colour to red reports red at alpha 0 to red; two missing ends never
        // get here, because the equality check has already returned.
        const gfx::Color from = before.value_or(color.value_or(gfx::Color()).withAlphaComponent(0));
        const gfx::Color to = color.value_or(before.value_or(gfx::Color()).withAlphaComponent(0));
        reportChange(AnimatableProperty::backgroundColor, from, to);
    }
    invalidateRendering();
}

gfx::Color View::tintColor() const {
    // Walks up through the superviews; the nearest explicit tint wins, and the system blue is used
    // if none is set.
    for (const View* view = this; view != nullptr; view = view->superview_.lock().get()) {
        if (view->tintColor_) {
            return *view->tintColor_;
        }
    }
    return systemBlue();
}

void View::setTintColor(std::optional<gfx::Color> color) {
    if (color == tintColor_) {
        return;
    }
    // Compared as effective tints, so clearing an own tint equal to the inherited one notifies
    // nobody.
    const gfx::Color before = tintColor();
    tintColor_ = color;
    if (tintColor() != before) {
        notifyTintChange();
    }
}

void View::notifyTintChange() {
    const std::shared_ptr<View> keepAlive = shared_from_this();
    tintColorDidChange();
    // Iterates a copy, so a `tintColorDidChange` that adds or removes subviews does not disturb
    // the loop.
    for (const std::shared_ptr<View>& subview : std::vector(subviews_)) {
        // A subview with its own tint keeps it, and its subtree inherits from it, so the walk
        // stops there.
        if (!subview->tintColor_) {
            subview->notifyTintChange();
        }
    }
}

void View::setContentMode(gfx::ContentMode mode) { assignRendered(contentMode_, mode); }

std::shared_ptr<View> View::viewWithTag(int tag) {
    // Depth-first, this view before its subviews in order; the first match wins.
    if (tag_ == tag) {
        return shared_from_this();
    }
    for (const std::shared_ptr<View>& subview : subviews_) {
        if (std::shared_ptr<View> found = subview->viewWithTag(tag)) {
            return found;
        }
    }
    return nullptr;
}

void View::setCornerRadius(double radius) { assignAnimated(cornerRadius_, radius, AnimatableProperty::cornerRadius); }

void View::setMasksToBounds(bool masks) { assignRendered(masksToBounds_, masks); }

void View::setMask(std::optional<Mask> mask) { assignRendered(mask_, std::move(mask)); }

void View::setShadowColor(gfx::Color color) { assignRendered(shadow_.color, color); }

void View::setShadowOpacity(double opacity) {
    assignAnimated(shadow_.opacity, unitInterval(opacity), AnimatableProperty::shadowOpacity);
}

void View::setShadowRadius(double radius) { assignRendered(shadow_.radius, radius); }

void View::setShadowOffset(gfx::Size offset) { assignRendered(shadow_.offset, offset); }

void View::setShadowPath(std::optional<gfx::Path> path) { assignRendered(shadowPath_, std::move(path)); }

void View::setBorderWidth(double width) { assignRendered(borderWidth_, width); }

void View::setBorderColor(gfx::Color color) { assignRendered(borderColor_, color); }

void View::setMinificationFilter(MinificationFilter filter) { assignRendered(minificationFilter_, filter); }

void View::setContents(gfx::Image image) {
    // Compared by image identity and scale, not by pixels.
    if (image.identity() == contents_.identity() && image.scale() == contents_.scale()) {
        return;
    }
    contents_ = std::move(image);
    invalidateRendering();
}

void View::setNeedsDisplay() {
    needsDisplay_ = true;
    invalidateRendering();
}

void View::setPresentationOverrides(PresentationOverrides overrides) {
    if (overrides == presentation_) {
        return;
    }
    // Subclass values are painted by `draw`; the built-in ones by the renderer around the kept backing.
    if (overrides.scalars != presentation_.scalars || overrides.colors != presentation_.colors) {
        needsDisplay_ = true;
    }
    // Compared with the placement fields removed: if only center, transform, alpha or center
    // offset differ, the kept layer stays valid.
    const bool placementOnly = withoutPlacement(overrides) == withoutPlacement(presentation_);
    // Read before the overrides change, so `invalidatePlacement` still reacts when the view was
    // shown before the change but is not now.
    const bool wasShown = isShown();
    presentation_ = std::move(overrides);
    if (placementOnly) {
        invalidatePlacement(wasShown);
    } else {
        invalidateRendering();
    }
}

std::optional<gfx::Color> View::presentationBackgroundColor() const {
    return presentation_.backgroundColor ? presentation_.backgroundColor : backgroundColor_;
}

gfx::Point View::presentationCenter() const {
    const gfx::Point center = presentation_.center.value_or(center_);
    const gfx::Vector offset = presentation_.centerOffset.value_or(gfx::Vector::zero());
    return {center.x + offset.dx, center.y + offset.dy};
}

double View::presentationScalar(std::string_view key, double modelValue) const {
    const auto found = presentation_.scalars.find(key);
    return found == presentation_.scalars.end() ? modelValue : found->second;
}

gfx::Color View::presentationColor(std::string_view key, gfx::Color modelValue) const {
    const auto found = presentation_.colors.find(key);
    return found == presentation_.colors.end() ? modelValue : found->second;
}

namespace {

/// The classes of views seen to keep the base `draw` (main thread only).
std::unordered_set<std::type_index>& classesKeepingBaseDraw() {
    static std::unordered_set<std::type_index> classes;
    return classes;
}

} // namespace

bool View::drawBacking(Passkey<Renderer>, gfx::Canvas& canvas) {
    // The base `draw` sets the flag; an override that never calls it leaves the flag false.
    baseDrawRan_ = false;
    draw(canvas, bounds_);
    if (baseDrawRan_) {
        // Recorded by dynamic type, so `mayDrawBacking` answers false for every later instance of
        // a class whose draw reached the base.
        classesKeepingBaseDraw().insert(typeid(*this));
    }
    return !baseDrawRan_;
}

bool View::mayDrawBacking(Passkey<Renderer>) const {
    return !classesKeepingBaseDraw().contains(typeid(*this));
}

void View::draw(gfx::Canvas& /*canvas*/, const gfx::Rect& /*rect*/) { baseDrawRan_ = true; }

void View::invalidateRendering() {
    // Starts at this view, because its own layer and each ancestor's layer hold its pixels.
    dropLayers(this);
    if (std::shared_ptr<Window> window = this->window()) {
        window->viewDidInvalidate(Passkey<View>{}, *this);
    }
}

void View::invalidatePlacement(bool wasShown) {
    // Starts at the superview, because the view's own layer holds no placement; it is skipped when
    // the view is shown neither before nor now.
    if (wasShown || isShown()) {
        dropLayers(superview_.lock().get());
    }
    if (std::shared_ptr<Window> window = this->window()) {
        window->viewDidInvalidate(Passkey<View>{}, *this);
    }
}

// Whether or not the view is in a window now: a layer kept while it was away must not come back stale.
void View::dropLayers(View* from) {
    std::shared_ptr<View> keep;
    // `keep` holds the next ancestor alive while the loop steps to it through a raw pointer.
    for (View* view = from; view != nullptr; view = keep.get()) {
        ++view->renderState_.contentGeneration;
        view->renderState_.layer = {};
        keep = view->superview_.lock();
    }
}

void View::invalidate(Invalidation invalidation) {
    switch (invalidation) {
    case Invalidation::none: break;
    case Invalidation::display: setNeedsDisplay(); break;
    case Invalidation::layout: setNeedsLayout(); break;
    case Invalidation::intrinsicSize: invalidateIntrinsicContentSize(); break;
    case Invalidation::displayAndIntrinsicSize:
        setNeedsDisplay();
        invalidateIntrinsicContentSize();
        break;
    }
}

void View::addMotionEffect(std::shared_ptr<MotionEffect> effect) {
    // Null effects and effects already present are ignored, so each effect is held once.
    if (!effect || std::find(motionEffects_.begin(), motionEffects_.end(), effect) != motionEffects_.end()) {
        return;
    }
    motionEffects_.push_back(std::move(effect));
    MotionEffects::viewDidAddEffect(Passkey<View>{}, weak_from_this());
}

void View::removeMotionEffect(const std::shared_ptr<MotionEffect>& effect) {
    // The motion effects are told only when something was actually erased.
    if (std::erase(motionEffects_, effect) > 0) {
        MotionEffects::effectsDidChange();
    }
}

void View::addGestureRecognizer(std::shared_ptr<GestureRecognizer> recognizer) {
    // A recognizer already on this view stays as it is; one on another view is removed from there
    // first, so it belongs to one view at a time.
    const std::shared_ptr<View> previous = recognizer->view();
    if (previous.get() == this) {
        return;
    }
    if (previous) {
        previous->removeGestureRecognizer(recognizer);
    }
    gestureRecognizers_.push_back(recognizer);
    recognizer->didMoveToView(weak_from_this());
}

void View::removeGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer) {
    const auto found = std::find(gestureRecognizers_.begin(), gestureRecognizers_.end(), recognizer);
    if (found == gestureRecognizers_.end()) {
        return;
    }
    // Held past the erase, so `didMoveToView` runs on a live recognizer even when the list held
    // the last reference.
    const std::shared_ptr<GestureRecognizer> keepAlive = *found;
    gestureRecognizers_.erase(found);
    keepAlive->didMoveToView({});
}

// MARK: Hierarchy

std::shared_ptr<Window> View::window() const {
    // The root cast to Window: a tree whose root is not a window gives null.
    return std::dynamic_pointer_cast<Window>(std::const_pointer_cast<View>(root().weak_from_this().lock()));
}

const View& View::root() const {
    const View* view = this;
    while (std::shared_ptr<View> parent = view->superview_.lock()) {
        view = parent.get();
    }
    return *view;
}

bool View::isDescendant(const View& ancestor) const {
    for (const View* view = this; view != nullptr; view = view->superview_.lock().get()) {
        if (view == &ancestor) {
            return true;
        }
    }
    return false;
}

void View::addSubview(std::shared_ptr<View> view) { insertSubview(std::move(view), subviews_.size()); }

void View::insertSubview(std::shared_ptr<View> view, std::size_t index) {
    if (!view) {
        foundation::fatalError("View::insertSubview() was given no view.");
    }
    // A view counts as its own descendant, so this also stops a view being added to itself.
    if (isDescendant(*view)) {
        foundation::fatalError("A view cannot become a subview of itself or of one of its descendants.");
    }
    attach(std::move(view), index);
}

void View::insertSubviewBelow(std::shared_ptr<View> view, const std::shared_ptr<View>& sibling) {
    const auto found = std::find(subviews_.begin(), subviews_.end(), sibling);
    if (found == subviews_.end()) {
        foundation::fatalError("View::insertSubviewBelow() needs a sibling that is a subview.");
    }
    std::size_t index = static_cast<std::size_t>(found - subviews_.begin());
    // A view that already sits before the sibling shifts it down once removed: with [v, a, b],
    // inserting v below b gives index 2, minus 1 is 1, and the result is [a, v, b].
    if (view->superview_.lock().get() == this) {
        const auto current = std::find(subviews_.begin(), subviews_.end(), view);
        index -= current < found ? 1 : 0;
    }
    insertSubview(std::move(view), index);
}

void View::insertSubviewAbove(std::shared_ptr<View> view, const std::shared_ptr<View>& sibling) {
    const auto found = std::find(subviews_.begin(), subviews_.end(), sibling);
    if (found == subviews_.end()) {
        foundation::fatalError("View::insertSubviewAbove() needs a sibling that is a subview.");
    }
    std::size_t index = static_cast<std::size_t>(found - subviews_.begin()) + 1;
    if (view->superview_.lock().get() == this) {
        const auto current = std::find(subviews_.begin(), subviews_.end(), view);
        // With [v, a, b], inserting v above a gives index 2, minus 1 is 1, and the result is [a,
        // v, b].
        index -= current < found ? 1 : 0;
    }
    insertSubview(std::move(view), index);
}

void View::bringSubviewToFront(const std::shared_ptr<View>& view) {
    const auto found = std::find(subviews_.begin(), subviews_.end(), view);
    if (found == subviews_.end() || found + 1 == subviews_.end()) {
        return;
    }
    // The rotation moves the view to the end and keeps the others in order; its invalidation also
    // drops its ancestors' layers.
    std::rotate(found, found + 1, subviews_.end());
    view->invalidateRendering();
}

void View::sendSubviewToBack(const std::shared_ptr<View>& view) {
    const auto found = std::find(subviews_.begin(), subviews_.end(), view);
    if (found == subviews_.end() || found == subviews_.begin()) {
        return;
    }
    // Moves the view to the front and keeps the others in order.
    std::rotate(subviews_.begin(), found, found + 1);
    view->invalidateRendering();
}

void View::attach(std::shared_ptr<View> view, std::size_t index) {
    // The window and the effective tint are read before the move, to decide which notifications
    // the move needs.
    const std::shared_ptr<Window> oldWindow = view->window();
    const gfx::Color oldTint = view->tintColor();
    const bool sameParent = view->superview_.lock().get() == this;
    if (sameParent) {
        // A move within the same superview is a reorder: no detach, no notifications but the repaint.
        std::erase(subviews_, view);
        // The index is clamped to the shortened list, so an index past the end appends.
        subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(std::min(index, subviews_.size())), view);
        view->invalidateRendering();
        return;
    }
    // Runs while the view is still under its old parent.
    view->willMoveToSuperview(this);
    if (view->superview_.lock()) {
        view->detachFromSuperview();
    }
    subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(std::min(index, subviews_.size())), view);
    // The view is in the list and points at its new parent before layout, rendering and the
    // did-move, window and tint notifications run, so they all see the new tree.
    view->superview_ = weak_from_this();
    view->markSubtreeNeedsLayout();
    view->notifiedSafeArea_.reset();
    view->invalidateRendering();
    view->didMoveToSuperview();
    if (view->window() != oldWindow) {
        view->notifyWindowChange();
    }
    if (view->tintColor() != oldTint) {
        view->notifyTintChange();
    }
    // The new parent hears last, after the view's own notifications.
    didAddSubview(*view);
}

void View::removeFromSuperview() {
    const std::shared_ptr<View> parent = superview_.lock();
    if (!parent) {
        return;
    }
    // Keeps the view alive through the detach, where the parent's list may hold its last strong
    // reference.
    const std::shared_ptr<View> keepAlive = shared_from_this();
    const bool hadWindow = window() != nullptr;
    const gfx::Color oldTint = tintColor();
    willMoveToSuperview(nullptr);
    detachFromSuperview();
    didMoveToSuperview();
    // Once detached the view is its own root, so having had a window counts as a window change.
    if (hadWindow) {
        notifyWindowChange();
    }
    if (tintColor() != oldTint) {
        notifyTintChange();
    }
}

void View::detachFromSuperview() {
    const std::shared_ptr<View> parent = superview_.lock();
    if (!parent) {
        return;
    }
    // The parent is told while the view is still in its list.
    parent->willRemoveSubview(*this);
    // Invalidated before the parent link is cleared, so the old ancestors' layers are dropped too.
    invalidateRendering();
    deactivateConstraintsLeavingSubtree();
    const std::shared_ptr<View> keepAlive = shared_from_this();
    // `keepAlive` matches the list entry and keeps the view alive past its removal.
    std::erase(parent->subviews_, keepAlive);
    superview_.reset();
}

void View::notifyWindowChange() {
    const std::shared_ptr<View> keepAlive = shared_from_this();
    didMoveToWindow();
    // Depth-first over a copy of the list, each view before its subviews.
    for (const std::shared_ptr<View>& subview : std::vector(subviews_)) {
        subview->notifyWindowChange();
    }
}

} // namespace ui
