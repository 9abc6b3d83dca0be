#include "ui/VisualEffectView.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "dispatch/Queue.h"
#include "graphics/ImageContext.h"
#include "graphics/PixelBufferPool.h"
#include "ui/Appearance.h"
#include "ui/ViewGeometry.h"
#include "ui/Window.h"

namespace ui {

namespace {

gfx::AffineTransform placement(const View& view) {
    return placementTransform(view.presentationCenter(), view.presentationBounds(), view.presentationTransform());
}

/// Own space to root space, through every placement on the way.
gfx::AffineTransform toRoot(const View& view) {
    gfx::AffineTransform transform = gfx::AffineTransform::identity();
    const View* current = &view;
    while (const std::shared_ptr<View> parent = current->superview()) {
        transform = transform.concatenating(placement(*current));
        current = parent.get(); // the tree keeps it alive
    }
    return transform;
}

double amountFor(gfx::BlurStyle style) { return style == gfx::BlurStyle::none ? 0.0 : 1.0; }

bool samePixels(const gfx::Image& first, const gfx::Image& second) {
    return first.pixelWidth() == second.pixelWidth() && first.scale() == second.scale() &&
           std::ranges::equal(first.pixels(), second.pixels());
}

/// The pixels of `area` (root space, integral) out of `whole`, drawn over `wholeArea` at the same scale;
/// none unless they lie inside it on whole pixels.
gfx::Image croppedPixels(const gfx::Image& whole, const gfx::Rect& wholeArea, const gfx::Rect& area) {
    const double scale = whole.scale();
    const double left = (area.minX() - wholeArea.minX()) * scale, top = (area.minY() - wholeArea.minY()) * scale;
    const double width = std::round(area.width() * scale), height = std::round(area.height() * scale);
    constexpr double crumb = 1e-6;
    if (std::abs(left - std::round(left)) > crumb || std::abs(top - std::round(top)) > crumb || left < 0.0 ||
        top < 0.0 || width < 1.0 || height < 1.0 || std::round(left) + width > whole.pixelWidth() ||
        std::round(top) + height > whole.pixelHeight()) {
        return {};
    }
    const auto x = static_cast<std::size_t>(std::round(left)), y = static_cast<std::size_t>(std::round(top));
    const auto columns = static_cast<std::size_t>(width), rows = static_cast<std::size_t>(height);
    const auto stride = static_cast<std::size_t>(whole.pixelWidth());
    // Storage for the whole picture, so that each place's pixels reuse the last place's storage, whatever
    // their sizes (a spring grows them frame by frame); appended row by row, not cleared first.
    std::vector<std::uint32_t> pixels = gfx::PixelBufferPool::reserved(whole.pixels().size());
    for (std::size_t row = 0; row < rows; ++row) {
        const auto from = whole.pixels().begin() + static_cast<std::ptrdiff_t>((y + row) * stride + x);
        pixels.insert(pixels.end(), from, from + static_cast<std::ptrdiff_t>(columns));
    }
    return gfx::Image::fromPremultipliedPixels(static_cast<int>(columns), static_cast<int>(rows), std::move(pixels),
                                               scale);
}

} // namespace

VisualEffectView::VisualEffectView(gfx::BlurStyle style)
    : style_(style), amount_(std::string(effectAmountKey), amountFor(style)) {}

std::shared_ptr<VisualEffectView> VisualEffectView::create(gfx::BlurStyle style, const gfx::Rect& frame) {
    std::shared_ptr<VisualEffectView> view(new VisualEffectView(style));
    view->setFrame(frame);
    view->finishCreation();
    return view;
}

void VisualEffectView::finishCreation() {
    contentView_ = View::create();
    addSubview(contentView_);
    Appearance<VisualEffectView>::apply(*this);
}

void VisualEffectView::setStyle(gfx::BlurStyle style) {
    if (style == style_) {
        return;
    }
    if (style == gfx::BlurStyle::none) {
        fadingStyle_ = style_;
    }
    style_ = style;
    amount_.set(*this, amountFor(style));
    setNeedsDisplay();
}

void VisualEffectView::setEffectAmount(double amount) {
    const double clamped = std::isnan(amount) ? 0.0 : std::clamp(amount, 0.0, 1.0);
    if (clamped == amount_.value()) {
        return;
    }
    amount_.set(*this, clamped);
    setNeedsDisplay();
}

bool VisualEffectView::drawsBackdrop() const {
    return drawnStyle() != gfx::BlurStyle::none && presentationEffectAmount() > 0.0;
}

void VisualEffectView::layoutSubviews() { contentView_->setFrame(bounds()); }

void VisualEffectView::didMoveToWindow() { backdropSources_.clear(); }

void VisualEffectView::backdropDidChange() { markedByWindow_ = true; }

void VisualEffectView::draw(gfx::Canvas& canvas, const gfx::Rect& rect) {
    if (!drawsBackdrop()) {
        // Drawing nothing as a plain view does: no clear backing of the bounds is kept and laid, magnified
        // by the background's transform, over every frame.
        View::draw(canvas, rect);
        return;
    }
    // The effect is worked out where the panel shows on screen, in the root's points at the target's
    // pixel scale, so a panel under a transform (the background's, scaled by 10) blurs what lies behind
    // it by the same screen distance as an untransformed one.
    const gfx::AffineTransform ownToRoot = toRoot(*this);
    const gfx::Rect visible = screenArea(ownToRoot);
    if (visible.isEmpty()) {
        return;
    }
    updateEffect(visible, canvas.backingScale());
    dropPreparation(true);
    if (!effect_.isEmpty()) {
        gfx::CanvasStateSaver saver(canvas);
        canvas.concat(ownToRoot.inverted());
        canvas.drawImage(effect_, visible);
    }
}

// The backdrop is kept while the views it is drawn from stay as they were, so a scrubbed amount (or a new
// style) only blurs the kept picture again, from the shrunk copy the blur keeps of it. A backdrop drawn
// again with the same pixels is kept as it was, and so is the effect.
void VisualEffectView::updateEffect(const gfx::Rect& visible, double scale) {
    const double amount = presentationEffectAmount();
    const gfx::BlurStyle style = drawnStyle();
    const bool effectChanged = amount != effectAmount_ || style != effectStyle_;
    // Marked for display with the effect unchanged, and not by the window: by something this panel cannot
    // see, so drawn again.
    const bool unseenChange = needsDisplay() && !effectChanged && !markedByWindow_;
    markedByWindow_ = false;
    std::vector<BackdropSource> sources = backdropSources();
    const bool sourcesKept = !unseenChange && scale == backdropScale_ && sources == backdropSources_;
    bool backdropChanged = false;
    if (!sourcesKept || backdropRect_ != visible) {
        gfx::Image backdrop = sourcesKept ? movedBackdrop(visible) : drawnBackdrop(visible, scale, std::move(sources));
        backdropChanged = backdropRect_ != visible || backdropScale_ != scale || !samePixels(backdrop, backdrop_);
        if (backdropChanged) {
            backdrop_ = std::move(backdrop);
        }
        backdropRect_ = visible;
        backdropScale_ = scale;
    }
    if (!backdropChanged && !effectChanged && !effect_.isEmpty()) {
        return;
    }
    effect_ = backdrop_.isEmpty() ? gfx::Image() : gfx::VisualEffect::apply(backdrop_, style, amount);
    effectAmount_ = amount;
    effectStyle_ = style;
}

gfx::Image VisualEffectView::drawnBackdrop(const gfx::Rect& visible, double scale, std::vector<BackdropSource> sources) {
    backdropSources_ = std::move(sources);
    whole_ = {};
    return renderBackdrop(visible, scale, backdropSources_);
}

// Moving over sources that did not change, the panel takes its pixels from the whole root's backdrop,
// drawn once: the same pixels, as drawing is the same at a shift by whole pixels.
gfx::Image VisualEffectView::movedBackdrop(const gfx::Rect& visible) {
    const gfx::Rect root = rootBounds().integral();
    if (whole_.isEmpty() || wholeRect_ != root) {
        whole_ = renderBackdrop(root, backdropScale_, backdropSources_);
        wholeRect_ = root;
    }
    if (gfx::Image pixels = croppedPixels(whole_, wholeRect_, visible); !pixels.isEmpty()) {
        return pixels;
    }
    return renderBackdrop(visible, backdropScale_, backdropSources_);
}

gfx::Rect VisualEffectView::screenArea(const gfx::AffineTransform& ownToRoot) const {
    return ownToRoot.apply(bounds()).intersection(rootBounds()).integral();
}

gfx::Rect VisualEffectView::rootBounds() const {
    const View* root = this;
    while (const std::shared_ptr<View> parent = root->superview()) {
        root = parent.get(); // the tree keeps it alive
    }
    return root->presentationBounds();
}

// From the root down to this view: each ancestor's own layer, and the siblings behind the path, each in
// its place. An ancestor that is hidden or faded out ends it.
std::vector<VisualEffectView::BackdropSource> VisualEffectView::backdropSources() const {
    // Not owning: the tree keeps every view on the path alive.
    std::vector<const View*> path{this};
    while (const std::shared_ptr<View> parent = path.back()->superview()) {
        path.push_back(parent.get());
    }
    std::ranges::reverse(path);
    std::vector<BackdropSource> sources;
    for (std::size_t level = 0; level + 1 < path.size(); ++level) {
        const View& ancestor = *path[level];
        if (ancestor.isHidden() || ancestor.presentationAlpha() <= 0.0) {
            break;
        }
        BackdropSource own;
        own.view = std::const_pointer_cast<View>(ancestor.shared_from_this());
        own.levelToRoot = toRoot(ancestor);
        own.background = ancestor.presentationBackgroundColor();
        own.contents = ancestor.contents().identity();
        own.contentsScale = ancestor.contents().scale();
        own.bounds = ancestor.presentationBounds();
        own.contentMode = ancestor.contentMode();
        // One that draws nothing of its own (a panel springing open about this one) is no source.
        if (own.background || own.contents != 0) {
            sources.push_back(own);
        }
        for (const std::shared_ptr<View>& sibling : ancestor.subviews()) {
            if (sibling.get() == path[level + 1]) {
                break;
            }
            BackdropSource whole;
            whole.view = sibling;
            whole.wholeSubtree = true;
            whole.levelToRoot = own.levelToRoot;
            whole.placement = placement(*sibling);
            whole.alpha = sibling->presentationAlpha();
            whole.hidden = sibling->isHidden();
            whole.generation = sibling->renderState(Passkey<VisualEffectView>{}).contentGeneration;
            sources.push_back(std::move(whole));
        }
    }
    return sources;
}

// Draws the sources into a picture of `area` (root space).
gfx::Image VisualEffectView::renderBackdrop(const gfx::Rect& area, double scale,
                                            const std::vector<BackdropSource>& sources) {
    gfx::ImageContext context(area.size, {.scale = scale, .opaque = false});
    gfx::Canvas& canvas = context.canvas();
    canvas.translate(-area.minX(), -area.minY());
    for (const BackdropSource& source : sources) {
        const std::shared_ptr<View> view = source.view.lock();
        if (!view) {
            continue;
        }
        gfx::CanvasStateSaver saver(canvas);
        canvas.concat(source.levelToRoot);
        if (source.wholeSubtree) {
            canvas.concat(source.placement);
            backdropRenderer_.renderLayer(*view, canvas);
            continue;
        }
        if (source.background) {
            canvas.fillRect(source.bounds, *source.background);
        }
        if (!view->contents().isEmpty()) {
            canvas.drawImage(view->contents(), source.bounds, source.contentMode);
        }
    }
    return context.image();
}

VisualEffectView::~VisualEffectView() {
    dropPreparation(false);
}

// The backdrop is the one the animation will blur as long as nothing behind the panel changes; the pool
// gets one piece of work for them all, so it lends a thread rather than every one while frames are drawn.
void VisualEffectView::prepareEffects(gfx::BlurStyle style, const std::vector<double>& amounts) {
    const std::shared_ptr<Window> shownIn = window();
    if (!shownIn || style == gfx::BlurStyle::none || drawsBackdrop()) {
        return;
    }
    const gfx::Rect visible = screenArea(toRoot(*this));
    if (visible.isEmpty()) {
        return;
    }
    updateEffect(visible, shownIn->scale());
    dropPreparation(false);
    if (backdrop_.isEmpty()) {
        return;
    }
    preparedBackdrop_ = backdrop_.identity();
    for (const double amount : amounts) {
        preparation_.push_back(dispatch::WorkItem::create([backdrop = backdrop_, style, amount] {
            (void)gfx::VisualEffect::apply(backdrop, style, amount);
        }));
    }
    dispatch::global().async([items = preparation_] {
        for (const std::shared_ptr<dispatch::WorkItem>& item : items) {
            item->perform();
        }
    });
}

void VisualEffectView::dropPreparation(bool unlessKept) {
    if (unlessKept && backdrop_.identity() == preparedBackdrop_) {
        return;
    }
    for (const std::shared_ptr<dispatch::WorkItem>& item : preparation_) {
        item->cancel();
    }
    preparation_.clear();
    preparedBackdrop_ = 0;
}

bool VisualEffectView::BackdropSource::operator==(const BackdropSource& other) const {
    const bool sameView = !view.owner_before(other.view) && !other.view.owner_before(view);
    return sameView && wholeSubtree == other.wholeSubtree && levelToRoot == other.levelToRoot &&
           placement == other.placement && alpha == other.alpha && hidden == other.hidden &&
           generation == other.generation && background == other.background && contents == other.contents &&
           contentsScale == other.contentsScale && bounds == other.bounds && contentMode == other.contentMode;
}

} // namespace ui
