#include "ui/Window.h"

#include <algorithm>
#include <cmath>

#include "ui/ViewGeometry.h"

namespace ui {

namespace {

std::weak_ptr<Window>& keyWindowReference() {
    static std::weak_ptr<Window> key;
    return key;
}

double validScale(double scale) { return std::isfinite(scale) && scale > 0.0 ? scale : 1.0; }

} // namespace

std::shared_ptr<Window> Window::create(gfx::Size size, double scale) {
    return std::make_shared<Window>(CreateKey{}, size, scale);
}

// The geometry is stored directly: nothing can observe a window under construction.
Window::Window(CreateKey, gfx::Size size, double scale) : scale_(validScale(scale)) {
    bounds_ = gfx::Rect({}, size).standardized();
    center_ = {bounds_.width() / 2.0, bounds_.height() / 2.0};
}

Window::~Window() = default;

void Window::setSize(gfx::Size size) {
    if (size == bounds().size) {
        return;
    }
    fullRedraw_ = true;
    setBounds({bounds().origin, size});
    setCenter({size.width / 2.0, size.height / 2.0});
}

void Window::setScale(double scale) {
    const double valid = validScale(scale);
    if (valid == scale_) {
        return;
    }
    scale_ = valid;
    fullRedraw_ = true;
    requestFrame();
}

void Window::setWindowSafeAreaInsets(const gfx::EdgeInsets& insets) {
    if (insets == windowInsets_) {
        return;
    }
    windowInsets_ = insets;
    safeAreaSourceDidChange();
}

void Window::makeKeyAndVisible() {
    keyWindowReference() = std::static_pointer_cast<Window>(shared_from_this());
    setVisible(true);
}

bool Window::isKeyWindow() const { return keyWindowReference().lock().get() == this; }

std::shared_ptr<Window> Window::keyWindow() { return keyWindowReference().lock(); }

void Window::setVisible(bool visible) {
    if (visible == visible_) {
        return;
    }
    visible_ = visible;
    fullRedraw_ = true;
    requestFrame();
}

void Window::setFrameRequestHandler(std::function<void()> handler) { frameRequestHandler_ = std::move(handler); }

void Window::viewDidInvalidate(Passkey<View>, View& view) {
    markDirty(view);
    // A shadow cast by drawing is blurred from all of it: a change anywhere inside repaints all of it.
    for (std::shared_ptr<View> ancestor = view.superview(); ancestor; ancestor = ancestor->superview()) {
        if (!ancestor->shadowPath() && shadowReach(*ancestor) > 0.0) {
            markDirty(*ancestor);
        }
    }
    requestFrame();
}

void Window::markDirty(View& view) {
    ViewRenderState& state = view.renderState(Passkey<Window>{});
    if (!state.isDirty) {
        state.isDirty = true;
        dirtyViews_.push_back({view.weak_from_this(), state.windowExtent});
    }
}

void Window::layoutDidInvalidate(Passkey<View>) { requestFrame(); }

void Window::requestFrame() {
    if (frameRequested_) {
        return;
    }
    frameRequested_ = true;
    if (frameRequestHandler_) {
        frameRequestHandler_();
    }
}

std::optional<WindowFrame> Window::renderIfNeeded() {
    // Layout may mark more layout (a view resizing its subviews); a few rounds settle any sane tree.
    for (int round = 0; round < 4 && (needsLayout() || subtreeNeedsLayout_ || geometryChanged_); ++round) {
        layoutPass();
    }
    frameRequested_ = false;
    const gfx::Rect windowRect({}, size());
    if (!frameBuffers_.continues(size(), scale_)) {
        fullRedraw_ = true;
    }
    // What was composited from a layer at another fraction of a pixel is drawn exactly once it rests.
    for (const std::weak_ptr<View>& weak : std::exchange(settling_, {})) {
        if (const std::shared_ptr<View> view = weak.lock(); view && view->window().get() == this) {
            markDirty(*view);
        }
    }
    if (!fullRedraw_ && dirtyViews_.empty()) {
        return std::nullopt;
    }
    nextPaintOrder_ = 0;
    backdropViews_.clear();
    updateExtents(*this, gfx::AffineTransform::identity(), false);
    std::vector<Change> changes = collectChanges();
    redrawStaleBackdrops(changes);
    backdropViews_.clear();
    gfx::Rect dirty = windowRect;
    if (!fullRedraw_) {
        dirty = gfx::Rect::null();
        for (const Change& change : changes) {
            dirty = dirty.unionWith(change.rect);
        }
    }
    for (const DirtyView& entry : dirtyViews_) {
        if (const std::shared_ptr<View> view = entry.view.lock()) {
            view->renderState(Passkey<Window>{}).isDirty = false;
        }
    }
    dirtyViews_.clear();
    fullRedraw_ = false;
    dirty = dirty.integral().intersection(windowRect);
    if (dirty.isEmpty()) {
        return std::nullopt;
    }
    gfx::Canvas& canvas = frameBuffers_.begin(size(), scale_, dirty);
    {
        gfx::CanvasStateSaver saver(canvas);
        canvas.clipToRect(dirty);
        canvas.clearRect(dirty);
        renderer_.setLayerBudget(size().width * size().height * scale_ * scale_);
        renderer_.renderTree(*this, canvas, dirty);
    }
    settling_ = renderer_.approximatedViews();
    if (!settling_.empty()) {
        requestFrame();
    }
    return WindowFrame{frameBuffers_.finish(), dirty};
}

// Each invalidated view changed where it was and where it is now (unless it left the window).
std::vector<Window::Change> Window::collectChanges() {
    std::vector<Change> changes;
    for (const DirtyView& entry : dirtyViews_) {
        const std::shared_ptr<View> view = entry.view.lock();
        if (view && view->window().get() == this) {
            const ViewRenderState& state = view->renderState(Passkey<Window>{});
            changes.push_back({state.paintOrder, entry.oldExtent.unionWith(state.windowExtent)});
        } else {
            changes.push_back({0, entry.oldExtent});
        }
    }
    return changes;
}

// A view that draws what lies behind it goes stale when something painted before it changed under it (a
// view that moved away included). Its redraw is a change too, for the views in front of it: painting
// order settles everything in one pass.
void Window::redrawStaleBackdrops(std::vector<Change>& changes) {
    for (const std::shared_ptr<View>& view : backdropViews_) {
        const ViewRenderState& state = view->renderState(Passkey<Window>{});
        const bool stale = std::any_of(changes.begin(), changes.end(), [&](const Change& change) {
            const bool behind = change.paintOrder < state.paintOrder ||
                                (change.paintOrder == state.paintOrder && change.rect != state.windowExtent);
            return behind && change.rect.intersects(state.windowExtent);
        });
        if (stale) {
            view->needsDisplay_ = true;
            view->backdropDidChange();
            changes.push_back({state.paintOrder, state.windowExtent});
        }
    }
}

// A subtree is kept as a layer once it moves or fades with its content unchanged, and for as long as
// that content stays unchanged. Leaves keep their backing image already; a backdrop below would go stale
// in a layer; the window itself is never moved. (Nor is a subtree inside one casting a shadow from its
// drawing: a layer put on a whole pixel would change that drawing and blur the shadow anew.)
bool Window::wantsLayer(View& view, bool movedUnchanged) const {
    const ViewRenderState& state = view.renderState(Passkey<Window>{});
    if (&view == this || view.subviews().empty() || state.containsBackdrop) {
        return false;
    }
    return movedUnchanged || !state.layer.isEmpty();
}

// The extents are measured from presentation values, as the renderer will draw them.
gfx::Rect Window::updateExtents(View& view, const gfx::AffineTransform& toWindow, bool inDrawnShadow) {
    ViewRenderState& state = view.renderState(Passkey<Window>{});
    state.paintOrder = nextPaintOrder_++;
    const bool unchanged = state.contentGeneration == state.seenGeneration;
    state.seenGeneration = state.contentGeneration;
    state.movedBeforeLast = state.wasMoving;
    state.wasMoving = state.isMoving;
    // Coming into the window is no move (nothing was drawn before).
    state.isMoving = state.lastAlpha >= 0.0 &&
                     (state.lastToWindow != toWindow || state.lastAlpha != view.presentationAlpha());
    state.lastToWindow = toWindow;
    state.lastAlpha = view.presentationAlpha();
    state.containsBackdrop = false;
    state.wantsLayer = false;
    if (view.isHidden() || view.presentationAlpha() <= 0.0) {
        state.windowExtent = gfx::Rect::null();
        return state.windowExtent;
    }
    const gfx::Rect bounds = view.presentationBounds();
    // A picture laid by its content mode may reach past the bounds.
    const gfx::Rect extent = toWindow.apply(ownDrawnExtent(view));
    if (view.drawsBackdrop()) {
        backdropViews_.push_back(view.shared_from_this());
    }
    const bool castsDrawnShadow = inDrawnShadow || (!view.shadowPath() && shadowReach(view) > 0.0);
    gfx::Rect children = gfx::Rect::null();
    for (const std::shared_ptr<View>& subview : view.subviews()) {
        const gfx::AffineTransform placement = placementTransform(
            subview->presentationCenter(), subview->presentationBounds(), subview->presentationTransform());
        children = children.unionWith(updateExtents(*subview, placement.concatenating(toWindow), castsDrawnShadow));
        state.containsBackdrop = state.containsBackdrop || subview->renderState(Passkey<Window>{}).containsBackdrop;
    }
    state.containsBackdrop = state.containsBackdrop || view.drawsBackdrop();
    state.wantsLayer = !inDrawnShadow && wantsLayer(view, state.isMoving && unchanged);
    if (view.masksToBounds() || view.mask()) {
        children = children.intersection(toWindow.apply(bounds));
    }
    state.windowExtent = extent.unionWith(children);
    // What the subviews draw casts the shadow too, wherever it lies.
    if (const double reach = shadowReach(view); reach > 0.0 && !view.shadowPath() && !children.isNull()) {
        const gfx::Rect local = toWindow.inverted().apply(children);
        state.windowExtent = state.windowExtent.unionWith(toWindow.apply(local.insetBy(-reach, -reach)));
    }
    return state.windowExtent;
}

} // namespace ui
