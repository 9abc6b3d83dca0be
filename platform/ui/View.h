#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "graphics/AffineTransform.h"
#include "graphics/Color.h"
#include "graphics/ContentMode.h"
#include "graphics/EdgeInsets.h"
#include "graphics/Image.h"
#include "graphics/Path.h"
#include "graphics/Rect.h"
#include "graphics/Shadow.h"
#include "ui/AnimatableProperty.h"
#include "ui/Forward.h"
#include "ui/LayoutAnchor.h"
#include "ui/Mask.h"
#include "ui/PresentationOverrides.h"
#include "ui/Responder.h"
#include "ui/ViewRenderState.h"

namespace gfx {
class Canvas;
} // namespace gfx

namespace ui {

class MotionEffect;

/// What a changed subclass property makes stale, for `View::assignProperty`.
enum class Invalidation : std::uint8_t {
    /// Nothing directly: the change callback updates whatever depends on the value.
    none,
    /// What the view draws (`setNeedsDisplay`).
    display,
    /// Where the view's subviews go (`setNeedsLayout`).
    layout,
    /// The view's intrinsic content size, so its superview's layout (`invalidateIntrinsicContentSize`).
    intrinsicSize,
    /// What the view draws and its intrinsic content size.
    displayAndIntrinsicSize,
};

/// How a view's backing image is filtered when drawn smaller than its pixels.
enum class MinificationFilter { linear, nearest, trilinear };

/// A rectangle of the screen that draws itself, lays out its subviews and is hit by touches.
///
/// Ownership: a superview owns its subviews (strongly) and a view its gesture recognizers; the superview,
/// window and recognizer-to-view back-pointers are weak. Unhandled touches go to the superview.
/// Views live in `std::shared_ptr`s made by `create()` (subclasses add their own `create`).
///
/// Geometry: `center` (superview space), `bounds` (own space) and `transform` (about
/// the centre) are stored; `frame` is derived. Every property stores its model value; what is drawn is
/// the presentation value (`presentationCenter()`...), the model value unless `PresentationOverrides`
/// say otherwise.
///
/// Hooks and when they run: `draw` runs only inside a render pass, never from a setter; `layoutSubviews`
/// runs only in the layout pass (`layoutIfNeeded`, or a window's `renderIfNeeded`); the `did...` and
/// `will...` notifications run synchronously inside the call that causes them. Setters never draw or
/// lay out: they mark what needs doing. Main thread only.
class View : public Responder, public std::enable_shared_from_this<View> {
public:
    /// A view with the given frame (superview space), clear background, no subviews.
    static std::shared_ptr<View> create(const gfx::Rect& frame = {});
    virtual ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    // MARK: Geometry

    /// The bounding box, in superview space, of the bounds transformed about the centre: under a rotation it
    /// is larger than the bounds.
    gfx::Rect frame() const;
    /// Sets centre and bounds size from `frame` (superview space) as though the transform were identity,
    /// keeping the bounds origin and the transform. Under a non-identity transform the visible box will not
    /// equal `frame`.
    void setFrame(const gfx::Rect& frame);
    /// The own coordinate space: origin (the point shown at the top left, before the transform) and size.
    gfx::Rect bounds() const { return bounds_; }
    /// A new size marks the layout needed.
    void setBounds(const gfx::Rect& bounds);
    /// Where the middle of the bounds sits, in superview space.
    gfx::Point center() const { return center_; }
    void setCenter(gfx::Point center);
    /// Applied about the centre, in superview space; identity by default.
    gfx::AffineTransform transform() const { return transform_; }
    void setTransform(const gfx::AffineTransform& transform);

    /// A point in this view's space expressed in `other`'s (or, for null, in the root's: the window's).
    /// Works between any two views of one tree, through every transform on the way; views of different
    /// trees are related through their roots, taken to coincide.
    gfx::Point convertTo(gfx::Point point, const View* other) const;
    /// A point in `other`'s space (null: the root's) expressed in this view's.
    gfx::Point convertFrom(gfx::Point point, const View* other) const;
    /// The bounding box of a rectangle's corners converted as points.
    gfx::Rect convertTo(const gfx::Rect& rect, const View* other) const;
    gfx::Rect convertFrom(const gfx::Rect& rect, const View* other) const;

    /// The size the view would like within `size`; the base returns its current bounds size.
    virtual gfx::Size sizeThatFits(gfx::Size size) const;
    /// Sets the bounds size to `sizeThatFits(bounds size)`, keeping the frame's origin.
    void sizeToFit();

    // MARK: Appearance

    /// Opacity in [0, 1] (clamped); a view with subviews is composited as one group.
    double alpha() const { return alpha_; }
    void setAlpha(double alpha);
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden);
    /// When off, touches pass through the view and its subtree (hit testing skips them).
    bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
    void setUserInteractionEnabled(bool enabled);
    /// The same switch as `masksToBounds`: clip content and subviews to the (rounded) bounds.
    bool clipsToBounds() const { return masksToBounds_; }
    void setClipsToBounds(bool clips) { setMasksToBounds(clips); }
    /// None draws no background (the default).
    std::optional<gfx::Color> backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(std::optional<gfx::Color> color);
    /// The tint in effect: this view's own, or the nearest ancestor's, or the system blue.
    gfx::Color tintColor() const;
    /// Sets (or, with none, unsets) this view's own tint; the view and the descendants that inherit it
    /// get `tintColorDidChange`.
    void setTintColor(std::optional<gfx::Color> color);
    /// Whether this view sets its own tint rather than inheriting one.
    bool hasOwnTintColor() const { return tintColor_.has_value(); }
    /// How the backing image and `contents` fill the bounds; the base view redraws on a size change
    /// whatever the mode.
    gfx::ContentMode contentMode() const { return contentMode_; }
    void setContentMode(gfx::ContentMode mode);
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    /// This view if its tag matches, else the first match depth-first among the subviews; null if none.
    std::shared_ptr<View> viewWithTag(int tag);

    // MARK: Layer

    /// Rounds the background, the border and (with `masksToBounds`) the clip; in points.
    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double radius);
    bool masksToBounds() const { return masksToBounds_; }
    void setMasksToBounds(bool masks);
    /// What the view shows through; none shows everything.
    const std::optional<Mask>& mask() const { return mask_; }
    void setMask(std::optional<Mask> mask);
    gfx::Color shadowColor() const { return shadow_.color; }
    void setShadowColor(gfx::Color color);
    /// 0 (the default) casts no shadow.
    double shadowOpacity() const { return shadow_.opacity; }
    void setShadowOpacity(double opacity);
    double shadowRadius() const { return shadow_.radius; }
    void setShadowRadius(double radius);
    /// In own space; (0, -3) by default.
    gfx::Size shadowOffset() const { return shadow_.offset; }
    void setShadowOffset(gfx::Size offset);
    /// The shape that casts the shadow (own space); none makes the drawn alpha of the view and its
    /// subviews cast it.
    const std::optional<gfx::Path>& shadowPath() const { return shadowPath_; }
    void setShadowPath(std::optional<gfx::Path> path);
    /// A line inside the bounds' edge, drawn above content and subviews; 0 draws none.
    double borderWidth() const { return borderWidth_; }
    void setBorderWidth(double width);
    gfx::Color borderColor() const { return borderColor_; }
    void setBorderColor(gfx::Color color);
    MinificationFilter minificationFilter() const { return minificationFilter_; }
    void setMinificationFilter(MinificationFilter filter);
    /// A picture the layer shows over its background, laid into the bounds by `contentMode`; drawn below
    /// the backing image of `draw`. Empty by default.
    const gfx::Image& contents() const { return contents_; }
    void setContents(gfx::Image image);

    // MARK: Hierarchy

    std::shared_ptr<View> superview() const { return superview_.lock(); }
    /// Back to front.
    const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
    /// The window at the root of this view's tree, if the root is one.
    std::shared_ptr<Window> window() const;
    /// Appends `view` (frontmost), first removing it from any other superview. Adding a view to itself or
    /// to one of its descendants is a programming error.
    void addSubview(std::shared_ptr<View> view);
    /// Inserts at `index` in back-to-front order (clamped to the end); for a view that is already a
    /// subview, `index` is its place once it has been taken out.
    void insertSubview(std::shared_ptr<View> view, std::size_t index);
    /// Inserts directly behind / in front of `sibling`, which must be a subview of this view.
    void insertSubviewBelow(std::shared_ptr<View> view, const std::shared_ptr<View>& sibling);
    void insertSubviewAbove(std::shared_ptr<View> view, const std::shared_ptr<View>& sibling);
    /// Moves a subview to the front / back; does nothing for a view that is not a subview.
    void bringSubviewToFront(const std::shared_ptr<View>& view);
    void sendSubviewToBack(const std::shared_ptr<View>& view);
    /// Detaches from the superview (which may drop the last strong reference) and deactivates constraints
    /// between this subtree and views outside it.
    void removeFromSuperview();
    /// True for this view itself and for views below it.
    bool isDescendant(const View& ancestor) const;

    // MARK: Hit testing

    /// Whether `point` (own space) is inside this view for touches: inside the bounds, by default.
    /// Override to enlarge or shape the touch area; a view's answer also limits its whole subtree.
    virtual bool pointInside(gfx::Point point) const;
    /// The frontmost view under `point` (own space): subviews front to back, then this view. Hidden views,
    /// views with alpha < 0.01 and views with interaction off are skipped with their subtrees; where this
    /// view's `pointInside` says no, nothing in its subtree is hit. Uses model values.
    virtual std::shared_ptr<View> hitTest(gfx::Point point);

    // MARK: Gesture recognizers

    /// Attaches `recognizer` to this view (owned by it), taking it from any other view first.
    void addGestureRecognizer(std::shared_ptr<GestureRecognizer> recognizer);
    /// Detaches `recognizer`; one that is not attached here is left alone.
    void removeGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer);
    /// In the order they were added.
    const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const { return gestureRecognizers_; }

    // MARK: Motion effects

    /// Adds `effect` (again adding one that is here does nothing); effects move the drawn centre with the
    /// device tilt (`MotionEffects::setDeviceTilt`), never the model `center`. Owned by the view.
    void addMotionEffect(std::shared_ptr<MotionEffect> effect);
    /// Takes `effect` off; one that is not here is left alone.
    void removeMotionEffect(const std::shared_ptr<MotionEffect>& effect);
    /// In the order they were added.
    const std::vector<std::shared_ptr<MotionEffect>>& motionEffects() const { return motionEffects_; }

    // MARK: Layout

    /// Marks this view's layout for the next layout pass; never lays out now.
    void setNeedsLayout();
    /// Runs the pending layout of this view's tree now (from the outermost ancestor that needs it), top
    /// down: each view's constraints on its subviews, then its `layoutSubviews`, then its subviews.
    void layoutIfNeeded();
    bool needsLayout() const { return needsLayout_; }
    /// When on (the default) the frame is set by hand and constraints on this view are ignored.
    bool translatesAutoresizingMaskIntoConstraints() const { return translatesAutoresizingMask_; }
    void setTranslatesAutoresizingMaskIntoConstraints(bool translates);
    /// The constraints this view owns (those whose nearest common ancestor it is).
    const std::vector<std::shared_ptr<LayoutConstraint>>& constraints() const { return constraints_; }
    /// The size this view wants when constraints fix only its position; none (the default) keeps its
    /// current size.
    virtual std::optional<gfx::Size> intrinsicContentSize() const { return std::nullopt; }
    /// Tells the layout that `intrinsicContentSize` changed.
    void invalidateIntrinsicContentSize();

    XAxisAnchor leadingAnchor() { return {weak_from_this(), LayoutAttribute::leading}; }
    XAxisAnchor trailingAnchor() { return {weak_from_this(), LayoutAttribute::trailing}; }
    XAxisAnchor leftAnchor() { return {weak_from_this(), LayoutAttribute::left}; }
    XAxisAnchor rightAnchor() { return {weak_from_this(), LayoutAttribute::right}; }
    XAxisAnchor centerXAnchor() { return {weak_from_this(), LayoutAttribute::centerX}; }
    YAxisAnchor topAnchor() { return {weak_from_this(), LayoutAttribute::top}; }
    YAxisAnchor bottomAnchor() { return {weak_from_this(), LayoutAttribute::bottom}; }
    YAxisAnchor centerYAnchor() { return {weak_from_this(), LayoutAttribute::centerY}; }
    DimensionAnchor widthAnchor() { return {weak_from_this(), LayoutAttribute::width}; }
    DimensionAnchor heightAnchor() { return {weak_from_this(), LayoutAttribute::height}; }

    /// Turns off autoresizing translation and activates four constant-0 equalities: leading, trailing, top
    /// and bottom to `container`'s, which must be in this view's tree (normally its superview).
    void pinEdges(View& container);

    /// Told before and after this view's `layoutSubviews`, for the owner of a view it did not make (a
    /// controller): "will" runs before the view's constraints on its subviews are applied, "did" after
    /// `layoutSubviews`. Empty closures are skipped.
    struct LayoutObserver {
        std::function<void()> willLayoutSubviews;
        std::function<void()> didLayoutSubviews;
    };
    /// Replaces the observer (an empty one removes it).
    void setLayoutObserver(LayoutObserver observer) { layoutObserver_ = std::move(observer); }

    // MARK: Safe area

    /// How far this view's edges lie inside the window's unsafe margins, in own space: the window's insets
    /// for the window, and for a subview the part of its superview's safe rectangle's margins it overlaps
    /// (never negative); then this view's `additionalSafeAreaInsets` on top. Computed on read from the
    /// current geometry.
    gfx::EdgeInsets safeAreaInsets() const;
    /// Added to this view's safe area, so its subviews see them in theirs (a controller's additional
    /// insets). Zero by default; a change marks the layout needed.
    gfx::EdgeInsets additionalSafeAreaInsets() const { return additionalSafeArea_; }
    void setAdditionalSafeAreaInsets(const gfx::EdgeInsets& insets);

    // MARK: Drawing

    /// Marks the backing image for redrawing in the next render pass; never draws now.
    void setNeedsDisplay();
    bool needsDisplay() const { return needsDisplay_; }
    /// Whether what this view draws depends on what lies behind it (a blur panel): its window then redraws
    /// it whenever something painted before it changes under it. False by default.
    virtual bool drawsBackdrop() const { return false; }

    // MARK: Presentation

    /// What the animation engine says is on screen now; empty when nothing animates.
    const PresentationOverrides& presentationOverrides() const { return presentation_; }
    /// Replaces the overrides (an empty store returns to the model values) and marks the view for the
    /// next frame; a size change in `bounds` does not redraw the backing image, it is stretched. A change
    /// of a subclass scalar or colour redraws it (`draw` runs again): those are what `draw` paints.
    void setPresentationOverrides(PresentationOverrides overrides);
    /// The drawn centre: the animated (or model) centre moved by the motion-effect offset.
    gfx::Point presentationCenter() const;
    gfx::Rect presentationBounds() const { return presentation_.bounds.value_or(bounds_); }
    gfx::AffineTransform presentationTransform() const { return presentation_.transform.value_or(transform_); }
    double presentationAlpha() const { return presentation_.alpha.value_or(alpha_); }
    std::optional<gfx::Color> presentationBackgroundColor() const;
    double presentationCornerRadius() const { return presentation_.cornerRadius.value_or(cornerRadius_); }
    double presentationShadowOpacity() const { return presentation_.shadowOpacity.value_or(shadow_.opacity); }
    /// A subclass property's presentation value: the override named `key`, else `modelValue`.
    double presentationScalar(std::string_view key, double modelValue) const;
    gfx::Color presentationColor(std::string_view key, gfx::Color modelValue) const;
    /// The frame from the presentation values (superview space).
    gfx::Rect presentationFrame() const;

    // MARK: Platform plumbing

    /// The renderer's per-view cache (backing image, last drawn extent).
    ViewRenderState& renderState(Passkey<Renderer>) { return renderState_; }
    const ViewRenderState& renderState(Passkey<Renderer>) const { return renderState_; }
    ViewRenderState& renderState(Passkey<Window>) { return renderState_; }
    /// For a panel drawing what lies behind it: whether the views it draws changed since it last drew them.
    const ViewRenderState& renderState(Passkey<VisualEffectView>) const { return renderState_; }
    /// Called by the renderer: draws into `canvas` (own space) and reports whether a subclass drew.
    bool drawBacking(Passkey<Renderer>, gfx::Canvas& canvas);
    /// Whether the view's class may override `draw`: false once a view of the same class was seen to keep
    /// the base one, so the renderer makes no canvas for it to learn that.
    bool mayDrawBacking(Passkey<Renderer>) const;
    /// Clears the redraw mark once the renderer has a fresh backing image.
    void didDisplay(Passkey<Renderer>) { needsDisplay_ = false; }

protected:
    View();

    /// The setter pattern of subclass properties: compares, assigns, makes the one invalidation
    /// `invalidation` names, then runs `didChange`. An unchanged value does nothing and returns false.
    template <typename T, typename DidChange>
    bool assignProperty(T& field, T value, Invalidation invalidation, DidChange&& didChange) {
        if (field == value) {
            return false;
        }
        field = std::move(value);
        invalidate(invalidation);
        std::forward<DidChange>(didChange)();
        return true;
    }
    /// The same with no change callback.
    template <typename T>
    bool assignProperty(T& field, T value, Invalidation invalidation) {
        return assignProperty(field, std::move(value), invalidation, [] {});
    }

    /// Paints the view's own content in its bounds space; `rect` is the part to paint (the bounds).
    /// Runs only during a render pass, into a kept backing image, again only after `setNeedsDisplay` or
    /// a size or scale change. May add subviews; must not lay out. The base draws nothing, and a view
    /// that does not override it keeps no backing image; overrides therefore do not call the base.
    virtual void draw(gfx::Canvas& canvas, const gfx::Rect& rect);
    /// Positions subviews; runs in the layout pass after this view's constraints were applied. The base
    /// does nothing.
    virtual void layoutSubviews() {}
    /// The bounds origin changed (by `setBounds`: what a scroll view scrolls by); runs after the change.
    virtual void boundsOriginDidChange(gfx::Point /*oldOrigin*/) {}
    /// The inherited or own tint changed.
    virtual void tintColorDidChange() {}
    /// The safe-area insets changed; called in the layout pass before `layoutSubviews`.
    virtual void safeAreaInsetsDidChange() {}
    virtual void didAddSubview(View& /*subview*/) {}
    virtual void willRemoveSubview(View& /*subview*/) {}
    /// The superview is about to change to `newSuperview` (null: removal).
    virtual void willMoveToSuperview(View* /*newSuperview*/) {}
    virtual void didMoveToSuperview() {}
    /// The window changed (it may now be null).
    virtual void didMoveToWindow() {}
    /// For a view that `drawsBackdrop`: something painted before it changed under it (the window marks it
    /// for display too), so what it kept of its backdrop is stale.
    virtual void backdropDidChange() {}

private:
    friend class Window;
    friend class LayoutConstraint;

    /// Something the view draws changed: its window repaints it and every kept layer holding it goes.
    void invalidateRendering();
    /// Only where the view goes or how opaque it is changed: its own layer stays, its ancestors' go, unless
    /// the view showed nothing before and shows nothing now (hidden or transparent), which changes no pixel.
    void invalidatePlacement(bool wasShown = true);
    bool isShown() const { return !hidden_ && presentationAlpha() > 0.0; }
    void dropLayers(View* from);
    void invalidate(Invalidation invalidation);
    /// The setter pattern for properties that only change what is drawn: compare, assign, invalidate.
    template <typename T>
    void assignRendered(T& field, T value) {
        assignProperty(field, std::move(value), Invalidation::none, [this] { invalidateRendering(); });
    }
    /// The same for animatable properties, which also tell an open animation block of the change.
    template <typename T>
    void assignAnimated(T& field, T value, AnimatableProperty property) {
        if (field == value) {
            return;
        }
        const T before = std::exchange(field, std::move(value));
        reportChange(property, before, field);
        invalidateRendering();
    }
    /// Tells the innermost animation block (if any) that a built-in property's model value changed.
    void reportChange(AnimatableProperty property, const AnimatableValue& before, const AnimatableValue& after);
    void invalidateGeometry(bool sizeChanged, bool placementOnly);
    void markSubtreeNeedsLayout();
    void layoutPass();
    void applyConstraints();
    void refreshSafeAreas();
    /// Refreshes with this view's insets worked out by the caller; whether any view was told of a change.
    bool refreshSafeAreas(const gfx::EdgeInsets& insets);
    gfx::EdgeInsets inheritedSafeAreaInsets() const;
    /// The insets this view inherits from `parent`, whose own are `parentInsets`.
    gfx::EdgeInsets insetsInheritedFrom(const View& parent, const gfx::EdgeInsets& parentInsets) const;
    gfx::EdgeInsets addingAdditionalInsets(const gfx::EdgeInsets& inherited) const;
    void safeAreaSourceDidChange();
    void attach(std::shared_ptr<View> view, std::size_t index);
    void detachFromSuperview();
    void notifyWindowChange();
    void notifyTintChange();
    void deactivateConstraintsLeavingSubtree();
    void collectConstraintsLeaving(const View& subtreeRoot, std::vector<std::shared_ptr<LayoutConstraint>>& into) const;
    void registerConstraint(const std::shared_ptr<LayoutConstraint>& constraint);
    void unregisterConstraint(const LayoutConstraint& constraint);
    const View& root() const;
    gfx::AffineTransform transformToRoot() const;

    gfx::Point center_;
    gfx::Rect bounds_;
    gfx::AffineTransform transform_;
    double alpha_ = 1.0;
    bool hidden_ = false;
    bool userInteractionEnabled_ = true;
    bool masksToBounds_ = false;
    std::optional<gfx::Color> backgroundColor_;
    std::optional<gfx::Color> tintColor_;
    gfx::ContentMode contentMode_ = gfx::ContentMode::scaleToFill;
    int tag_ = 0;
    double cornerRadius_ = 0.0;
    std::optional<Mask> mask_;
    gfx::Shadow shadow_;
    std::optional<gfx::Path> shadowPath_;
    double borderWidth_ = 0.0;
    gfx::Color borderColor_ = gfx::Color::black();
    MinificationFilter minificationFilter_ = MinificationFilter::linear;
    gfx::Image contents_;

    std::weak_ptr<View> superview_;
    std::vector<std::shared_ptr<GestureRecognizer>> gestureRecognizers_;
    std::vector<std::shared_ptr<MotionEffect>> motionEffects_;
    std::vector<std::shared_ptr<View>> subviews_;

    bool needsLayout_ = true;
    bool subtreeNeedsLayout_ = true;
    bool geometryChanged_ = true;
    bool translatesAutoresizingMask_ = true;
    std::vector<std::shared_ptr<LayoutConstraint>> constraints_;
    std::vector<std::weak_ptr<LayoutConstraint>> affectingConstraints_;
    std::optional<gfx::EdgeInsets> notifiedSafeArea_;
    gfx::EdgeInsets additionalSafeArea_;
    LayoutObserver layoutObserver_;

    bool needsDisplay_ = true;
    bool baseDrawRan_ = false;
    PresentationOverrides presentation_;
    ViewRenderState renderState_;
};

} // namespace ui
