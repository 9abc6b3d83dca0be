/*
 * Builds stacks, spacers, colours, groups and the empty view from primitives and transparent
 * content. A row or column runs `allocate` to get its gaps and each child's size along the axis;
 * `sizeThatFits` sums that, `placeChildren` walks it to set frames, and `firstBaseline` reads it
 * for baseline-aligned rows. Spacers are recognised only by a `spacerMinLength` value, and stacks
 * size them themselves instead of asking them.
 */
#include <algorithm>
#include <cmath>
#include <numeric>

#include "declarative/Alignment.h"
#include "declarative/Primitive.h"
#include "declarative/TransparentContent.h"
#include "declarative/Views.h"
#include "ui/View.h"

namespace declarative {

namespace {

/// Between most views; stacks put none next to a spacer.
constexpr double defaultSpacing = 8;
// Used when `Spacer` is given no minimum, and as the fallback inside a stack's spacer sizing.
constexpr double defaultSpacerMinimum = 8;

enum class Axis { horizontal, vertical };

// Rows and columns are different kinds of view: a row never takes over a column's identity.
struct HorizontalStackIdentity {};
struct VerticalStackIdentity {};

// Lets one routine serve both axes: main is the stacking direction, cross the other; for a column
// `sizeOf(30, 100)` is 100 wide and 30 high.
double mainOf(gfx::Size size, Axis axis) {
    return axis == Axis::horizontal ? size.width : size.height;
}
double crossOf(gfx::Size size, Axis axis) {
    return axis == Axis::horizontal ? size.height : size.width;
}
std::optional<double> mainOf(ProposedSize size, Axis axis) {
    return axis == Axis::horizontal ? size.width : size.height;
}
std::optional<double> crossOf(ProposedSize size, Axis axis) {
    return axis == Axis::horizontal ? size.height : size.width;
}
ProposedSize proposal(std::optional<double> main, std::optional<double> cross, Axis axis) {
    return axis == Axis::horizontal ? ProposedSize{main, cross} : ProposedSize{cross, main};
}
gfx::Size sizeOf(double main, double cross, Axis axis) {
    return axis == Axis::horizontal ? gfx::Size{main, cross} : gfx::Size{cross, main};
}

/// A plain view that only holds its children's views.
class ContainerPrimitive : public Primitive {
public:
    std::shared_ptr<ui::View> makeView(const Context& /*context*/) const override {
        return ui::View::create();
    }
};

/// A row or a column: the children get the space along the axis in turn, least flexible first, each
/// offered an equal share of what is left once the spacers' minimum lengths are set aside; spacers come
/// last and share the rest.
class StackPrimitive final : public ContainerPrimitive {
public:
    StackPrimitive(Axis axis, HorizontalAlignment horizontal, VerticalAlignment vertical,
                   std::optional<double> spacing, Children children)
        : axis_(axis), horizontal_(horizontal), vertical_(vertical), spacing_(spacing),
          children_(std::move(children)) {}

    std::type_index identityType() const override {
        return axis_ == Axis::horizontal ? typeid(HorizontalStackIdentity) : typeid(VerticalStackIdentity);
    }
    Children children() const override { return children_; }

    // Main length is the gaps plus every child's main length; cross is the extent allowing for
    // baseline offsets.
    gfx::Size sizeThatFits(ProposedSize proposal, const LayoutContext& context) const override {
        const Allocation allocation = allocate(proposal, context);
        double main = std::accumulate(allocation.gaps.begin(), allocation.gaps.end(), 0.0);
        for (const gfx::Size& size : allocation.sizes) {
            main += mainOf(size, axis_);
        }
        return sizeOf(main, crossExtent(allocation, context), axis_);
    }

    // Allocates again with the final size as a full proposal, so a stack placed at the size it
    // answered reproduces the measured lengths; each gap is added before every child but the
    // first.
    void placeChildren(gfx::Size size, const LayoutContext& context) const override {
        const Allocation allocation = allocate(ProposedSize::of(size), context);
        const auto& children = context.children();
        const auto baselines = baselineOffsets(allocation, context);
        double position = 0;
        for (std::size_t index = 0; index < children.size(); ++index) {
            if (index > 0) {
                position += allocation.gaps[index - 1];
            }
            const gfx::Size childSize = allocation.sizes[index];
            double cross = 0;
            if (axis_ == Axis::horizontal) {
                cross = baselines.empty() ? detail::alignedOffset(size.height, childSize.height, vertical_)
                                          : baselines[index];
                children[index].place({position, cross, childSize.width, childSize.height});
            } else {
                cross = detail::alignedOffset(size.width, childSize.width, horizontal_);
                children[index].place({cross, position, childSize.width, childSize.height});
            }
            position += mainOf(childSize, axis_);
        }
    }

    // For a baseline-aligned row the baseline is the first child's top offset plus its own
    // baseline: offset 8 and baseline 12 give 20.
    double firstBaseline(gfx::Size size, const LayoutContext& context) const override {
        if (axis_ == Axis::horizontal && vertical_ == VerticalAlignment::firstTextBaseline &&
            !context.children().empty()) {
            const Allocation allocation = allocate(ProposedSize::of(size), context);
            const auto offsets = baselineOffsets(allocation, context);
            return offsets.front() + context.children().front().firstBaseline(allocation.sizes.front());
        }
        return Primitive::firstBaseline(size, context);
    }

private:
    // Parallel to the children: `gaps[i]` lies between child i and child i+1, so gaps has one
    // entry fewer.
    struct Allocation {
        std::vector<gfx::Size> sizes;
        std::vector<double> gaps;
    };

    // Without a finite main length there is nothing to share; otherwise children are served one at
    // a time, least flexible first, from a running `remaining`.
    Allocation allocate(ProposedSize offered, const LayoutContext& context) const {
        const auto& children = context.children();
        Allocation allocation;
        allocation.sizes.resize(children.size());
        // Explicit spacing applies everywhere, even beside a spacer; otherwise Text, Text gives
        // one gap of 8 and Text, Spacer, Text gives 0 and 0.
        for (std::size_t index = 1; index < children.size(); ++index) {
            const bool nextToSpacer =
                children[index - 1].spacerMinLength() || children[index].spacerMinLength();
            allocation.gaps.push_back(spacing_.value_or(nextToSpacer ? 0.0 : defaultSpacing));
        }
        const std::optional<double> cross = crossOf(offered, axis_);
        const std::optional<double> main = mainOf(offered, axis_);
        // Raises `length` to the spacer's minimum and gives it no cross size, so spacers never
        // widen the stack across its axis.
        const auto spacerSize = [&](const LayoutChild& child, double length) {
            return sizeOf(std::max(length, child.spacerMinLength().value_or(defaultSpacerMinimum)), 0, axis_);
        };
        // Covers both an ideal-size and an infinite proposal: spacers keep their minimum and the
        // others get the same unbounded main length.
        if (!main || !std::isfinite(*main)) {
            for (std::size_t index = 0; index < children.size(); ++index) {
                const auto& child = children[index];
                allocation.sizes[index] = child.spacerMinLength()
                                              ? spacerSize(child, 0)
                                              : child.sizeThatFits(proposal(main, cross, axis_));
            }
            return allocation;
        }
        std::vector<std::pair<double, std::size_t>> order;
        for (std::size_t index = 0; index < children.size(); ++index) {
            const auto& child = children[index];
            double flexibility = infinity;
            if (!child.spacerMinLength()) {
                // Flexibility is how far the child's length ranges between a zero and an infinite
                // offer; a child that always takes 40 scores 0 and is served early.
                const double least = mainOf(child.sizeThatFits(proposal(0.0, cross, axis_)), axis_);
                const double most = mainOf(child.sizeThatFits(proposal(infinity, cross, axis_)), axis_);
                flexibility = most - least;
            }
            order.emplace_back(child.spacerMinLength() ? infinity : flexibility, index);
        }
        // Non-spacers come first by rising flexibility; the stable sort keeps ties, and all
        // spacers, in written order.
        std::stable_sort(order.begin(), order.end(), [&](const auto& a, const auto& b) {
            const bool aSpacer = children[a.second].spacerMinLength().has_value();
            const bool bSpacer = children[b.second].spacerMinLength().has_value();
            if (aSpacer != bSpacer) {
                return bSpacer;
            }
            return a.first < b.first;
        });
        // Spacers only get what the other children leave, less nothing but their own minimum lengths.
        std::size_t spacers = 0;
        // The spacer minimums are held back from every non-spacer's share so spacers can always
        // reach them.
        double spacerReserve = 0;
        for (const auto& child : children) {
            if (const auto minimum = child.spacerMinLength()) {
                ++spacers;
                spacerReserve += *minimum;
            }
        }
        // A child may take more than its share while the others' ideal lengths still fit, so a stack placed
        // in the size it asked for gives every child the length it was measured with.
        std::vector<double> ideals(children.size(), 0.0);
        // Drops by each child's ideal as it is served, so it holds the ideals of the children
        // still waiting.
        double idealsLeft = 0;
        for (std::size_t index = 0; index < children.size(); ++index) {
            if (!children[index].spacerMinLength()) {
                ideals[index] =
                    mainOf(children[index].sizeThatFits(proposal(std::nullopt, cross, axis_)), axis_);
                idealsLeft += ideals[index];
            }
        }
        // Gaps come off first; afterwards `remaining` shrinks by what each child actually took,
        // which may differ from its offer.
        double remaining = *main - std::accumulate(allocation.gaps.begin(), allocation.gaps.end(), 0.0);
        const std::size_t others = children.size() - spacers;
        for (std::size_t position = 0; position < order.size(); ++position) {
            const std::size_t index = order[position].second;
            const auto& child = children[index];
            if (child.spacerMinLength()) {
                // Spacers come last, so this counts spacers still waiting and splits what is left
                // evenly: 60 for two spacers gives 30 each.
                const auto left = static_cast<double>(children.size() - position);
                allocation.sizes[index] = spacerSize(child, std::max(0.0, remaining / left));
            } else {
                const auto left = static_cast<double>(others - position);
                const double available = remaining - spacerReserve;
                idealsLeft -= ideals[index];
                // An equal split, or the child's ideal while the waiting ideals still fit. A 200
                // row with one gap of 8 and ideals 150 then 30: first gets max(96, min(150, 192 -
                // 30)) = 150; second gets max(42, min(30, 42)) = 42.
                const double share =
                    std::max({0.0, available / left, std::min(ideals[index], available - idealsLeft)});
                allocation.sizes[index] = child.sizeThatFits(proposal(share, cross, axis_));
            }
            remaining -= mainOf(allocation.sizes[index], axis_);
        }
        return allocation;
    }

    /// For rows aligned on text baselines: each child's top, so that the first baselines line up.
    std::vector<double> baselineOffsets(const Allocation& allocation, const LayoutContext& context) const {
        if (axis_ != Axis::horizontal || vertical_ != VerticalAlignment::firstTextBaseline) {
            return {};
        }
        const auto& children = context.children();
        std::vector<double> baselines;
        double deepest = 0;
        for (std::size_t index = 0; index < children.size(); ++index) {
            baselines.push_back(children[index].firstBaseline(allocation.sizes[index]));
            deepest = std::max(deepest, baselines.back());
        }
        // Pushes each child down by its distance from the deepest baseline: baselines 12 and 20
        // give tops 8 and 0.
        for (double& baseline : baselines) {
            baseline = deepest - baseline;
        }
        return baselines;
    }

    // The furthest any child reaches across the axis, counting its offset: tops 8 and 0 with
    // heights 16 and 24 both reach 24.
    double crossExtent(const Allocation& allocation, const LayoutContext& context) const {
        const auto offsets = baselineOffsets(allocation, context);
        double extent = 0;
        for (std::size_t index = 0; index < allocation.sizes.size(); ++index) {
            const double start = offsets.empty() ? 0 : offsets[index];
            extent = std::max(extent, start + crossOf(allocation.sizes[index], axis_));
        }
        return extent;
    }

    Axis axis_;
    HorizontalAlignment horizontal_;
    VerticalAlignment vertical_;
    std::optional<double> spacing_;
    Children children_;
};

class ZStackPrimitive final : public ContainerPrimitive {
public:
    ZStackPrimitive(Alignment alignment, Children children)
        : alignment_(alignment), children_(std::move(children)) {}
    Children children() const override { return children_; }
    // Takes the largest width and largest height over all children, which may come from different
    // children.
    gfx::Size sizeThatFits(ProposedSize proposal, const LayoutContext& context) const override {
        gfx::Size size;
        for (const auto& child : context.children()) {
            const gfx::Size childSize = child.sizeThatFits(proposal);
            size = {std::max(size.width, childSize.width), std::max(size.height, childSize.height)};
        }
        return size;
    }
    void placeChildren(gfx::Size size, const LayoutContext& context) const override {
        for (const auto& child : context.children()) {
            child.place(detail::alignedRect({0, 0, size.width, size.height},
                                            child.sizeThatFits(ProposedSize::of(size)), alignment_));
        }
    }

private:
    Alignment alignment_;
    Children children_;
};

class SpacerPrimitive final : public ContainerPrimitive {
public:
    // A missing minimum becomes 8, so `spacerMinLength` always has a value and stacks always
    // recognise the spacer.
    explicit SpacerPrimitive(std::optional<double> minLength)
        : minLength_(minLength.value_or(defaultSpacerMinimum)) {}
    std::optional<double> spacerMinLength() const override { return minLength_; }
    // Used where a spacer is sized directly: a finite offer is raised to the minimum, a missing or
    // infinite one gives it, so minimum 8 offered (50, none) answers (50, 8).
    gfx::Size sizeThatFits(ProposedSize proposal, const LayoutContext& /*context*/) const override {
        const auto length = [this](std::optional<double> offered) {
            return offered && std::isfinite(*offered) ? std::max(*offered, minLength_) : minLength_;
        };
        return {length(proposal.width), length(proposal.height)};
    }

private:
    double minLength_;
};

class ColorPrimitive final : public Primitive {
public:
    explicit ColorPrimitive(gfx::Color color) : color_(color) {}
    std::shared_ptr<ui::View> makeView(const Context& /*context*/) const override {
        return ui::View::create();
    }
    void updateView(ui::View& view, const Context& /*context*/) const override {
        view.setBackgroundColor(color_);
    }
    gfx::Size sizeThatFits(ProposedSize proposal, const LayoutContext& /*context*/) const override {
        // Offered nothing, a colour is as small as a shape: 10 points.
        constexpr double ideal = 10;
        return proposal.replacingUnspecified({ideal, ideal});
    }

private:
    gfx::Color color_;
};

class GroupContent final : public detail::TransparentContent {
public:
    using TransparentContent::TransparentContent;
    // Applies `modify` to each item of the content and regroups the results, so a modifier on a
    // group reaches every member.
    std::optional<AnyView>
    modifyingEach(const std::function<AnyView(const AnyView&)>& modify) const override {
        return Group(detail::modifyEach(content(), modify));
    }
    bool standsForSeveral() const override { return true; }
};

class EmptyContent final : public detail::TransparentContent {
public:
    EmptyContent() : TransparentContent({}) {}
    bool standsForSeveral() const override { return true; }
};

} // namespace

AnyView EmptyView() {
    static const AnyView empty(std::make_shared<const EmptyContent>());
    return empty;
}

AnyView Spacer(std::optional<double> minLength) {
    return SpacerPrimitive(minLength);
}

AnyView VStack(HorizontalAlignment alignment, std::optional<double> spacing, Children children) {
    return StackPrimitive(Axis::vertical, alignment, VerticalAlignment::center, spacing, std::move(children));
}

AnyView VStack(Children children) {
    return VStack(HorizontalAlignment::center, std::nullopt, std::move(children));
}

AnyView HStack(VerticalAlignment alignment, std::optional<double> spacing, Children children) {
    return StackPrimitive(Axis::horizontal, HorizontalAlignment::center, alignment, spacing,
                          std::move(children));
}

AnyView HStack(Children children) {
    return HStack(VerticalAlignment::center, std::nullopt, std::move(children));
}

AnyView ZStack(Alignment alignment, Children children) {
    return ZStackPrimitive(alignment, std::move(children));
}

AnyView ZStack(Children children) {
    return ZStack(Alignment::center(), std::move(children));
}

AnyView Group(Children children) {
    return AnyView(std::make_shared<const GroupContent>(std::move(children)));
}

AnyView Color(gfx::Color color) {
    return ColorPrimitive(color);
}

} // namespace declarative
