#pragma once

#include <memory>

#include "graphics/Gradient.h"
#include "ui/View.h"

namespace ui {

/// A view that fills its bounds with a linear gradient, for backgrounds that must resize with it. The
/// gradient's start and end points are unit coordinates of the bounds, so it follows the view's size
/// (a new size redraws it). Takes no touches.
///
///     auto shade = ui::GradientView::create({.colors = {gfx::Color::clear(), gfx::Color::black()}}, {0, 0,
///     390, 844});
class GradientView : public View {
public:
    static std::shared_ptr<GradientView> create(gfx::Gradient gradient = {}, const gfx::Rect& frame = {});

    const gfx::Gradient& gradient() const { return gradient_; }
    /// A different gradient redraws the view; the same one does nothing.
    void setGradient(gfx::Gradient gradient);

protected:
    explicit GradientView(gfx::Gradient gradient);
    void draw(gfx::Canvas& canvas, const gfx::Rect& rect) override;

private:
    gfx::Gradient gradient_;
};

} // namespace ui
