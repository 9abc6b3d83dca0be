/*
 * Keeps arranged_ as an ordered subset of the subviews and turns it into frames. Every change to
 * the arrangement, axis, spacing, alignment or distribution goes through arrangementDidChange,
 * which requests layout and a new intrinsic size. layoutSubviews takes the visible arranged views
 * and gets their lengths from lengths. It places them one after another with spacing_, sizing each
 * across the axis by the alignment. extentOf supplies the sizes, swapped by axis.
 */
#include "ui/StackView.h"

#include <algorithm>

namespace ui {

std::shared_ptr<StackView> StackView::create(std::vector<std::shared_ptr<View>> views,
                                             const gfx::Rect& frame) {
    std::shared_ptr<StackView> stack(new StackView());
    stack->setFrame(frame);
    for (auto& view : views) {
        stack->addArrangedSubview(std::move(view));
    }
    return stack;
}

void StackView::arrangementDidChange() {
    setNeedsLayout();
    invalidateIntrinsicContentSize();
}

void StackView::setAxis(StackAxis axis) {
    assignProperty(axis_, axis, Invalidation::none, [this] { arrangementDidChange(); });
}

void StackView::setSpacing(double spacing) {
    assignProperty(spacing_, spacing, Invalidation::none, [this] { arrangementDidChange(); });
}

void StackView::setAlignment(StackAlignment alignment) {
    assignProperty(alignment_, alignment, Invalidation::none, [this] { arrangementDidChange(); });
}

void StackView::setDistribution(StackDistribution distribution) {
    assignProperty(distribution_, distribution, Invalidation::none, [this] { arrangementDidChange(); });
}

void StackView::addArrangedSubview(std::shared_ptr<View> view) {
    insertArrangedSubview(std::move(view), arranged_.size());
}

void StackView::insertArrangedSubview(std::shared_ptr<View> view, std::size_t index) {
    if (!view) {
        return;
    }
    // Erasing first makes reinsertion a move: a view that is already arranged ends up in the list
    // once, at the new index.
    std::erase(arranged_, view);
    if (view->superview().get() != this) {
        addSubview(view);
    }
    // The clamp uses the size after erasing, so moving the last of three views to index 3 lands it
    // at index 2.
    index = std::min(index, arranged_.size());
    arranged_.insert(arranged_.begin() + static_cast<std::ptrdiff_t>(index), std::move(view));
    arrangementDidChange();
}

void StackView::removeArrangedSubview(const std::shared_ptr<View>& view) {
    if (std::erase(arranged_, view) > 0) {
        arrangementDidChange();
    }
}

void StackView::willRemoveSubview(View& subview) {
    // Removing a subview by any path also takes it out of the arrangement; it is matched by
    // address because only a reference is given.
    if (std::erase_if(arranged_, [&](const auto& view) { return view.get() == &subview; }) > 0) {
        arrangementDidChange();
    }
}

StackView::Extent StackView::extentOf(const View& view) const {
    const gfx::Size current = view.bounds().size;
    const std::optional<gfx::Size> intrinsic = view.intrinsicContentSize();
    // A view without an intrinsic size counts with its current bounds size and is marked as having
    // no intrinsic length along the axis.
    const gfx::Size size = intrinsic.value_or(current);
    const bool horizontal = axis_ == StackAxis::horizontal;
    return {horizontal ? size.width : size.height, horizontal ? size.height : size.width,
            intrinsic.has_value()};
}

std::vector<std::shared_ptr<View>> StackView::visibleArranged() const {
    std::vector<std::shared_ptr<View>> views;
    std::ranges::copy_if(arranged_, std::back_inserter(views),
                         [](const auto& view) { return !view->isHidden(); });
    return views;
}

std::optional<gfx::Size> StackView::intrinsicContentSize() const {
    const auto views = visibleArranged();
    double along = 0.0;
    double across = 0.0;
    for (const auto& view : views) {
        const Extent extent = extentOf(*view);
        along += extent.along;
        across = std::max(across, extent.across);
    }
    // Spacing goes only between neighbours: three views with a spacing of 8 add 16.
    if (!views.empty()) {
        along += spacing_ * static_cast<double>(views.size() - 1);
    }
    return axis_ == StackAxis::horizontal ? gfx::Size{along, across} : gfx::Size{across, along};
}

std::vector<double> StackView::lengths(const std::vector<std::shared_ptr<View>>& views,
                                       double available) const {
    // layoutSubviews calls this only with at least one view.
    const double room = available - spacing_ * static_cast<double>(views.size() - 1);
    if (distribution_ == StackDistribution::fillEqually) {
        // With three views in 116 points and a spacing of 8, each gets (116 - 16) / 3, about 33.3;
        // a negative room gives 0.
        return std::vector<double>(views.size(), std::max(room / static_cast<double>(views.size()), 0.0));
    }
    std::vector<double> result;
    double total = 0.0;
    // Defaults to the last view and is replaced by the first view that lacks an intrinsic length.
    std::size_t flexible = views.size() - 1;
    bool foundFlexible = false;
    for (std::size_t i = 0; i < views.size(); ++i) {
        const Extent extent = extentOf(*views[i]);
        result.push_back(extent.along);
        total += extent.along;
        if (!extent.hasIntrinsicAlong && !foundFlexible) {
            flexible = i;
            foundFlexible = true;
        }
    }
    // The flexible view absorbs the difference: lengths 40, 50 and 30 (total 120) in a room of 100
    // give a flexible last view 30 - 20 = 10. A larger shortfall stops at 0, and the views then
    // extend past the end.
    result[flexible] = std::max(result[flexible] + room - total, 0.0);
    return result;
}

void StackView::layoutSubviews() {
    const auto views = visibleArranged();
    if (views.empty()) {
        return;
    }
    const gfx::Rect area = bounds();
    const bool horizontal = axis_ == StackAxis::horizontal;
    const double available = horizontal ? area.width() : area.height();
    const double crossSize = horizontal ? area.height() : area.width();
    const std::vector<double> along = lengths(views, available);
    double position = horizontal ? area.minX() : area.minY();
    for (std::size_t i = 0; i < views.size(); ++i) {
        // fill stretches each view across the stack; the other alignments use the view's own size,
        // capped at the stack's cross size.
        double across =
            alignment_ == StackAlignment::fill ? crossSize : std::min(extentOf(*views[i]).across, crossSize);
        double offset = 0.0;
        if (alignment_ == StackAlignment::center) {
            offset = (crossSize - across) / 2.0;
        } else if (alignment_ == StackAlignment::trailing) {
            offset = crossSize - across;
        }
        const double crossStart = (horizontal ? area.minY() : area.minX()) + offset;
        views[i]->setFrame(horizontal ? gfx::Rect{position, crossStart, along[i], across}
                                      : gfx::Rect{crossStart, position, across, along[i]});
        // Positions advance by the assigned length, so a view shrunk to 0 still leaves its
        // spacing.
        position += along[i] + spacing_;
    }
}

} // namespace ui
