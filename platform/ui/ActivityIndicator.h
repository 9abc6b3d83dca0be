#pragma once

#include <memory>
#include <optional>

#include "dispatch/DisplayLink.h"
#include "graphics/Color.h"
#include "ui/View.h"

namespace ui {

/// The two spinner sizes: 20 and 37 points.
enum class ActivityIndicatorStyle { medium, large };

/// A spinner of rounded spokes that turns once a second while animating, driven by the display link only
/// while it animates and is in a window. Created stopped; with `hidesWhenStopped` (the default) it is
/// hidden while stopped and shown by `startAnimating`.
class ActivityIndicator : public View {
public:
    /// The number of spokes.
    static constexpr int spokes = 8;

    /// A stopped indicator of `style` at the origin, at the style's size.
    static std::shared_ptr<ActivityIndicator>
    create(ActivityIndicatorStyle style = ActivityIndicatorStyle::medium);
    ~ActivityIndicator() override;

    ActivityIndicatorStyle style() const { return style_; }
    void setStyle(ActivityIndicatorStyle style);
    /// The spokes' colour; none draws them grey.
    std::optional<gfx::Color> color() const { return color_; }
    void setColor(std::optional<gfx::Color> color);
    bool hidesWhenStopped() const { return hidesWhenStopped_; }
    void setHidesWhenStopped(bool hides);

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return animating_; }
    /// The brightest spoke now, 0 to `spokes` - 1, clockwise from the top.
    int step() const { return step_; }

    /// The style's square size.
    std::optional<gfx::Size> intrinsicContentSize() const override;
    gfx::Size sizeThatFits(gfx::Size size) const override;

protected:
    explicit ActivityIndicator(ActivityIndicatorStyle style) : style_(style) {}

    void draw(gfx::Canvas& canvas, const gfx::Rect& rect) override;
    void didMoveToWindow() override { updateDisplayLink(); }

private:
    void updateDisplayLink();
    void tick(double timestamp);

    ActivityIndicatorStyle style_;
    std::optional<gfx::Color> color_;
    bool hidesWhenStopped_ = true;
    bool animating_ = false;
    int step_ = 0;
    double startTime_ = 0.0;
    std::shared_ptr<dispatch::DisplayLink> link_;
};

} // namespace ui
