/*
 * Reads and writes a view's animatable properties by `PropertyKey`, in four ways: the model value,
 * the presented value, setting the model value and storing a presentation override. Each switch
 * covers every `AnimatableProperty`. Built-in properties go through the view's accessors. Named
 * scalars and colours exist only in the `scalars` and `colors` maps of `PresentationOverrides`,
 * keyed by `key.name`. Values travel as an `AnimatableValue` variant, and the setters read the
 * variant alternative that matches the property.
 */
#include "ui/ViewProperties.h"

#include "ui/View.h"

namespace ui::detail {
namespace {

// Converts the stored double or colour into an `AnimatableValue`; a name never overridden gives
// none. It is a template so that both override maps share it.
template <typename Map>
std::optional<AnimatableValue> namedOverride(const Map& overrides, const std::string& name) {
    if (const auto found = overrides.find(name); found != overrides.end()) {
        return found->second;
    }
    return std::nullopt;
}

} // namespace

std::optional<AnimatableValue> modelValue(const View& view, const PropertyKey& key) {
    switch (key.property) {
    case AnimatableProperty::center:
        return view.center();
    case AnimatableProperty::bounds:
        return view.bounds();
    case AnimatableProperty::transform:
        return view.transform();
    case AnimatableProperty::alpha:
        return view.alpha();
    case AnimatableProperty::backgroundColor:
        // A view with no background colour yields none rather than a default colour.
        if (const auto color = view.backgroundColor()) {
            return *color;
        }
        return std::nullopt;
    case AnimatableProperty::cornerRadius:
        return view.cornerRadius();
    case AnimatableProperty::shadowOpacity:
        return view.shadowOpacity();
    // The model has no named values, so these fall through to none.
    case AnimatableProperty::scalar:
    case AnimatableProperty::color:
        break;
    }
    return std::nullopt;
}

std::optional<AnimatableValue> presentedValue(const View& view, const PropertyKey& key) {
    switch (key.property) {
    case AnimatableProperty::center:
        // The centre's override wins when it is set; otherwise the model centre is used. The other
        // built-ins defer to the view's presentation accessors.
        return view.presentationOverrides().center.value_or(view.center());
    case AnimatableProperty::bounds:
        return view.presentationBounds();
    case AnimatableProperty::transform:
        return view.presentationTransform();
    case AnimatableProperty::alpha:
        return view.presentationAlpha();
    case AnimatableProperty::backgroundColor:
        if (const auto color = view.presentationBackgroundColor()) {
            return *color;
        }
        return std::nullopt;
    case AnimatableProperty::cornerRadius:
        return view.presentationCornerRadius();
    case AnimatableProperty::shadowOpacity:
        return view.presentationShadowOpacity();
    case AnimatableProperty::scalar:
        // Looked up by `key.name`: a scalar never set through `setOverride` gives none.
        return namedOverride(view.presentationOverrides().scalars, key.name);
    case AnimatableProperty::color:
        return namedOverride(view.presentationOverrides().colors, key.name);
    }
    return std::nullopt;
}

void setModelValue(View& view, const PropertyKey& key, const AnimatableValue& value) {
    switch (key.property) {
    case AnimatableProperty::center:
        // `std::get` throws `std::bad_variant_access` when `value` holds another alternative, for
        // example a double passed for the centre.
        view.setCenter(std::get<gfx::Point>(value));
        break;
    case AnimatableProperty::bounds:
        view.setBounds(std::get<gfx::Rect>(value));
        break;
    case AnimatableProperty::transform:
        view.setTransform(std::get<gfx::AffineTransform>(value));
        break;
    case AnimatableProperty::alpha:
        view.setAlpha(std::get<double>(value));
        break;
    case AnimatableProperty::backgroundColor:
        // The variant always holds a colour here, so this path can set a background but never
        // clear one.
        view.setBackgroundColor(std::get<gfx::Color>(value));
        break;
    case AnimatableProperty::cornerRadius:
        view.setCornerRadius(std::get<double>(value));
        break;
    case AnimatableProperty::shadowOpacity:
        view.setShadowOpacity(std::get<double>(value));
        break;
    case AnimatableProperty::scalar:
    case AnimatableProperty::color:
        break;
    }
}

void setOverride(PresentationOverrides& overrides, const PropertyKey& key, const AnimatableValue& value) {
    switch (key.property) {
    case AnimatableProperty::center:
        // Once set, `presentedValue` for the centre returns this instead of the model centre.
        overrides.center = std::get<gfx::Point>(value);
        break;
    case AnimatableProperty::bounds:
        overrides.bounds = std::get<gfx::Rect>(value);
        break;
    case AnimatableProperty::transform:
        overrides.transform = std::get<gfx::AffineTransform>(value);
        break;
    case AnimatableProperty::alpha:
        overrides.alpha = std::get<double>(value);
        break;
    case AnimatableProperty::backgroundColor:
        overrides.backgroundColor = std::get<gfx::Color>(value);
        break;
    case AnimatableProperty::cornerRadius:
        overrides.cornerRadius = std::get<double>(value);
        break;
    case AnimatableProperty::shadowOpacity:
        overrides.shadowOpacity = std::get<double>(value);
        break;
    case AnimatableProperty::scalar:
        // `operator[]` inserts the name or replaces its value, so a repeated key overwrites the
        // earlier override.
        overrides.scalars[key.name] = std::get<double>(value);
        break;
    case AnimatableProperty::color:
        overrides.colors[key.name] = std::get<gfx::Color>(value);
        break;
    }
}

} // namespace ui::detail
