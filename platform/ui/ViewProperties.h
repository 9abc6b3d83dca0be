#pragma once

#include <optional>

#include "ui/AnimatableProperty.h"
#include "ui/Forward.h"

namespace ui::detail {

/// The model value of a built-in property; none for a missing background and for subclass scalars and
/// colours, which the view does not expose by name.
std::optional<AnimatableValue> modelValue(const View& view, const PropertyKey& key);
/// The animated value now, before any motion-effect offset; for a subclass scalar or colour, its override
/// if any.
std::optional<AnimatableValue> presentedValue(const View& view, const PropertyKey& key);
/// Sets a built-in property's model value (outside animation); subclass values are left alone.
void setModelValue(View& view, const PropertyKey& key, const AnimatableValue& value);
/// Stores `value` as the key's override.
void setOverride(PresentationOverrides& overrides, const PropertyKey& key, const AnimatableValue& value);

} // namespace ui::detail
