#pragma once

#include <memory>
#include <string_view>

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
/// until something painted behind the panel changes under it (the window redraws the panel then), the
/// panel's place or the scale change, or the panel is marked for display for another reason: a new amount
/// or style only blurs the kept backdrop again (from the shrunk copy the blur keeps of it), and a backdrop
/// drawn again with the same pixels keeps the effect. Views in front of the panel never show in it.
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
    void updateEffect(const gfx::Rect& visible, double scale);
    gfx::Image renderBackdrop(const gfx::Rect& area, double scale);
    gfx::Rect rootBounds() const;
    /// The style drawn: the current one, or while the amount fades out after `setStyle(none)`, the last.
    gfx::BlurStyle drawnStyle() const { return style_ != gfx::BlurStyle::none ? style_ : fadingStyle_; }

    gfx::BlurStyle style_ = gfx::BlurStyle::none;
    gfx::BlurStyle fadingStyle_ = gfx::BlurStyle::none;
    AnimatableScalar amount_;
    std::shared_ptr<View> contentView_;
    Renderer backdropRenderer_;
    // The backdrop last drawn, over `backdropRect_` in the root's space at `backdropScale_`; stale once
    // something behind the panel changed.
    gfx::Image backdrop_;
    gfx::Rect backdropRect_ = gfx::Rect::null();
    double backdropScale_ = 0.0;
    bool backdropStale_ = true;
    // The effect last worked out from it, over `effectRect_`, and its amount and style.
    gfx::Image effect_;
    gfx::Rect effectRect_ = gfx::Rect::null();
    double effectAmount_ = -1.0;
    gfx::BlurStyle effectStyle_ = gfx::BlurStyle::none;
};

} // namespace ui
