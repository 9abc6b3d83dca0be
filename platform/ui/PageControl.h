#pragma once

#include <memory>

#include "graphics/Color.h"
#include "ui/Control.h"

namespace ui {

/// A row of dots, one per page, the current one brighter. A tap left of the current dot goes back a
/// page, right of it forward a page, and sends `valueChanged`; setting `currentPage` in code sends
/// nothing. With `hidesForSinglePage`, a control of one page or none draws nothing and takes no touches.
/// A page control claims taps of the views around it.
class PageControl : public Control {
public:
    /// The standard height, in points.
    static constexpr double defaultHeight = 26.0;

    /// A control of no pages with the given frame (superview space), with the `Appearance<PageControl>`
    /// defaults applied.
    static std::shared_ptr<PageControl> create(const gfx::Rect& frame = {});

    int numberOfPages() const { return pages_; }
    /// At least 0; the current page is kept within the pages.
    void setNumberOfPages(int pages);
    int currentPage() const { return current_; }
    /// Clamped to the pages; sends nothing.
    void setCurrentPage(int page);
    bool hidesForSinglePage() const { return hidesForSinglePage_; }
    void setHidesForSinglePage(bool hides);
    /// The other dots; translucent white by default.
    gfx::Color pageIndicatorTintColor() const { return tint_; }
    void setPageIndicatorTintColor(gfx::Color color);
    /// The current dot; white by default.
    gfx::Color currentPageIndicatorTintColor() const { return currentTint_; }
    void setCurrentPageIndicatorTintColor(gfx::Color color);

    /// The dots' row and the standard height.
    std::optional<gfx::Size> intrinsicContentSize() const override;
    bool pointInside(gfx::Point point) const override;
    bool claimsGesture(const GestureRecognizer& recognizer) const override;

protected:
    PageControl() = default;

    void endTracking(const Touch& touch, const TouchEvent& event) override;
    void draw(gfx::Canvas& canvas, const gfx::Rect& rect) override;

private:
    bool isSuppressed() const { return hidesForSinglePage_ && pages_ <= 1; }

    int pages_ = 0;
    int current_ = 0;
    bool hidesForSinglePage_ = false;
    gfx::Color tint_ = gfx::Color::white(1.0, 0.3);
    gfx::Color currentTint_ = gfx::Color::white();
};

} // namespace ui
