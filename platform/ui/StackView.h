#pragma once

#include <memory>
#include <vector>

#include "ui/View.h"

namespace ui {

/// Which way a stack view lines up its views.
enum class StackAxis { horizontal, vertical };
/// How arranged views sit across the axis: stretched to the stack (`fill`), or at their own size at the
/// leading edge (left or top), the middle or the trailing edge.
enum class StackAlignment { fill, leading, center, trailing };
/// How the length along the axis is shared: `fill` gives each view its own size (intrinsic, else its
/// current one) and the rest (or the shortfall) to the first view without an intrinsic size along the
/// axis, else to the last; `fillEqually` makes them all equally long.
enum class StackDistribution { fill, fillEqually };

/// Lines up its arranged subviews along an axis with fixed spacing, setting their frames in its layout
/// pass. Hidden arranged views take no room. Arranged views are subviews; removing one from the
/// arrangement keeps it as a subview, removing it from the stack view removes it from both.
class StackView : public View {
public:
    /// A horizontal stack of `views` (added as subviews, in order) with the given frame.
    static std::shared_ptr<StackView> create(std::vector<std::shared_ptr<View>> views = {},
                                             const gfx::Rect& frame = {});

    StackAxis axis() const { return axis_; }
    void setAxis(StackAxis axis);
    /// Points between neighbours; 0 by default.
    double spacing() const { return spacing_; }
    void setSpacing(double spacing);
    StackAlignment alignment() const { return alignment_; }
    void setAlignment(StackAlignment alignment);
    StackDistribution distribution() const { return distribution_; }
    void setDistribution(StackDistribution distribution);

    /// In arrangement order.
    const std::vector<std::shared_ptr<View>>& arrangedSubviews() const { return arranged_; }
    /// Appends `view` to the arrangement (and as the frontmost subview).
    void addArrangedSubview(std::shared_ptr<View> view);
    /// Inserts `view` at `index` of the arrangement (clamped to the end).
    void insertArrangedSubview(std::shared_ptr<View> view, std::size_t index);
    /// Takes `view` out of the arrangement; it stays a subview.
    void removeArrangedSubview(const std::shared_ptr<View>& view);

    /// The visible arranged views' sizes along the axis plus the spacing, by the largest across.
    std::optional<gfx::Size> intrinsicContentSize() const override;

protected:
    StackView() = default;

    void layoutSubviews() override;
    void willRemoveSubview(View& subview) override;

private:
    struct Extent {
        double along = 0.0;
        double across = 0.0;
        bool hasIntrinsicAlong = false;
    };

    Extent extentOf(const View& view) const;
    std::vector<std::shared_ptr<View>> visibleArranged() const;
    std::vector<double> lengths(const std::vector<std::shared_ptr<View>>& views, double available) const;
    void arrangementDidChange();

    StackAxis axis_ = StackAxis::horizontal;
    double spacing_ = 0.0;
    StackAlignment alignment_ = StackAlignment::fill;
    StackDistribution distribution_ = StackDistribution::fill;
    std::vector<std::shared_ptr<View>> arranged_;
};

} // namespace ui
