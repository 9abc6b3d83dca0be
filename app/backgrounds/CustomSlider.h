#pragma once

#include <memory>

#include "graphics/Size.h"
#include "ui/Slider.h"

namespace vayuna {

/// The image menu's blur and brightness slider: its touch area reaches `thumbTouchSize` beyond its
/// bounds, and a drag starts anywhere within the touch size's width of where it takes the thumb to be.
/// A touch elsewhere on the track neither moves the thumb nor starts a drag.
class CustomSlider : public ui::Slider {
public:
    static std::shared_ptr<CustomSlider> create(const gfx::Rect& frame = {});

    gfx::Size thumbTouchSize() const { return thumbTouchSize_; }

    /// Inside the bounds grown by `thumbTouchSize` on every side (own space).
    bool pointInside(gfx::Point point) const override;
    /// Where drags start from: T + (width − 2T) × p, with T the height of the thumb rectangle at the
    /// value 0 and p the value's fraction of the range. An estimate: the drawn thumb's centre lies at
    /// T / 2 + (width − T) × p.
    double estimatedThumbCenter() const;

protected:
    CustomSlider() = default;

    bool shouldBeginTracking(gfx::Point location, const gfx::Rect& thumb) const override;

private:
    gfx::Size thumbTouchSize_{50, 50};
};

} // namespace vayuna
