#pragma once

#include <memory>
#include <optional>
#include <string>

#include "graphics/Color.h"
#include "graphics/Font.h"
#include "graphics/Size.h"
#include "graphics/TextLayout.h"
#include "ui/View.h"

namespace ui {

/// Read-only text: one line by default, or several, truncated with "…" where it does not fit; the text
/// block is centred vertically in the bounds and aligned horizontally by `textAlignment`.
///
/// Labels do not take touches (user interaction is off by default), so a tap on a button's title reaches
/// the button. Every setter that changes what is shown marks the label for redrawing; those that change
/// its size also invalidate the intrinsic content size.
class Label : public View {
public:
    /// An empty label (body font, black text, one line) with the given frame (superview space).
    static std::shared_ptr<Label> create(const gfx::Rect& frame = {});

    const std::string& text() const { return text_; }
    void setText(std::string text);
    gfx::Font font() const { return font_; }
    void setFont(gfx::Font font);
    /// Black by default.
    gfx::Color textColor() const { return textColor_; }
    void setTextColor(gfx::Color color);
    /// Natural (left for left-to-right text) by default.
    gfx::TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(gfx::TextAlignment alignment);
    /// The most lines shown; 0 means as many as the text needs. 1 by default.
    int numberOfLines() const { return numberOfLines_; }
    void setNumberOfLines(int lines);
    /// A crisp copy of the text drawn behind it, moved by `shadowOffset`; none (the default) draws none.
    std::optional<gfx::Color> shadowColor() const { return shadowColor_; }
    void setShadowColor(std::optional<gfx::Color> color);
    /// (0, -1) by default.
    gfx::Size shadowOffset() const { return shadowOffset_; }
    void setShadowOffset(gfx::Size offset);

    /// The text's size: on one line as wide as it is; with several lines wrapped at the current width
    /// (when there is one). Rounded up to whole points. None without text.
    std::optional<gfx::Size> intrinsicContentSize() const override;
    /// The text laid out within `size`'s width (unbounded when 0), rounded up to whole points.
    gfx::Size sizeThatFits(gfx::Size size) const override;
    /// The text as it is drawn in the current bounds.
    std::shared_ptr<const gfx::TextLayout> textLayout() const;

protected:
    Label();

    void draw(gfx::Canvas& canvas, const gfx::Rect& rect) override;

private:
    std::shared_ptr<const gfx::TextLayout> layout(std::optional<double> width) const;

    std::string text_;
    gfx::Font font_ = gfx::Font::preferred(gfx::TextStyle::body);
    gfx::Color textColor_ = gfx::Color::black();
    gfx::TextAlignment alignment_ = gfx::TextAlignment::natural;
    int numberOfLines_ = 1;
    std::optional<gfx::Color> shadowColor_;
    gfx::Size shadowOffset_{0.0, -1.0};
};

} // namespace ui
