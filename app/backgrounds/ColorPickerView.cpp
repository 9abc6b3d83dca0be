/*
 * Draws a rainbow strip and lays a transparent-track slider over it. Both are made at the first
 * layout that has a width, and neither is rebuilt afterwards. Slider moves report the hue's full
 * colour through one handler, and touch-up inside runs the other.
 */
#include "backgrounds/ColorPickerView.h"

#include <algorithm>
#include <cmath>

#include "graphics/ImageContext.h"
#include "graphics/Path.h"

namespace vayuna {

std::shared_ptr<ColorPickerView> ColorPickerView::create(const gfx::Rect& frame) {
    std::shared_ptr<ColorPickerView> view(new ColorPickerView());
    view->setFrame(frame);
    return view;
}

double ColorPickerView::bandHeight() const {
    // The band is at least 2 points tall, whatever height is stored.
    return std::max(colorPickerSliderHeight_, 2.0);
}

gfx::Image ColorPickerView::makeHueImage(double width, double height) {
    const double h = std::max(height, 2.0);
    gfx::ImageContext context({width, h}, {.opaque = false});
    gfx::Canvas& canvas = context.canvas();
    canvas.clip(gfx::Path::roundedRect({0, 0, width, h}, h / 2.0));
    // Only whole columns are filled. A width of 300.5 fills columns 0 to 299 with hues x/300.5, so
    // the last hue stays just below 1, which is red again.
    const int columns = static_cast<int>(std::floor(width));
    for (int x = 0; x < columns; ++x) {
        canvas.fillRect({static_cast<double>(x), 0, 1, h}, gfx::Color::fromHSB(x / width, 1, 1, 1));
    }
    return context.image();
}

void ColorPickerView::layoutSubviews() {
    ui::View::layoutSubviews();
    setBackgroundColor(gfx::Color::clear());
    // A band or a slider made before the view has a width would stay empty.
    if (bounds().width() < 1.0) {
        // With no width, the image and slider are left for a later layout pass.
        return;
    }
    // The image is made once, at the width of this first pass. Later width changes keep the old
    // picture, which is stretched to the bounds when drawn.
    if (!hueImage_) {
        hueImage_ = makeHueImage(frame().width(), bandHeight());
        setNeedsDisplay();
    }
    if (!slider_) {
        makeSlider();
    }
}

// The slider is made in the layout pass rather than while drawing, so the view tree never changes
// inside a render pass; it lies where drawing would have put it.
void ColorPickerView::makeSlider() {
    const gfx::Rect area = bounds();
    // The slider spans the full width and is centred vertically, like the band in `draw`.
    slider_ = ui::Slider::create({area.minX(), (area.height() - ui::Slider::defaultHeight) / 2.0, area.width(),
                                  ui::Slider::defaultHeight});
    // Hue 0 is red, matching the initial `currentSliderColor_`.
    slider_->setValue(0.0F, false);
    const auto self = std::static_pointer_cast<ColorPickerView>(shared_from_this());
    slider_->addTarget(ui::ControlEvent::valueChanged, self, &ColorPickerView::onSliderValueChange);
    // Clear tracks let the band show through under the thumb.
    slider_->setMinimumTrackTintColor(gfx::Color::clear());
    slider_->setMaximumTrackTintColor(gfx::Color::clear());
    slider_->addAction(ui::ControlEvent::touchUpInside, [weak = std::weak_ptr(self)](ui::Control&) {
        if (const auto view = weak.lock()) {
            view->performTouchUpHandler();
        }
    });
    addSubview(slider_);
}

void ColorPickerView::draw(gfx::Canvas& canvas, const gfx::Rect& /*rect*/) {
    if (!hueImage_) {
        return;
    }
    const gfx::Rect area = bounds();
    const double h = bandHeight();
    canvas.drawImage(*hueImage_, {area.minX(), (area.height() - h) / 2.0, area.width(), h});
}

void ColorPickerView::onSliderValueChange(ui::Slider& slider) {
    currentHueValue_ = slider.value();
    // Slider values run from 0 to 1, and hues 0 and 1 both give red.
    currentSliderColor_ = gfx::Color::fromHSB(currentHueValue_, 1, 1, 1);
    if (didChangeColor_) {
        didChangeColor_(currentSliderColor_);
    }
}

void ColorPickerView::performTouchUpHandler() {
    if (touchUpHandler_) {
        touchUpHandler_();
    }
}

} // namespace vayuna
