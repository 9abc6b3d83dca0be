/*
 * Shows a picker's options as a segmented control. makeView creates a PickerView whose
 * value-changed action calls onSelect, and updateView replaces onSelect on each evaluation with a
 * closure holding the current binding and options. updateView also rebuilds the segments only when
 * their titles differ, selects the segment whose tag matches, and colours the control for the
 * scheme. sizeThatFits measures with one shared static control.
 */
#include "declarative/PickerPrimitive.h"

#include <functional>

#include "ui/ControlEvents.h"
#include "ui/SegmentedControl.h"

namespace declarative::detail {
namespace {

// The segmented control with the closure of the latest evaluation, so a tap writes through the binding
// the screen holds now.
class PickerView final : public ui::SegmentedControl {
public:
    static std::shared_ptr<PickerView> create() {
        std::shared_ptr<PickerView> view(new PickerView());
        std::weak_ptr<PickerView> weak = view;
        view->addAction(ui::ControlEvent::valueChanged, [weak](ui::Control&) {
            // The action captures the view weakly, so it does not keep the control alive. onSelect
            // is copied before the call, so the closure survives even if it is reassigned during
            // the call.
            if (const auto self = weak.lock(); self && self->onSelect) {
                const auto select = self->onSelect;
                select(self->selectedSegmentIndex());
            }
        });
        return view;
    }

    std::function<void(int index)> onSelect;

private:
    PickerView() = default;
};

// A null selectedTint leaves the control's own selected colour.
struct SchemeLook {
    gfx::Color title;
    std::optional<gfx::Color> selectedTint;
    gfx::Color well;
};

// The light look is the control's own; the dark one raises a grey segment on a deeper well, with white
// titles. The control paints a faint well of its own, so the view's background only deepens it.
SchemeLook look(ColorScheme scheme) {
    if (scheme == ColorScheme::dark) {
        return {gfx::Color::white(), gfx::Color::rgb(99.0 / 255, 99.0 / 255, 102.0 / 255),
                gfx::Color::rgb(118.0 / 255, 118.0 / 255, 128.0 / 255, 0.12)};
    }
    return {gfx::Color::black(), std::nullopt, gfx::Color::clear()};
}

// A single control, created on first use, is shared by every measurement.
ui::SegmentedControl& measuringControl() {
    static const auto control = ui::SegmentedControl::create();
    return *control;
}

} // namespace

std::vector<std::string> PickerPrimitive::titles() const {
    std::vector<std::string> titles;
    for (const auto& option : options_) {
        titles.push_back(option.title);
    }
    return titles;
}

int PickerPrimitive::selectedIndex() const {
    const int selected = selection_.get();
    // The first option with a matching tag wins when tags repeat. With no match the result is
    // noSegment.
    for (std::size_t index = 0; index < options_.size(); ++index) {
        if (options_[index].tag == selected) {
            return static_cast<int>(index);
        }
    }
    return ui::SegmentedControl::noSegment;
}

std::shared_ptr<ui::View> PickerPrimitive::makeView(const Context& /*context*/) const {
    return PickerView::create();
}

void PickerPrimitive::updateView(ui::View& view, const Context& context) const {
    auto& picker = static_cast<PickerView&>(view);
    const auto wanted = titles();
    // Comparing the titles avoids tearing down and rebuilding segments that have not changed.
    bool same = picker.numberOfSegments() == static_cast<int>(wanted.size());
    for (int index = 0; same && index < picker.numberOfSegments(); ++index) {
        same = picker.titleForSegment(index) == wanted[static_cast<std::size_t>(index)];
    }
    if (!same) {
        picker.removeAllSegments();
        for (const auto& title : wanted) {
            picker.insertSegment(title, picker.numberOfSegments());
        }
    }
    picker.setSelectedSegmentIndex(selectedIndex());
    const SchemeLook colours = look(context.environment().colorScheme);
    picker.setTitleColor(colours.title);
    picker.setSelectedSegmentTintColor(colours.selectedTint);
    picker.setBackgroundColor(colours.well);
    picker.setCornerRadius(8.0);
    // The closure copies the binding and options. An index outside the options, such as noSegment,
    // is ignored, and a tap on the tag already selected writes nothing.
    picker.onSelect = [selection = selection_, options = options_](int index) {
        if (index < 0 || index >= static_cast<int>(options.size())) {
            return;
        }
        const int tag = options[static_cast<std::size_t>(index)].tag;
        if (tag != selection.get()) {
            selection.set(tag);
        }
    };
}

gfx::Size PickerPrimitive::sizeThatFits(ProposedSize proposal, const LayoutContext& /*context*/) const {
    auto& measuring = measuringControl();
    // The shared control is cleared and refilled on each call, since the previous call left other
    // titles in it.
    measuring.removeAllSegments();
    for (const auto& title : titles()) {
        measuring.insertSegment(title, measuring.numberOfSegments());
    }
    // Without an intrinsic size the ideal width is 0. The height is always the default height, and
    // the width is the proposed one when given.
    const gfx::Size ideal = measuring.intrinsicContentSize().value_or(gfx::Size{0, ui::SegmentedControl::defaultHeight});
    return {proposal.width.value_or(ideal.width), ui::SegmentedControl::defaultHeight};
}

} // namespace declarative::detail

namespace declarative {

AnyView Picker(std::string label, Binding<int> selection, std::vector<PickerOption> options) {
    return detail::PickerPrimitive(std::move(label), std::move(selection), std::move(options));
}

} // namespace declarative
