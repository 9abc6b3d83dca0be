#include "declarative/TextPrimitive.h"

#include <cmath>

#include "declarative/Text.h"
#include "ui/Label.h"

namespace declarative {

Text::Text(std::string text) : AnyView(detail::TextPrimitive(std::move(text))) {}

namespace detail {

namespace {

gfx::TextAlignment lineAlignment(TextAlignment alignment) {
    switch (alignment) {
    case TextAlignment::leading:
        return gfx::TextAlignment::natural;
    case TextAlignment::center:
        return gfx::TextAlignment::center;
    case TextAlignment::trailing:
        return gfx::TextAlignment::right;
    }
    return gfx::TextAlignment::natural;
}

} // namespace

std::shared_ptr<ui::View> TextPrimitive::makeView(const Context& /*context*/) const {
    auto label = ui::Label::create();
    label->setNumberOfLines(0);
    return label;
}

void TextPrimitive::updateView(ui::View& view, const Context& context) const {
    auto& label = static_cast<ui::Label&>(view);
    const EnvironmentValues& environment = context.environment();
    label.setText(text_);
    label.setFont(environment.font.resolved());
    label.setTextColor(environment.resolvedForegroundColor());
    label.setTextAlignment(lineAlignment(environment.multilineTextAlignment));
}

std::shared_ptr<const gfx::TextLayout> TextPrimitive::layout(std::optional<double> width,
                                                             const EnvironmentValues& environment) const {
    gfx::TextLayout::Parameters parameters;
    parameters.font = environment.font.resolved();
    if (width && std::isfinite(*width)) {
        parameters.width = std::max(0.0, *width);
    }
    parameters.alignment = lineAlignment(environment.multilineTextAlignment);
    return gfx::TextLayout::make(text_, parameters);
}

gfx::Size TextPrimitive::sizeThatFits(ProposedSize proposal, const LayoutContext& context) const {
    // An empty text takes no room; a stack still spaces it like any other child.
    if (text_.empty()) {
        return {};
    }
    // Offered at least its one-line width, a text lays out as it does unconstrained: stacks offer many
    // widths, and one measure serves them all.
    const gfx::Size ideal = layout(std::nullopt, context.environment())->size();
    const bool wraps = proposal.width && std::isfinite(*proposal.width) && *proposal.width < ideal.width;
    const gfx::Size size = wraps ? layout(proposal.width, context.environment())->size() : ideal;
    return {std::ceil(size.width), std::ceil(size.height)};
}

double TextPrimitive::firstBaseline(gfx::Size size, const LayoutContext& context) const {
    const auto text = layout(size.width, context.environment());
    // The label centres the text block vertically in its bounds.
    return (size.height - std::ceil(text->size().height)) / 2 + text->firstBaseline();
}

} // namespace detail

} // namespace declarative
