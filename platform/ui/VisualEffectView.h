#pragma once

#include <memory>
#include <string_view>

#include "graphics/Blur.h"
#include "ui/Renderer.h"
#include "ui/View.h"

namespace ui {

/// A panel that shows what lies behind it in its window through a blur effect (none, light or dark),
/// with a `contentView` on top for its own subviews.
///
/// The backdrop is the window's tree behind this view (ancestors' backgrounds and contents, and the
/// subtrees of siblings behind the path to it), rendered at the canvas's scale and passed through
/// `gfx::VisualEffect::apply` with the style and `effectAmount`. The result is the view's backing image,
/// kept until the style, the amount or the size change, or until `setNeedsBackdropUpdate` says the
/// backdrop moved; views in front of the panel never show in it. The amount is animatable: animations
/// drive the presentation scalar `effectAmountKey`, which is what is drawn. Touches on `contentView`
/// that it does not handle go to the effect view (its superview). Owns its content view.
class VisualEffectView : public View {
public:
    /// The name of the amount in `PresentationOverrides::scalars`.
    static constexpr std::string_view effectAmountKey = "visualEffect.amount";

    /// A panel with the given style (none: no effect, the backdrop is not drawn at all).
    static std::shared_ptr<VisualEffectView> create(gfx::BlurStyle style = gfx::BlurStyle::none, const gfx::Rect& frame = {});

    gfx::BlurStyle style() const { return style_; }
    void setStyle(gfx::BlurStyle style);
    /// How much of the effect shows, 0...1 (clamped); 1 by default.
    double effectAmount() const { return amount_; }
    void setEffectAmount(double amount);
    /// The amount drawn now: the animation's value while one runs, else the model value.
    double presentationEffectAmount() const;
    /// Where subviews of the panel go; fills it.
    const std::shared_ptr<View>& contentView() const { return contentView_; }
    /// Redraws the blur in the next frame: call when something behind the panel changed.
    void setNeedsBackdropUpdate() { setNeedsDisplay(); }

protected:
    VisualEffectView() = default;
    void draw(gfx::Canvas& canvas, const gfx::Rect& rect) override;
    void layoutSubviews() override;

private:
    gfx::Image renderBackdrop(double scale);

    gfx::BlurStyle style_ = gfx::BlurStyle::none;
    double amount_ = 1.0;
    std::shared_ptr<View> contentView_;
    Renderer backdropRenderer_;
};

} // namespace ui
