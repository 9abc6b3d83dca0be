#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "declarative/Declarative.h"

// The small views the forecast views share. Plain values whose only state is what they are built with;
// each body is evaluated afresh whenever the view is rebuilt, and none reads the weather data. Image
// names are keys into the symbol and asset catalogues, never paths; texts are drawn verbatim.
namespace vayuna {

/// The width divided by the height of the asset picture `name`; 1.0 when no asset has that name.
double assetAspectRatio(std::string_view name);

/// True on the smallest phones (and zoomed displays), where the forecast rows tighten.
bool smallestPhone();

/// The large condition icon of the current-conditions panel: at most 130 points wide.
struct CurrentWeatherIcon {
    /// A symbol or an asset name.
    std::string icon;

    declarative::AnyView body() const;
};

/// A weather icon: the symbol named `icon` when there is one (even if an asset has the same name), else
/// the asset picture of that name at its own proportions, else the empty picture.
struct WeatherIcon {
    std::string icon;

    declarative::AnyView body() const;
};

/// An asset picture made to fit the space offered at `aspectRatio` (width / height).
struct ResizableImage {
    std::string name;
    double aspectRatio = 1.0;

    declarative::AnyView body() const;
};

/// An asset picture within a square of `imageWidth` points, and a text beside it.
struct Label {
    std::string image;
    double imageWidth = 0;
    std::string text;

    declarative::AnyView body() const;
};

/// A text that takes the whole width offered and sits in its middle (even when empty). Callers set the
/// alignment of its lines.
struct CenteredText {
    std::string text;

    declarative::AnyView body() const;
};

/// A spacer that grows from zero, except on the smallest phones (`DisplayType::iphoneSEorZoomed`), where it
/// takes no room at all. The device class is read at each evaluation.
struct ConditionalSpacer {
    declarative::AnyView body() const;
};

} // namespace vayuna
