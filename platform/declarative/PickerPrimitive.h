/*
 * Declares a segmented picker primitive that keeps a label, an integer selection binding and a
 * list of options, and makes, updates and measures its control from them, with `titles` and
 * `selectedIndex` deriving what the control shows.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "declarative/Binding.h"
#include "declarative/Picker.h"
#include "declarative/Primitive.h"

namespace declarative::detail {

/// A segmented picker, drawn by a `ui::SegmentedControl`.
class PickerPrimitive final : public Primitive {
public:
    // Takes each argument by value and moves it into its member, so temporaries cost no extra
    // copy.
    PickerPrimitive(std::string label, Binding<int> selection, std::vector<PickerOption> options)
        : label_(std::move(label)), selection_(std::move(selection)), options_(std::move(options)) {}

    std::shared_ptr<ui::View> makeView(const Context& context) const override;
    void updateView(ui::View& view, const Context& context) const override;
    gfx::Size sizeThatFits(ProposedSize proposal, const LayoutContext& context) const override;

private:
    std::vector<std::string> titles() const;
    int selectedIndex() const;

    std::string label_;
    Binding<int> selection_;
    std::vector<PickerOption> options_;
};

} // namespace declarative::detail
