#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "dispatch/WorkItem.h"
#include "graphics/Blur.h"
#include "ui/AnimatableScalar.h"
#include "ui/Renderer.h"
#include "ui/View.h"

namespace ui {

/// A panel that shows what lies behind it in its window through a blur effect (none, light or dark),
/// with a `contentView` on top for its own subviews.
///
/// The backdrop is the window's tree behind this view (ancestors' backgrounds and contents, and the
/// subtrees of siblings behind the path to it), rendered where the panel shows on screen (in the root's
/// points, within the root's bounds) at the target's pixel scale and passed through
/// `gfx::VisualEffect::apply` with the style and the effect amount, so the blur is measured in screen
/// points whatever the panel's transform. The renderer draws the result straight onto its target rather
/// than through a backing image of the bounds (which a scaled panel would magnify). The backdrop is kept
/// until one of the views it is drawn from changes (its place, its alpha, what it draws, or, for an
/// ancestor, its own background and picture), the panel's place or the scale change, or the panel is
/// marked for display by anything but the window: a new amount or style only blurs the kept backdrop
/// again (from the shrunk copy the blur keeps of it), and a backdrop drawn again with the same pixels
/// keeps the effect. A panel moving over a backdrop that does not change draws it over the root's bounds
/// once and takes each place's pixels from that. Views in front of the panel never show in it.
///
/// The amount is animatable: setting a style inside an animation block animates the amount from 0 (no
/// effect) to 1, so a paused animator's `fractionComplete` sets how much blur shows; what is drawn is the
/// presentation scalar `effectAmountKey`. Touches on `contentView` that it does not handle go to the
/// effect view (its superview). Owns its content view.
class VisualEffectView : public View {
public:
    /// The name of the amount in `PresentationOverrides::scalars`.
    static constexpr std::string_view effectAmountKey = "visualEffect.amount";

    /// A panel with the given style (none: no effect, the backdrop is not drawn at all).
    static std::shared_ptr<VisualEffectView> create(gfx::BlurStyle style = gfx::BlurStyle::none, const gfx::Rect& frame = {});

    gfx::BlurStyle style() const { return style_; }
    /// Sets the effect: the amount becomes 1, or 0 for none; a change from a style to none keeps drawing
    /// the old style while an animation fades the amount out.
    void setStyle(gfx::BlurStyle style);
    /// How much of the effect shows, 0...1 (clamped): 1 with a style, 0 without, unless set.
    double effectAmount() const { return amount_.value(); }
    void setEffectAmount(double amount);
    /// The amount drawn now: the animation's value while one runs, else the model value.
    double presentationEffectAmount() const { return amount_.presented(*this); }
    /// Where subviews of the panel go; fills it.
    const std::shared_ptr<View>& contentView() const { return contentView_; }

    bool drawsBackdrop() const override;

    /// Works out ahead, one after another on the global pool, the effect of `style` at each of `amounts`
    /// over the backdrop as it is now (drawn here first when it is not kept), into the blur's cache, so an
    /// animation stepping through them finds them made and the main thread blurs nothing. For a panel in
    /// a window that shows no effect yet; otherwise it does nothing. Work not started yet is dropped when
    /// the panel draws another backdrop, prepares again or goes. Main thread only.
    void prepareEffects(gfx::BlurStyle style, const std::vector<double>& amounts);

    ~VisualEffectView() override;

protected:
    explicit VisualEffectView(gfx::BlurStyle style);
    /// Adds the content view and applies the appearance defaults; a subclass's `create` calls it once
    /// the panel is owned by a shared pointer and has its frame.
    void finishCreation();
    void draw(gfx::Canvas& canvas, const gfx::Rect& rect) override;
    void layoutSubviews() override;
    void didMoveToWindow() override;
    void backdropDidChange() override;

private:
    /// One view the backdrop is drawn from, as it was drawn: an ancestor's own background and picture in
    /// its place, or a sibling behind the path to the panel with its whole subtree (which its count of
    /// changes inside stands for).
    struct BackdropSource {
        std::weak_ptr<View> view;
        bool wholeSubtree = false;
        gfx::AffineTransform levelToRoot;
        gfx::AffineTransform placement;
        double alpha = 1.0;
        bool hidden = false;
        std::uint64_t generation = 0;
        std::optional<gfx::Color> background;
        std::uint64_t contents = 0;
        double contentsScale = 0.0;
        gfx::Rect bounds;
        gfx::ContentMode contentMode = gfx::ContentMode::scaleToFill;

        bool operator==(const BackdropSource& other) const;
    };

    void updateEffect(const gfx::Rect& visible, double scale);
    gfx::Image drawnBackdrop(const gfx::Rect& visible, double scale, std::vector<BackdropSource> sources);
    gfx::Image movedBackdrop(const gfx::Rect& visible);
    std::vector<BackdropSource> backdropSources() const;
    gfx::Image renderBackdrop(const gfx::Rect& area, double scale, const std::vector<BackdropSource>& sources);
    gfx::Rect rootBounds() const;
    /// Where the panel shows in the root, to whole points: the area its effect is worked out over.
    gfx::Rect screenArea(const gfx::AffineTransform& ownToRoot) const;
    /// Drops the effects being prepared that have not started, unless they are of the kept backdrop.
    void dropPreparation(bool unlessKept);
    /// The style drawn: the current one, or while the amount fades out after `setStyle(none)`, the last.
    gfx::BlurStyle drawnStyle() const { return style_ != gfx::BlurStyle::none ? style_ : fadingStyle_; }

    gfx::BlurStyle style_ = gfx::BlurStyle::none;
    gfx::BlurStyle fadingStyle_ = gfx::BlurStyle::none;
    AnimatableScalar amount_;
    std::shared_ptr<View> contentView_;
    Renderer backdropRenderer_;
    // The backdrop last drawn, over `backdropRect_` in the root's space at `backdropScale_`, from
    // `backdropSources_` (forgotten when the panel moves to a window).
    gfx::Image backdrop_;
    gfx::Rect backdropRect_ = gfx::Rect::null();
    double backdropScale_ = 0.0;
    std::vector<BackdropSource> backdropSources_;
    // Whether the window marked the panel for display for a change behind it (which the sources tell).
    bool markedByWindow_ = false;
    // The same sources drawn over `wholeRect_` (the root's bounds), for a panel moving over them.
    gfx::Image whole_;
    gfx::Rect wholeRect_ = gfx::Rect::null();
    // The effect last worked out from it, over `effectRect_`, and its amount and style.
    gfx::Image effect_;
    gfx::Rect effectRect_ = gfx::Rect::null();
    double effectAmount_ = -1.0;
    gfx::BlurStyle effectStyle_ = gfx::BlurStyle::none;
    // The effects `prepareEffects` sent to the pool, from the backdrop named `preparedBackdrop_`.
    std::vector<std::shared_ptr<dispatch::WorkItem>> preparation_;
    std::uint64_t preparedBackdrop_ = 0;
};

} // namespace ui
