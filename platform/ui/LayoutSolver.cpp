/*
 * Solves a container's layout by propagating constraint equalities over per-axis values. Each
 * target view gets a Target that records what is known of its min, centre, max and size on each
 * axis. run applies every constraint again and again, writing a solved value into whichever side
 * is still unknown, until a pass changes nothing. settle then fills any axis short of two values
 * from the view's centre or size and writes centre and bounds size back to the view.
 */
#include "ui/LayoutSolver.h"

#include <algorithm>
#include <optional>

#include "ui/LayoutConstraint.h"
#include "ui/View.h"

namespace ui {

namespace {

enum class Part { min, center, max, size };

struct Axis {
    bool horizontal = true;
    Part part = Part::min;
};

// Leading and trailing share the parts of left and right, which matches the left-to-right layout
// the anchors assume.
Axis axisOf(LayoutAttribute attribute) {
    switch (attribute) {
    case LayoutAttribute::left:
    case LayoutAttribute::leading: return {true, Part::min};
    case LayoutAttribute::right:
    case LayoutAttribute::trailing: return {true, Part::max};
    case LayoutAttribute::centerX: return {true, Part::center};
    case LayoutAttribute::width: return {true, Part::size};
    case LayoutAttribute::top: return {false, Part::min};
    case LayoutAttribute::bottom: return {false, Part::max};
    case LayoutAttribute::centerY: return {false, Part::center};
    case LayoutAttribute::height: return {false, Part::size};
    }
    return {};
}

/// One axis of a view being solved: what is known of its edges, centre and size.
struct AxisValues {
    std::optional<double> min, center, max, size;

    std::optional<double>& operator[](Part part) {
        switch (part) {
        case Part::min: return min;
        case Part::center: return center;
        case Part::max: return max;
        case Part::size: return size;
        }
        return min;
    }

    int knownCount() const { return int(min.has_value()) + int(center.has_value()) + int(max.has_value()) + int(size.has_value()); }

    /// Fills in every part once two are known.
    void complete() {
        // With fewer than two parts nothing can be derived; with all four there is nothing left to
        // derive.
        if (knownCount() < 2 || knownCount() == 4) {
            return;
        }
        if (!size) {
            // For example, min 10 and max 50 give size 40, and min 10 with centre 30 also gives
            // size 40.
            size = min && max ? *max - *min : min ? 2.0 * (*center - *min) : 2.0 * (*max - *center);
        }
        // A negative size, as from max below min, is clamped to zero. Min and max are then rebuilt
        // around the centre so that all four parts agree.
        size = std::max(*size, 0.0);
        if (!center) {
            center = min ? *min + *size / 2.0 : *max - *size / 2.0;
        }
        min = *center - *size / 2.0;
        max = *center + *size / 2.0;
    }
};

struct Target {
    View* view = nullptr;
    AxisValues x, y;

    AxisValues& axis(bool horizontal) { return horizontal ? x : y; }
};

class Solver {
public:
    Solver(View& container, const std::vector<View*>& views) : container_(container) {
        for (View* view : views) {
            targets_.push_back({view, {}, {}});
        }
    }

    void run(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints) {
        // The loop stops at the first pass that records nothing; the pass count bounds it in any
        // case.
        for (std::size_t pass = 0; pass <= constraints.size(); ++pass) {
            bool changed = false;
            for (const std::shared_ptr<LayoutConstraint>& constraint : constraints) {
                // apply runs before the ||, so every constraint is still tried in a pass after an
                // earlier one has changed something.
                changed = apply(*constraint) || changed;
            }
            if (!changed) {
                break;
            }
        }
        for (Target& target : targets_) {
            settle(target);
        }
    }

private:
    Target* targetFor(const View* view) {
        const auto found = std::find_if(targets_.begin(), targets_.end(), [&](const Target& t) { return t.view == view; });
        return found == targets_.end() ? nullptr : &*found;
    }

    std::optional<double> value(const LayoutAnchor& anchor) {
        const std::shared_ptr<View> view = anchor.view();
        if (!view) {
            return std::nullopt;
        }
        const Axis axis = axisOf(anchor.attribute());
        if (Target* target = targetFor(view.get())) {
            return target->axis(axis.horizontal)[axis.part];
        }
        // The container's own rect is its bounds size at origin (0, 0), the space all values live
        // in. Other views that are not targets are converted into that space.
        const gfx::Rect rect = view.get() == &container_ ? gfx::Rect({}, container_.bounds().size)
                                                         : view->convertTo(view->bounds(), &container_);
        switch (axis.part) {
        case Part::min: return axis.horizontal ? rect.minX() : rect.minY();
        case Part::center: return axis.horizontal ? rect.midX() : rect.midY();
        case Part::max: return axis.horizontal ? rect.maxX() : rect.maxY();
        case Part::size: return axis.horizontal ? rect.width() : rect.height();
        }
        return std::nullopt;
    }

    /// Records a value for an unknown part of a target; false when there is nothing to record.
    bool assign(const LayoutAnchor& anchor, double value) {
        const std::shared_ptr<View> view = anchor.view();
        Target* target = view ? targetFor(view.get()) : nullptr;
        if (!target) {
            return false;
        }
        const Axis axis = axisOf(anchor.attribute());
        AxisValues& values = target->axis(axis.horizontal);
        // A known part is never overwritten, which is why the first constraint applied wins. An
        // axis with two known parts has already been completed.
        if (values[axis.part] || values.knownCount() >= 2) {
            return false;
        }
        values[axis.part] = value;
        values.complete();
        return true;
    }

    bool apply(const LayoutConstraint& constraint) {
        const std::optional<double> first = value(constraint.firstAnchor());
        if (!constraint.secondAnchor()) {
            // A constant-only constraint sets the first side only if that side is still unknown.
            return !first && assign(constraint.firstAnchor(), constraint.constant());
        }
        const std::optional<double> second = value(*constraint.secondAnchor());
        if (!first && second) {
            // For example, multiplier 0.5, constant 10 and a second value of 200 give 110.
            return assign(constraint.firstAnchor(), constraint.multiplier() * *second + constraint.constant());
        }
        if (first && !second && constraint.multiplier() != 0.0) {
            // This solves backwards: with the same numbers, a first value of 110 gives (110 − 10)
            // / 0.5 = 200. A zero multiplier has no inverse, so that case is skipped.
            return assign(*constraint.secondAnchor(), (*first - constraint.constant()) / constraint.multiplier());
        }
        return false;
    }

    static void settleAxis(AxisValues& values, double currentCenter, double currentSize, std::optional<double> intrinsic) {
        // When no constraint reached this axis, the view keeps its centre and takes its intrinsic
        // size, or else its current one.
        if (values.knownCount() == 0) {
            values.center = currentCenter;
            values.size = intrinsic.value_or(currentSize);
        } else if (values.knownCount() == 1) {
            // With one known value, a known size keeps the current centre, and a known position
            // pairs with the intrinsic or current size.
            if (values.size) {
                values.center = currentCenter;
            } else {
                values.size = intrinsic.value_or(currentSize);
            }
        }
        values.complete();
    }

    static void settle(Target& target) {
        View& view = *target.view;
        const std::optional<gfx::Size> intrinsic = view.intrinsicContentSize();
        const gfx::Size size = view.bounds().size;
        settleAxis(target.x, view.center().x, size.width, intrinsic ? std::optional(intrinsic->width) : std::nullopt);
        settleAxis(target.y, view.center().y, size.height, intrinsic ? std::optional(intrinsic->height) : std::nullopt);
        // settleAxis leaves at least two parts on each axis, so complete() has filled the centre
        // and size read here.
        view.setCenter({*target.x.center, *target.y.center});
        view.setBounds({view.bounds().origin, {*target.x.size, *target.y.size}});
    }

    View& container_;
    std::vector<Target> targets_;
};

} // namespace

void solveLayout(View& container, const std::vector<View*>& targets,
                 const std::vector<std::shared_ptr<LayoutConstraint>>& constraints) {
    Solver solver(container, targets);
    solver.run(constraints);
}

} // namespace ui
