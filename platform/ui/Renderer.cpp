#include "ui/Renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <utility>
#include <vector>

#include "graphics/Blur.h"
#include "graphics/ImageContext.h"
#include "ui/OpaqueCover.h"
#include "ui/View.h"
#include "ui/ViewGeometry.h"

namespace ui {

namespace {

gfx::Path boundsPath(const gfx::Rect& bounds, double cornerRadius) {
    return cornerRadius > 0.0 ? gfx::Path::roundedRect(bounds, cornerRadius, gfx::RoundedCornerStyle::circular)
                              : gfx::Path::rect(bounds);
}

bool isTranslation(const gfx::AffineTransform& transform) {
    return transform.a == 1.0 && transform.b == 0.0 && transform.c == 0.0 && transform.d == 1.0;
}

/// Unturned and unscaled but for the crumbs a sum of turns leaves (a whole turn's sine is 1e-16), which
/// Cairo's fixed-point positions drop.
bool isNearTranslation(const gfx::AffineTransform& transform) {
    constexpr double crumb = 1e-9;
    return std::abs(transform.a - 1.0) < crumb && std::abs(transform.b) < crumb && std::abs(transform.c) < crumb &&
           std::abs(transform.d - 1.0) < crumb;
}

/// Whether a rectangle of device pixels lies on whole pixels (to within what fixed point can tell).
bool isOnWholePixels(const gfx::Rect& pixels) {
    constexpr double crumb = 1e-6;
    return std::ranges::all_of(std::array{pixels.minX(), pixels.minY(), pixels.maxX(), pixels.maxY()},
                               [](double edge) { return std::abs(edge - std::round(edge)) < crumb; });
}

/// Moving this frame and one of the two before: a motion that pauses for a frame (a display link's
/// beat) is still under way.
bool isInMotion(const ViewRenderState& state) {
    return state.isMoving && (state.wasMoving || state.movedBeforeLast);
}

/// The fraction of a device pixel at which a point (in points) lies on a target of `scale`.
gfx::Point pixelPhase(gfx::Point point, double scale) {
    return {point.x * scale - std::floor(point.x * scale), point.y * scale - std::floor(point.y * scale)};
}

/// Whether `picture` shown over `shown` (points) has the target's own pixels there.
bool isOneToOne(const gfx::Image& picture, const gfx::Rect& shown, double scale) {
    return picture.pixelWidth() == shown.width() * scale && picture.pixelHeight() == shown.height() * scale;
}

/// `picture` shown over `shown` (points), resampled to the target's pixels it covers at `phase`.
void makeCopy(PictureCopy& copy, const gfx::Image& picture, const gfx::Rect& shown, gfx::Point phase, double scale) {
    const gfx::Size pixels{std::ceil(phase.x + shown.width() * scale), std::ceil(phase.y + shown.height() * scale)};
    gfx::ImageContext context({pixels.width / scale, pixels.height / scale}, {.scale = scale});
    context.canvas().drawImage(picture, {{phase.x / scale, phase.y / scale}, shown.size});
    copy = {std::move(context).image(), phase, picture.identity(), picture.scale(), shown.size, scale};
}

/// Where `copy` lies for a picture shown over `shown`.
gfx::Rect copyFrame(const PictureCopy& copy, const gfx::Rect& shown) {
    return {{shown.minX() - copy.phase.x / copy.scale, shown.minY() - copy.phase.y / copy.scale}, copy.image.size()};
}

/// The mask copy (the first level) or one of its halvings, the least one that still has as many pixels
/// as the frame covers under `placed`: sampled bilinearly it reads every pixel, as filtering would.
const gfx::Image& maskLevel(ViewRenderState& state, const gfx::AffineTransform& placed) {
    const double shrink = std::max(std::hypot(placed.a, placed.b), std::hypot(placed.c, placed.d));
    const gfx::Image* level = &state.maskCopy.image;
    for (std::size_t index = 0; 2.0 * shrink <= 1.0 / static_cast<double>(std::size_t{1} << index); ++index) {
        if (index == state.maskLevels.size()) {
            const gfx::Size half{level->size().width / 2.0, level->size().height / 2.0};
            gfx::Image halved = level->resized(half, level->scale());
            if (halved.isEmpty()) {
                break;
            }
            state.maskLevels.push_back(std::move(halved));
        }
        level = &state.maskLevels[index];
    }
    return *level;
}

/// Whether every pixel's alpha is whole: the pixels ANDed eight lanes at a time (which the compiler
/// makes vector operations of), a block at a time so that a clear pixel stops it early.
bool isAllOpaque(std::span<const std::uint32_t> pixels) {
    constexpr std::uint32_t opaque = 0xFF000000u;
    constexpr std::size_t lanes = 8, block = 4096;
    std::size_t index = 0;
    while (index + block <= pixels.size()) {
        std::array<std::uint32_t, lanes> all;
        all.fill(opaque);
        for (const std::size_t end = index + block; index < end; index += lanes) {
            for (std::size_t lane = 0; lane < lanes; ++lane) {
                all[lane] &= pixels[index + lane];
            }
        }
        if (std::ranges::any_of(all, [](std::uint32_t bits) { return (bits & opaque) != opaque; })) {
            return false;
        }
    }
    return std::all_of(pixels.begin() + static_cast<std::ptrdiff_t>(index), pixels.end(),
                       [](std::uint32_t pixel) { return (pixel & opaque) == opaque; });
}

/// Brings the copy `drawContents` draws `contents` from at `phase` up to date: made at once for a scaled
/// picture, again once the view rests at another fraction; a picture of the target's own pixels away from
/// whole pixels has none (it is drawn itself) until it is drawn at rest at the same fraction twice running.
/// A copy made this pass for another view (a row of the same icon) serves as it is: it does not depend on
/// where the picture is shown, only on its size and fraction.
void refreshContentsCopy(PictureCopy& copy, bool moving, const gfx::Image& contents, const gfx::Rect& shown,
                         gfx::Point phase, double scale, std::vector<PictureCopy>& madeThisPass) {
    const bool kept = copy.isCopyOf(contents, shown.size, scale);
    if (kept && (moving || (copy.phase == phase && !copy.image.isEmpty()))) {
        return;
    }
    if (!isOneToOne(contents, shown, scale) || phase == gfx::Point{} || (kept && copy.phase == phase)) {
        const auto made = std::ranges::find_if(madeThisPass, [&](const PictureCopy& other) {
            return other.isCopyOf(contents, shown.size, scale) && other.phase == phase;
        });
        if (made != madeThisPass.end()) {
            copy = *made;
            return;
        }
        makeCopy(copy, contents, shown, phase, scale);
        madeThisPass.push_back(copy);
    } else {
        copy = {{}, phase, contents.identity(), contents.scale(), shown.size, scale};
    }
}

/// How many views of a subtree are looked at for what covers the siblings beneath it: a deep tree (a long
/// table) costs no more than a few cards.
constexpr int maxCoverViews = 32;

} // namespace

void Renderer::beginPass() {
    lastPass_ = {};
    lastPass_.passes = 1;
    ++totals_.passes;
}

void Renderer::renderLayer(View& view, gfx::Canvas& canvas) {
    beginPass();
    cullRect_ = gfx::Rect::null();
    extents_.clear();
    renderContent(view, canvas);
    extents_.clear();
    copiesMade_.clear();
}

void Renderer::renderTree(View& root, gfx::Canvas& canvas, const gfx::Rect& dirtyRect) {
    beginPass();
    approximated_.clear();
    cullRect_ = dirtyRect;
    renderContent(root, canvas);
    cullRect_ = gfx::Rect::null();
    extents_.clear();
    copiesMade_.clear();
    evictLayers();
}

void Renderer::setLayerBudget(double windowPixels) {
    maxLayerPixels_ = 2.0 * windowPixels;
    layerBudgetPixels_ = 4.0 * windowPixels;
}

void Renderer::evictLayers() {
    std::vector<std::pair<std::uint64_t, std::shared_ptr<View>>> kept;
    double pixels = 0.0;
    for (const std::weak_ptr<View>& weak : layered_) {
        std::shared_ptr<View> view = weak.lock();
        if (!view || view->renderState(Passkey<Renderer>{}).layer.isEmpty()) {
            continue;
        }
        const ViewRenderState& state = view->renderState(Passkey<Renderer>{});
        pixels += static_cast<double>(state.layer.pixelWidth()) * state.layer.pixelHeight();
        kept.emplace_back(state.layerUsedPass, std::move(view));
    }
    std::sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    layered_.clear();
    for (auto& [used, view] : kept) {
        ViewRenderState& state = view->renderState(Passkey<Renderer>{});
        if (pixels > layerBudgetPixels_) {
            pixels -= static_cast<double>(state.layer.pixelWidth()) * state.layer.pixelHeight();
            state.layer = {};
        } else {
            layered_.push_back(view);
        }
    }
    keptLayerPixels_ = pixels;
}

bool Renderer::isCulled(const View& view) const {
    if (cullRect_.isNull()) {
        return false;
    }
    const gfx::Rect& extent = view.renderState(Passkey<Renderer>{}).windowExtent;
    return !extent.intersects(cullRect_);
}

// Without a window's extents (a layer rendered on its own), what a subtree can paint is measured here,
// as the window measures it, and compared with the clip of the canvas.
bool Renderer::isOutsideClip(View& view, const gfx::Rect& clip) {
    const gfx::Rect& extent = subtreeExtent(view);
    if (extent.isNull()) {
        return true;
    }
    const gfx::AffineTransform placement =
        placementTransform(view.presentationCenter(), view.presentationBounds(), view.presentationTransform());
    return !placement.apply(extent).intersects(clip);
}

const gfx::Rect& Renderer::subtreeExtent(View& view) {
    if (const auto found = extents_.find(&view); found != extents_.end()) {
        return found->second;
    }
    gfx::Rect extent = gfx::Rect::null();
    if (!view.isHidden() && view.presentationAlpha() > 0.0) {
        const gfx::Rect children = subviewsExtent(view);
        extent = ownDrawnExtent(view).unionWith(children);
        // What the subviews draw casts the shadow too, wherever it lies.
        if (const double reach = shadowReach(view); reach > 0.0 && !view.shadowPath() && !children.isNull()) {
            extent = extent.unionWith(children.insetBy(-reach, -reach));
        }
        if (const std::optional<Mask>& mask = view.mask()) {
            extent = extent.intersection(mask->kind == Mask::Kind::image ? mask->frame : mask->path.boundingBox());
        }
    }
    return extents_.emplace(&view, extent).first->second;
}

// What the subviews paint, in the view's space, cut to the bounds when it clips them.
gfx::Rect Renderer::subviewsExtent(View& view) {
    gfx::Rect children = gfx::Rect::null();
    for (const std::shared_ptr<View>& subview : view.subviews()) {
        const gfx::Rect& inner = subtreeExtent(*subview);
        if (!inner.isNull()) {
            children = children.unionWith(placementTransform(subview->presentationCenter(),
                                                             subview->presentationBounds(),
                                                             subview->presentationTransform())
                                              .apply(inner));
        }
    }
    return view.masksToBounds() ? children.intersection(view.presentationBounds()) : children;
}

// A group need hold only what the subtree paints, not the whole clip (it is cleared and composited over
// all it covers). But under a mask the subtree's extent is cut to the mask, while what lies outside it
// still casts a drawn shadow inside it: such a view's groups span the clip.
gfx::Rect Renderer::groupExtent(View& view) {
    if (view.mask() && !view.shadowPath() && shadowReach(view) > 0.0) {
        return gfx::Rect::null();
    }
    return subtreeExtent(view);
}

void Renderer::renderPlaced(View& view, gfx::Canvas& canvas) {
    gfx::CanvasStateSaver saver(canvas);
    canvas.concat(placementTransform(view.presentationCenter(), view.presentationBounds(), view.presentationTransform()));
    renderContent(view, canvas);
}

// Composition, outermost first: the alpha group, the mask, the clip, the shadow, then the body.
void Renderer::renderContent(View& view, gfx::Canvas& canvas) {
    const double alpha = view.presentationAlpha();
    if (view.isHidden() || alpha <= 0.0) {
        return;
    }
    ++lastPass_.viewsComposited;
    ++totals_.viewsComposited;
    if (cache_ == BackingCache::update && !cullRect_.isNull() && drawingLayer_ == 0 &&
        view.renderState(Passkey<Renderer>{}).wantsLayer && compositeLayer(view, canvas, alpha)) {
        return;
    }
    const bool grouped = alpha < 1.0;
    if (grouped) {
        canvas.beginGroup(groupExtent(view));
    }
    renderComposited(view, canvas);
    if (grouped) {
        canvas.endGroup(alpha);
    }
}

// A layer drawn at the fraction of a pixel the view is at now composites to the pixels drawing it would
// give. In the middle of a motion (moving this frame and one of the two before), a layer at another fraction
// stands in for it on the nearest whole pixel, and the view is drawn exactly again once it rests. Under
// a turn or a scale the view is drawn itself: a layer would be filtered through it, no cheaper than
// drawing, and the shadow of what holds it would be blurred anew from the filtered pixels.
bool Renderer::compositeLayer(View& view, gfx::Canvas& canvas, double alpha) {
    ViewRenderState& state = view.renderState(Passkey<Renderer>{});
    const double scale = canvas.backingScale();
    const gfx::AffineTransform placed = canvas.currentTransform();
    if (!isTranslation(placed)) {
        return false;
    }
    const gfx::Point phase = pixelPhase({placed.tx, placed.ty}, scale);
    const bool kept = !state.layer.isEmpty() && state.layerScale == scale;
    // The layer drawn exactly at a pause in a motion stands in when it goes on, instead of a second one
    // drawn the frame after.
    bool exact = kept && state.layerPhase == phase;
    if (!exact && !(kept && isInMotion(state))) {
        if (!drawLayer(view, scale, phase)) {
            return false;
        }
        exact = true;
    }
    // Moving by a fraction of a pixel, the layer is put on the nearest whole pixel: a copy, not a filtering.
    gfx::Rect frame = state.layerFrame;
    if (!exact) {
        const gfx::Vector shift{phase.x - state.layerPhase.x, phase.y - state.layerPhase.y};
        frame = frame.offsetBy((std::round(shift.dx) - shift.dx) / scale, (std::round(shift.dy) - shift.dy) / scale);
    }
    {
        gfx::CanvasStateSaver saver(canvas);
        if (!exact) {
            // Snapped or smoothed, nothing may land outside where the window will repaint it next.
            canvas.clip(gfx::Path::rect(state.windowExtent).transformed(placed.inverted()));
        }
        canvas.setAlpha(alpha);
        canvas.drawImage(state.layer, frame);
    }
    state.layerUsedPass = totals_.passes;
    ++lastPass_.layersComposited;
    ++totals_.layersComposited;
    if (!exact) {
        approximated_.push_back(view.weak_from_this());
    }
    return true;
}

// The layer covers what the subtree can paint, out to whole pixels of the target at `phase`.
bool Renderer::drawLayer(View& view, double scale, gfx::Point phase) {
    ViewRenderState& state = view.renderState(Passkey<Renderer>{});
    state.layer = {};
    extents_.clear();
    const gfx::Rect extent = subtreeExtent(view);
    extents_.clear();
    if (extent.isNull() || extent.isEmpty()) {
        return false;
    }
    const double left = std::floor(extent.minX() * scale + phase.x);
    const double top = std::floor(extent.minY() * scale + phase.y);
    const double width = std::ceil(extent.maxX() * scale + phase.x) - left;
    const double height = std::ceil(extent.maxY() * scale + phase.y) - top;
    if (width * height > maxLayerPixels_) {
        return false;
    }
    gfx::ImageContext context({width / scale, height / scale}, {.scale = scale});
    context.canvas().translate((phase.x - left) / scale, (phase.y - top) / scale);
    const gfx::Rect cull = std::exchange(cullRect_, gfx::Rect::null());
    ++drawingLayer_;
    renderComposited(view, context.canvas());
    --drawingLayer_;
    cullRect_ = cull;
    extents_.clear();
    state.layer = std::move(context).image();
    if (state.layer.isEmpty()) {
        return false;
    }
    state.layerFrame = {{(left - phase.x) / scale, (top - phase.y) / scale}, {width / scale, height / scale}};
    state.layerPhase = phase;
    state.layerScale = scale;
    ++lastPass_.layersDrawn;
    ++totals_.layersDrawn;
    if (std::none_of(layered_.begin(), layered_.end(), [&](const std::weak_ptr<View>& weak) {
            return weak.lock().get() == &view;
        })) {
        layered_.push_back(view.weak_from_this());
    }
    return true;
}

// The mask, the clip, the shadow, then the body: all but the alpha.
void Renderer::renderComposited(View& view, gfx::Canvas& canvas) {
    const std::optional<Mask>& mask = view.mask();
    if (mask) {
        // The canvas smooths a stretched mask image past its frame's edge; nothing may show outside it.
        canvas.save();
        if (mask->kind == Mask::Kind::image) {
            canvas.clipToRect(mask->frame);
        }
        canvas.beginGroup(groupExtent(view));
    }
    {
        gfx::CanvasStateSaver saver(canvas);
        if (view.masksToBounds()) {
            canvas.clip(boundsPath(view.presentationBounds(), view.presentationCornerRadius()));
        }
        renderShadowed(view, canvas);
    }
    if (mask && mask->kind == Mask::Kind::shape) {
        canvas.endGroupMaskedBy(mask->path, mask->fillRule);
    } else if (mask) {
        endImageMask(view, *mask, canvas);
    }
    if (mask) {
        canvas.restore();
    }
}

// Stretching a mask's picture filters all of it in every frame. On whole pixels and unturned, the
// window's renderer masks with a copy resampled once to the pixels the frame covers: the same filter at
// the same places gives the same alpha, and the copy lies pixel for pixel. In the middle of a motion
// (a panel springing open) the copy stands in for the picture through the turn or scale, which differs
// from the picture's own filtering only along soft edges, and the view is drawn exactly once it rests;
// shrunk, it is read bilinearly from a halving of the copy near the pixels covered (filtering is dear).
// Elsewhere the picture itself.
void Renderer::endImageMask(View& view, const Mask& mask, gfx::Canvas& canvas) {
    const gfx::Rect frame = mask.frame.standardized();
    const gfx::AffineTransform placed = canvas.currentTransform();
    const double scale = canvas.backingScale();
    const gfx::Rect pixels{{(placed.tx + frame.minX()) * scale, (placed.ty + frame.minY()) * scale},
                           {frame.width() * scale, frame.height() * scale}};
    ViewRenderState& state = view.renderState(Passkey<Renderer>{});
    const bool exact = isNearTranslation(placed) && isOnWholePixels(pixels);
    const bool standIn = !cullRect_.isNull() && drawingLayer_ == 0 && isInMotion(state);
    // Bounded as a layer is (a backdrop's renderer keeps none).
    const bool affordable = pixels.width() * pixels.height() <= maxLayerPixels_;
    if (cache_ != BackingCache::update || !(exact || standIn) || !affordable || frame.isEmpty() ||
        mask.image.isEmpty()) {
        canvas.endGroupMaskedBy(mask.image, mask.frame);
        return;
    }
    PictureCopy& copy = state.maskCopy;
    if (!copy.isCopyOf(mask.image, frame.size, scale)) {
        makeCopy(copy, mask.image, frame, {}, scale);
        state.maskLevels.clear();
    }
    if (copy.image.isEmpty()) {
        canvas.endGroupMaskedBy(mask.image, frame);
    } else if (exact) {
        canvas.endGroupMaskedBy(copy.image, frame);
    } else {
        canvas.endGroupMaskedBy(maskLevel(state, placed), frame, gfx::MaskSampling::bilinear);
        approximated_.push_back(view.weak_from_this());
    }
}

void Renderer::renderShadowed(View& view, gfx::Canvas& canvas) {
    gfx::Shadow shadow{view.shadowColor(), view.presentationShadowOpacity(), view.shadowRadius(), view.shadowOffset()};
    if (!shadow.isVisible()) {
        renderBody(view, canvas);
        return;
    }
    if (view.shadowPath()) {
        drawShadowPath(view, canvas);
        renderBody(view, canvas);
        return;
    }
    gfx::ShadowCache& cache = view.renderState(Passkey<Renderer>{}).shadowCache;
    const std::uint64_t blurs = cache.blurCount();
    // Held to what the body paints (the shadow itself is drawn outside the group, and a mask is applied
    // around it): a label's or a panel's shadow would otherwise clear, read and composite a whole
    // window's pixels.
    canvas.beginGroup(ownPaintedExtent(view).unionWith(subviewsExtent(view)));
    renderBody(view, canvas);
    canvas.endGroupWithShadow(shadow, cache);
    lastPass_.shadowBlurs += cache.blurCount() - blurs;
    totals_.shadowBlurs += cache.blurCount() - blurs;
}

void Renderer::renderBody(View& view, gfx::Canvas& canvas) {
    drawBackground(view, canvas);
    drawContents(view, canvas);
    drawBacking(view, canvas);
    const bool measured = cullRect_.isNull();
    const gfx::Rect clip = measured ? canvas.clipBoundingBox() : gfx::Rect::null();
    // Copied: drawing may add subviews.
    const std::vector<std::shared_ptr<View>> subviews = view.subviews();
    const OpaqueCover cover = opaqueCover(subviews, canvas);
    for (std::size_t index = 0; index < subviews.size(); ++index) {
        View& subview = *subviews[index];
        if (measured ? isOutsideClip(subview, clip) : isCulled(subview)) {
            continue;
        }
        if (cover.isEmpty()) {
            renderPlaced(subview, canvas);
        } else {
            renderUncovered(subview, index, cover, canvas);
        }
    }
    drawBorder(view, canvas);
}

// Only the window's own pass, whose canvas maps window points to its pixels: there each view's extent
// is known, and a snapshot draws everything, to compare with.
OpaqueCover Renderer::opaqueCover(const std::vector<std::shared_ptr<View>>& subviews, gfx::Canvas& canvas) {
    OpaqueCover cover;
    if (cache_ != BackingCache::update || cullRect_.isNull() || drawingLayer_ != 0 || subviews.size() < 2) {
        return cover;
    }
    const double scale = canvas.backingScale();
    const gfx::AffineTransform toDevice =
        canvas.currentTransform().concatenating(gfx::AffineTransform::scale(scale, scale));
    int budget = maxCoverViews;
    for (std::size_t index = 1; index < subviews.size(); ++index) {
        addCover(cover, index, *subviews[index], toDevice, budget);
    }
    return cover;
}

// A view passes what its subviews paint straight through to the target unless it fades, masks, clips,
// casts a shadow from it, or is not drawn.
void Renderer::addCover(OpaqueCover& cover, std::size_t index, View& view,
                        const gfx::AffineTransform& parentToDevice, int& budget) {
    if (--budget < 0) {
        return;
    }
    const gfx::AffineTransform toDevice =
        placementTransform(view.presentationCenter(), view.presentationBounds(), view.presentationTransform())
            .concatenating(parentToDevice);
    if (paintsOpaque(view)) {
        cover.add(index, view.presentationBounds(), view.presentationCornerRadius(), toDevice);
    }
    if (view.isHidden() || view.presentationAlpha() != 1.0 || view.mask() || view.masksToBounds() ||
        shadowReach(view) > 0.0) {
        return;
    }
    for (const std::shared_ptr<View>& subview : view.subviews()) {
        addCover(cover, index, *subview, toDevice, budget);
    }
}

// Opaque over its rounded bounds: an opaque background, or an opaque picture laid over all of them.
// What it draws on top (its subviews, its border) stays opaque; a fade, a mask, a shadow or a backdrop
// would not be so plain.
bool Renderer::paintsOpaque(View& view) {
    if (view.isHidden() || view.presentationAlpha() != 1.0 || view.mask() || view.drawsBackdrop() ||
        shadowReach(view) > 0.0) {
        return false;
    }
    const gfx::Rect bounds = view.presentationBounds();
    if (bounds.isEmpty()) {
        return false;
    }
    if (const std::optional<gfx::Color> color = view.presentationBackgroundColor();
        color && color->alphaComponent() >= 1.0) {
        return true;
    }
    const gfx::Image& contents = view.contents();
    return !contents.isEmpty() &&
           gfx::contentRect(view.contentMode(), contents.size(), bounds).contains(bounds) &&
           hasOpaqueContents(view);
}

bool Renderer::hasOpaqueContents(View& view) {
    ViewRenderState& state = view.renderState(Passkey<Renderer>{});
    const gfx::Image& contents = view.contents();
    if (state.contentsChecked != contents.identity()) {
        state.contentsChecked = contents.identity();
        state.contentsOpaque = isAllOpaque(contents.pixels());
    }
    return state.contentsOpaque;
}

// A shadow cast by drawing is blurred from all of it, which must then be drawn whole.
bool Renderer::mayCastDrawnShadow(const View& view, int& budget) {
    if (--budget < 0 || (!view.shadowPath() && shadowReach(view) > 0.0)) {
        return true;
    }
    return std::ranges::any_of(view.subviews(), [&](const std::shared_ptr<View>& subview) {
        return !subview->isHidden() && mayCastDrawnShadow(*subview, budget);
    });
}

// Drawn only where no opaque sibling above covers it, or not at all when they cover all it shows.
void Renderer::renderUncovered(View& view, std::size_t index, const OpaqueCover& cover, gfx::Canvas& canvas) {
    const gfx::Rect shown = view.renderState(Passkey<Renderer>{}).windowExtent.intersection(cullRect_);
    const double scale = canvas.backingScale();
    if (shown.isNull() || shown.isEmpty()) {
        renderPlaced(view, canvas);
        return;
    }
    const gfx::Rect pixels =
        gfx::Rect{shown.minX() * scale, shown.minY() * scale, shown.width() * scale, shown.height() * scale}
            .integral();
    // The subtree is walked for shadows only when something does cover the view.
    const std::optional<std::vector<gfx::Rect>> boxes = cover.uncovered(index, pixels);
    int budget = maxCoverViews;
    if (!boxes || mayCastDrawnShadow(view, budget)) {
        renderPlaced(view, canvas);
        return;
    }
    ++lastPass_.viewsCovered;
    ++totals_.viewsCovered;
    if (boxes->empty()) {
        return;
    }
    gfx::CanvasStateSaver saver(canvas);
    canvas.clipToPixelBoxes(*boxes);
    renderPlaced(view, canvas);
}

void Renderer::drawBackground(View& view, gfx::Canvas& canvas) {
    const std::optional<gfx::Color> color = view.presentationBackgroundColor();
    if (color && color->alphaComponent() > 0.0) {
        canvas.fill(boundsPath(view.presentationBounds(), view.presentationCornerRadius()), *color);
    }
}

// Drawing a picture scaled (a background laid over the screen) filters every source pixel; the window's
// renderer does that once into a copy of the pixels covered and then draws the copy pixel for pixel. The
// copy is made at the place's fraction of a pixel: drawn at a place with the same fraction it gives the
// same pixels as the picture itself; elsewhere (moving by fractions of a pixel) it is drawn smoothly, and
// made again once the view rests. A picture of the target's own pixels costs no more to draw than its copy,
// so one coming in moving, or passing by, is drawn itself (see `refreshContentsCopy`). Under a turn or a
// scale the picture is drawn itself.
void Renderer::drawContents(View& view, gfx::Canvas& canvas) {
    const gfx::Image& contents = view.contents();
    if (contents.isEmpty()) {
        return;
    }
    const gfx::Rect shown = gfx::contentRect(view.contentMode(), contents.size(), view.presentationBounds());
    const gfx::AffineTransform placed = canvas.currentTransform();
    if (cache_ != BackingCache::update || !isTranslation(placed) || shown.isEmpty()) {
        canvas.drawImage(contents, shown);
        return;
    }
    const double scale = canvas.backingScale();
    ViewRenderState& state = view.renderState(Passkey<Renderer>{});
    const gfx::Point phase = pixelPhase({placed.tx + shown.minX(), placed.ty + shown.minY()}, scale);
    refreshContentsCopy(state.contentsCopy, state.isMoving, contents, shown, phase, scale, copiesMade_);
    const PictureCopy& copy = state.contentsCopy;
    if (copy.image.isEmpty()) {
        canvas.drawImage(contents, shown);
        return;
    }
    if (copy.phase == phase) {
        canvas.drawImage(copy.image, copyFrame(copy, shown));
        return;
    }
    {
        // Smoothed, nothing may land outside where the window will repaint it once the view rests.
        gfx::CanvasStateSaver saver(canvas);
        canvas.clipToRect(shown);
        canvas.drawImage(copy.image, copyFrame(copy, shown));
    }
    if (!cullRect_.isNull() && drawingLayer_ == 0) {
        approximated_.push_back(view.weak_from_this());
    }
}

void Renderer::drawBacking(View& view, gfx::Canvas& canvas) {
    // What is drawn from the backdrop is worked out in screen terms by the view itself, which keeps it:
    // a backing image of its bounds would blur and magnify it under a scaling transform.
    if (view.drawsBackdrop()) {
        drawBackdropView(view, canvas);
        return;
    }
    ViewRenderState& state = view.renderState(Passkey<Renderer>{});
    // A fresh canvas of the bounds is fresh memory, dear for a large view that turns out to draw nothing.
    if (!state.drawsContent && !view.mayDrawBacking(Passkey<Renderer>{})) {
        state.drawsContent = false;
    }
    if (state.drawsContent == false) {
        view.didDisplay(Passkey<Renderer>{});
        return;
    }
    const gfx::Rect bounds = view.bounds();
    const double scale = canvas.backingScale();
    const bool stale = view.needsDisplay() || state.backingScale != scale || state.backingSize != bounds.size;
    if (stale && cache_ == BackingCache::readOnly) {
        if (!bounds.isEmpty()) {
            drawUncached(view, canvas);
        }
        return;
    }
    if (stale) {
        state.backingScale = scale;
        state.backingSize = bounds.size;
        state.backing = {};
        if (!bounds.isEmpty()) {
            gfx::ImageContext context(bounds.size, {.scale = scale});
            context.canvas().translate(-bounds.origin.x, -bounds.origin.y);
            state.drawsContent = view.drawBacking(Passkey<Renderer>{}, context.canvas());
            if (*state.drawsContent) {
                state.backing = std::move(context).image();
                ++lastPass_.drawCalls;
                ++totals_.drawCalls;
            }
        }
        view.didDisplay(Passkey<Renderer>{});
    }
    if (!state.backing.isEmpty()) {
        const gfx::Rect shown = view.presentationBounds();
        canvas.drawImage(state.backing, shown, view.contentMode() == gfx::ContentMode::redraw
                                                   ? gfx::ContentMode::scaleToFill
                                                   : view.contentMode());
    }
}

// Drawn onto the target at every composite; only a due redraw (the view reworks its effect then) counts
// as a draw call.
void Renderer::drawBackdropView(View& view, gfx::Canvas& canvas) {
    const bool due = view.needsDisplay();
    {
        gfx::CanvasStateSaver saver(canvas);
        canvas.clipToRect(view.bounds());
        view.renderState(Passkey<Renderer>{}).drawsContent = view.drawBacking(Passkey<Renderer>{}, canvas);
    }
    if (due) {
        ++lastPass_.drawCalls;
        ++totals_.drawCalls;
    }
    if (cache_ == BackingCache::update) {
        view.didDisplay(Passkey<Renderer>{});
    }
}

void Renderer::drawUncached(View& view, gfx::Canvas& canvas) {
    const gfx::Rect bounds = view.bounds();
    gfx::CanvasStateSaver saver(canvas);
    canvas.clipToRect(bounds);
    const bool drew = view.drawBacking(Passkey<Renderer>{}, canvas);
    view.renderState(Passkey<Renderer>{}).drawsContent = drew;
    if (drew) {
        ++lastPass_.drawCalls;
        ++totals_.drawCalls;
    }
}

void Renderer::drawBorder(View& view, gfx::Canvas& canvas) {
    const double width = view.borderWidth();
    if (width <= 0.0 || view.borderColor().alphaComponent() <= 0.0) {
        return;
    }
    const gfx::Rect inset = view.presentationBounds().insetBy(width / 2.0, width / 2.0);
    if (inset.isNull()) {
        return;
    }
    const double radius = std::max(view.presentationCornerRadius() - width / 2.0, 0.0);
    gfx::StrokeStyle style;
    style.lineWidth = width;
    canvas.stroke(boundsPath(inset, radius), view.borderColor(), style);
}

// A shadow path casts its blurred shape without being drawn itself; the blurred alpha is kept until the
// path, radius or scale change.
void Renderer::drawShadowPath(View& view, gfx::Canvas& canvas) {
    ViewRenderState& state = view.renderState(Passkey<Renderer>{});
    const gfx::Path& path = *view.shadowPath();
    const double scale = canvas.backingScale();
    if (state.shadowImagePath != path || state.shadowImageRadius != view.shadowRadius() ||
        state.shadowImageScale != scale) {
        const double pad = std::ceil(1.5 * std::max(view.shadowRadius(), 0.0)) + 1.0;
        const gfx::Rect frame = path.boundingBox().insetBy(-pad, -pad).integral();
        gfx::ImageContext context(frame.size, {.scale = scale});
        context.canvas().translate(-frame.origin.x, -frame.origin.y);
        context.canvas().fill(path, gfx::Color::black());
        state.shadowImage = gfx::blurred(std::move(context).image(), view.shadowRadius());
        state.shadowImageFrame = frame;
        state.shadowImagePath = path;
        state.shadowImageRadius = view.shadowRadius();
        state.shadowImageScale = scale;
    }
    const gfx::Size offset = view.shadowOffset();
    const gfx::Rect frame = state.shadowImageFrame.offsetBy(offset.width, offset.height);
    const gfx::Color color = view.shadowColor();
    canvas.beginGroup();
    canvas.fillRect(frame, color.withAlphaComponent(color.alphaComponent() * view.presentationShadowOpacity()));
    canvas.endGroupMaskedBy(state.shadowImage, frame);
}

} // namespace ui
