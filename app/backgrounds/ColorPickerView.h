#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "graphics/Color.h"
#include "graphics/Image.h"
#include "ui/Slider.h"
#include "ui/View.h"

namespace vayuna {

/// The colour picker's hue band: a rainbow strip with a clear-tracked slider over it. Moving the slider
/// reports the hue's fully saturated, full-brightness colour; lifting the finger inside runs the touch-up
/// handler. Both ends of the slider are red.
class ColorPickerView : public ui::View {
public:
    static std::shared_ptr<ColorPickerView> create(const gfx::Rect& frame = {});

    /// The height of the band, in points.
    double colorPickerSliderHeight() const { return colorPickerSliderHeight_; }
    /// The slider's last value, and the colour of that hue.
    double currentHueValue() const { return currentHueValue_; }
    gfx::Color currentSliderColor() const { return currentSliderColor_; }
    /// The band, made at the first layout with a width.
    const std::optional<gfx::Image>& hueImage() const { return hueImage_; }
    /// The slider, made at the first layout with a width.
    const std::shared_ptr<ui::Slider>& slider() const { return slider_; }

    void setTouchUpHandler(std::function<void()> handler) { touchUpHandler_ = std::move(handler); }
    void setDidChangeColor(std::function<void(std::optional<gfx::Color>)> handler) {
        didChangeColor_ = std::move(handler);
    }

    /// The band's picture: `width` × max(`height`, 2) points at the screen's scale, clipped to a
    /// rectangle rounded by half its height, each whole column x filled with the hue x / `width`.
    static gfx::Image makeHueImage(double width, double height);

protected:
    ColorPickerView() = default;

    void layoutSubviews() override;
    void draw(gfx::Canvas& canvas, const gfx::Rect& rect) override;

private:
    double bandHeight() const;
    void makeSlider();
    void onSliderValueChange(ui::Slider& slider);
    void performTouchUpHandler();

    double colorPickerSliderHeight_ = 2.0;
    double currentHueValue_ = 0.0;
    gfx::Color currentSliderColor_ = gfx::Color::red();
    std::optional<gfx::Image> hueImage_;
    std::shared_ptr<ui::Slider> slider_;
    std::function<void()> touchUpHandler_;
    std::function<void(std::optional<gfx::Color>)> didChangeColor_;
};

} // namespace vayuna
