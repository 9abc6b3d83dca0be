#pragma once

#include <string>
#include <vector>

#include "declarative/AnyView.h"
#include "declarative/Binding.h"

namespace declarative {

/// One choice of a picker: the title shown and the tag written into the selection.
struct PickerOption {
    std::string title;
    int tag = 0;
};

/// A choice among `options`, bound to `selection`. Drawn as a segmented control (the only style the
/// product uses; `PickerStyle::automatic` draws the same): one equal segment per option, the one whose
/// tag equals the selection raised (none when no tag matches). Tapping another segment writes its tag;
/// tapping the selected one writes nothing. Wide as offered (its ideal width with `fixedSize`), 32 points
/// high. The label is not shown. Follows the colour scheme, not the foreground colour.
AnyView Picker(std::string label, Binding<int> selection, std::vector<PickerOption> options);

} // namespace declarative
