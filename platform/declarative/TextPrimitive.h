/*
 * Declares the primitive behind Text. It holds the string, makes a label with no line limit, and
 * gets its size and first baseline by laying the string out in the environment's font and
 * alignment.
 */
#pragma once

#include <memory>
#include <string>

#include "declarative/Primitive.h"
#include "graphics/TextLayout.h"

namespace declarative::detail {

/// A text, drawn by a `ui::Label` of as many lines as it needs.
class TextPrimitive final : public Primitive {
public:
    explicit TextPrimitive(std::string text) : text_(std::move(text)) {}
    const std::string& text() const { return text_; }

    std::shared_ptr<ui::View> makeView(const Context& context) const override;
    void updateView(ui::View& view, const Context& context) const override;
    gfx::Size sizeThatFits(ProposedSize proposal, const LayoutContext& context) const override;
    double firstBaseline(gfx::Size size, const LayoutContext& context) const override;

private:
    // Lays the string out at `width`. No width, or a non-finite one, means unconstrained; a
    // negative width counts as zero.
    std::shared_ptr<const gfx::TextLayout> layout(std::optional<double> width, const EnvironmentValues& environment) const;

    std::string text_;
};

} // namespace declarative::detail
