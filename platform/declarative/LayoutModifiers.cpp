/*
 * Implements the layout modifiers: padding, fixed and flexible frames, fixed size and aspect
 * ratio. Each wraps a content view in a `ModifierPrimitive`. Sizing asks the content through
 * `contentSize` with an adjusted proposal and returns the modifier's own size. Placement then
 * hands the content a rectangle and proposal through `placeContent`. The `AnyView` methods at the
 * end build these modifiers through `detail::modifyEach`.
 */
#include <algorithm>
#include <cmath>

#include "declarative/AnyView.h"
#include "declarative/ModifierPrimitive.h"

namespace declarative {

namespace {

using detail::ModifierPrimitive;

// Padding used when a length is not given.
constexpr double defaultPadding = 16;

// An unspecified length stays unspecified, and a known one never drops below zero. For example, 20
// shrunk by 32 gives 0.
std::optional<double> shrunk(std::optional<double> length, double by) {
    if (!length) {
        return std::nullopt;
    }
    return std::max(0.0, *length - by);
}

class PaddingModifier final : public ModifierPrimitive {
public:
    PaddingModifier(AnyView content, gfx::EdgeInsets insets)
        : ModifierPrimitive(std::move(content)), insets_(insets) {}
    gfx::Size sizeThatFits(ProposedSize proposal, const LayoutContext& context) const override {
        // The child is offered the proposal less the insets, and the insets are added back to its
        // answer. For example, a width of 100 with 16 on each side offers 68. A child answering 50
        // makes the padded view 82 wide.
        const gfx::Size inner = contentSize(innerProposal(proposal), context);
        return {std::max(0.0, inner.width + horizontal()), std::max(0.0, inner.height + vertical())};
    }
    void placeChildren(gfx::Size size, const LayoutContext& context) const override {
        // The content's rectangle starts at the leading and top insets and is the size less both
        // insets, never negative.
        const gfx::Rect area{insets_.left, insets_.top, std::max(0.0, size.width - horizontal()),
                             std::max(0.0, size.height - vertical())};
        placeContent(area, ProposedSize::of(area.size), Alignment::center(), context);
    }

private:
    ProposedSize innerProposal(ProposedSize proposal) const {
        return {shrunk(proposal.width, horizontal()), shrunk(proposal.height, vertical())};
    }
    double horizontal() const { return insets_.left + insets_.right; }
    double vertical() const { return insets_.top + insets_.bottom; }

    gfx::EdgeInsets insets_;
};

class FixedFrameModifier final : public ModifierPrimitive {
public:
    FixedFrameModifier(AnyView content, std::optional<double> width, std::optional<double> height,
                       Alignment alignment)
        : ModifierPrimitive(std::move(content)), width_(width), height_(height), alignment_(alignment) {}
    gfx::Size sizeThatFits(ProposedSize proposal, const LayoutContext& context) const override {
        // A set dimension replaces the proposal, and an unset one passes the parent's proposal
        // through.
        const ProposedSize inner{width_ ? width_ : proposal.width, height_ ? height_ : proposal.height};
        const gfx::Size content = contentSize(inner, context);
        // The frame reports its set dimensions and takes the child's size in the unset ones.
        return {width_.value_or(content.width), height_.value_or(content.height)};
    }
    void placeChildren(gfx::Size size, const LayoutContext& context) const override {
        // The content is offered the whole frame and aligned inside it when it ends up smaller.
        placeContent({0, 0, size.width, size.height}, ProposedSize::of(size), alignment_, context);
    }

private:
    std::optional<double> width_;
    std::optional<double> height_;
    Alignment alignment_;
};

/// The flexible frame, one dimension at a time: the child is offered the proposal clamped
/// to the bounds (none becomes the ideal length); the frame takes the clamped proposal when both
/// bounds are set, the proposal down to the minimum when the child is larger, the proposal up to the
/// maximum when the child is smaller, and otherwise the child's length.
class FlexibleFrameModifier final : public ModifierPrimitive {
public:
    FlexibleFrameModifier(AnyView content, const FlexibleFrame& frame)
        : ModifierPrimitive(std::move(content)), frame_(frame) {}
    gfx::Size sizeThatFits(ProposedSize proposal, const LayoutContext& context) const override {
        // A missing proposal falls back to the ideal length, which may itself be unset and stay
        // unspecified.
        const ProposedSize offered{proposal.width ? proposal.width : frame_.idealWidth,
                                   proposal.height ? proposal.height : frame_.idealHeight};
        const ProposedSize inner{clamp(offered.width, frame_.minWidth, frame_.maxWidth),
                                 clamp(offered.height, frame_.minHeight, frame_.maxHeight)};
        const gfx::Size child = contentSize(inner, context);
        return {length(offered.width, child.width, frame_.minWidth, frame_.maxWidth),
                length(offered.height, child.height, frame_.minHeight, frame_.maxHeight)};
    }
    // On placement, the decided size is clamped to the bounds again before it is offered to the
    // child.
    void placeChildren(gfx::Size size, const LayoutContext& context) const override {
        const ProposedSize inner{clamp(size.width, frame_.minWidth, frame_.maxWidth),
                                 clamp(size.height, frame_.minHeight, frame_.maxHeight)};
        placeContent({0, 0, size.width, size.height}, inner, frame_.alignment, context);
    }

private:
    static std::optional<double> clamp(std::optional<double> length, std::optional<double> minimum,
                                       std::optional<double> maximum) {
        // An unspecified length is not clamped. The maximum is applied before the minimum, so the
        // minimum wins when they conflict.
        if (!length) {
            return std::nullopt;
        }
        double clamped = *length;
        if (maximum) {
            clamped = std::min(clamped, *maximum);
        }
        if (minimum) {
            clamped = std::max(clamped, *minimum);
        }
        return clamped;
    }
    static double length(std::optional<double> offered, double child, std::optional<double> minimum,
                         std::optional<double> maximum) {
        // Without bounds the frame hugs the child.
        if (!minimum && !maximum) {
            return child;
        }
        if (!offered) {
            // With no offer the child's length is clamped to the bounds. With a minimum of 60 and
            // a child of 40, the result is 60.
            return *clamp(child, minimum, maximum);
        }
        // With both bounds the frame takes the clamped offer, whatever the child answered.
        if (minimum && maximum) {
            return *clamp(offered, minimum, maximum);
        }
        if (minimum) {
            // Minimum only. With an offer of 50, a child of 80 and a minimum of 60, the result is
            // 60. With an offer of 100 and a child of 80, it is max(80, 60), which is 80.
            return *offered < child ? std::max(*offered, *minimum) : std::max(child, *minimum);
        }
        // Maximum only. With an offer of 200, a child of 80 and a maximum of 150, the result is
        // 150. With an offer of 50 and a child of 80, it is 80.
        return *offered > child ? std::min(*offered, *maximum) : child;
    }

    FlexibleFrame frame_;
};

class FixedSizeModifier final : public ModifierPrimitive {
public:
    FixedSizeModifier(AnyView content, bool horizontal, bool vertical)
        : ModifierPrimitive(std::move(content)), horizontal_(horizontal), vertical_(vertical) {}
    gfx::Size sizeThatFits(ProposedSize proposal, const LayoutContext& context) const override {
        return contentSize(inner(proposal), context);
    }
    void placeChildren(gfx::Size size, const LayoutContext& context) const override {
        placeContent({0, 0, size.width, size.height}, inner(ProposedSize::of(size)), Alignment::center(),
                     context);
    }

private:
    ProposedSize inner(ProposedSize proposal) const {
        // Each fixed dimension becomes unspecified, so the child picks its ideal length there,
        // even during placement.
        return {horizontal_ ? std::nullopt : proposal.width, vertical_ ? std::nullopt : proposal.height};
    }
    bool horizontal_;
    bool vertical_;
};

/// Keeps a width-to-height ratio: the largest (fit) or smallest (fill) size of that ratio for the
/// proposal; an unspecified dimension follows from the other, or both from the child's ideal size.
class AspectRatioModifier final : public ModifierPrimitive {
public:
    AspectRatioModifier(AnyView content, std::optional<double> ratio, ContentMode mode)
        : ModifierPrimitive(std::move(content)), ratio_(ratio), mode_(mode) {}
    gfx::Size sizeThatFits(ProposedSize proposal, const LayoutContext& context) const override {
        // An empty proposal asks for the child's ideal size, which gives the ratio when none is
        // given.
        const gfx::Size ideal = contentSize({}, context);
        double ratio = ratio_.value_or(ideal.height > 0 ? ideal.width / ideal.height : 1.0);
        // Zero, negative, NaN or infinite ratios fall back to 1.
        if (!(ratio > 0) || !std::isfinite(ratio)) {
            ratio = 1.0;
        }
        // An infinite proposal is treated as unspecified, so it cannot produce an infinite size.
        const auto finite = [](std::optional<double> length) {
            return length && std::isfinite(*length) ? length : std::nullopt;
        };
        const auto width = finite(proposal.width);
        const auto height = finite(proposal.height);
        gfx::Size size;
        if (width && height) {
            // For fit, the width limits when the width's height fits within the proposed height.
            // For fill, the width limits otherwise. With a ratio of 2 and a proposal of 100×40,
            // fit gives 80×40 and fill gives 100×50.
            const bool widthLimits = (*width / ratio <= *height) == (mode_ == ContentMode::fit);
            size = widthLimits ? gfx::Size{*width, *width / ratio} : gfx::Size{*height * ratio, *height};
        } else if (width) {
            size = {*width, *width / ratio};
        } else if (height) {
            size = {*height * ratio, *height};
        } else {
            // Unproposed and without an explicit ratio, the child's ideal size is kept when it has
            // height. Otherwise the height follows from the ideal width.
            size = ideal.height > 0 && !ratio_ ? ideal : gfx::Size{ideal.width, ideal.width / ratio};
        }
        return size;
    }
    void placeChildren(gfx::Size size, const LayoutContext& context) const override {
        placeContent({0, 0, size.width, size.height}, ProposedSize::of(size), Alignment::center(), context);
    }

private:
    std::optional<double> ratio_;
    ContentMode mode_;
};

// Each side gets `length` only when its single edge is in `edges`. `horizontal` therefore sets the
// leading and trailing sides.
gfx::EdgeInsets insetsOn(Edges edges, double length) {
    return {edges.contains(Edges::top) ? length : 0, edges.contains(Edges::leading) ? length : 0,
            edges.contains(Edges::bottom) ? length : 0, edges.contains(Edges::trailing) ? length : 0};
}

} // namespace

AnyView AnyView::padding(Edges edges, std::optional<double> length) const {
    // With no length given, every chosen edge uses the default of 16.
    return padding(insetsOn(edges, length.value_or(defaultPadding)));
}

AnyView AnyView::padding(const gfx::EdgeInsets& insets) const {
    // The lambda captures `insets` by reference, and `PaddingModifier` copies them into `insets_`.
    return detail::modifyEach(*this,
                              [&](const AnyView& view) -> AnyView { return PaddingModifier(view, insets); });
}

AnyView AnyView::frame(std::optional<double> width, std::optional<double> height, Alignment alignment) const {
    return detail::modifyEach(*this, [&](const AnyView& view) -> AnyView {
        return FixedFrameModifier(view, width, height, alignment);
    });
}

AnyView AnyView::frame(const FlexibleFrame& frame) const {
    return detail::modifyEach(
        *this, [&](const AnyView& view) -> AnyView { return FlexibleFrameModifier(view, frame); });
}

AnyView AnyView::fixedSize(bool horizontal, bool vertical) const {
    return detail::modifyEach(
        *this, [&](const AnyView& view) -> AnyView { return FixedSizeModifier(view, horizontal, vertical); });
}

AnyView AnyView::aspectRatio(std::optional<double> ratio, ContentMode mode) const {
    return detail::modifyEach(
        *this, [&](const AnyView& view) -> AnyView { return AspectRatioModifier(view, ratio, mode); });
}

} // namespace declarative
