/*
 * Defines the bodies of the shared small views and two helpers. assetAspectRatio reads a picture's
 * pixel size from the asset catalogue, so WeatherIcon and Label can draw assets at their own
 * proportions. smallestPhone and ConditionalSpacer each test the display type for the smallest
 * phones. WeatherIcon looks in the symbol catalogue first and falls back to the asset only when no
 * symbol has the name.
 */
#include "views/SharedViews.h"

#include "graphics/ImageAssetCatalogue.h"
#include "graphics/SymbolCatalogue.h"

#include "shell/Display.h"

namespace vayuna {

using namespace declarative;

double assetAspectRatio(std::string_view name) {
    // The registry knows each picture's size, so nothing is decoded to learn its proportions.
    const auto asset = gfx::ImageAssetCatalogue::asset(name);
    // A missing asset, or a side of zero or less, gives a square ratio instead of a division by
    // zero; an asset of 300 by 150 pixels gives 2.0.
    if (!asset || asset->pixelWidth <= 0 || asset->pixelHeight <= 0) {
        return 1.0;
    }
    return static_cast<double>(asset->pixelWidth) / asset->pixelHeight;
}

AnyView CurrentWeatherIcon::body() const {
    return AnyView(WeatherIcon{icon})
        .frame(FlexibleFrame{.maxWidth = 130})
        .padding(Edges::top | Edges::leading | Edges::trailing);
}

AnyView WeatherIcon::body() const {
    if (gfx::SymbolCatalogue::shared().contains(icon)) {
        return Group({Image::system(icon).resizable().aspectRatio(std::nullopt, ContentMode::fit)});
    }
    return Group({ResizableImage{icon, assetAspectRatio(icon)}});
}

AnyView ResizableImage::body() const {
    return Image::asset(name).resizable().aspectRatio(aspectRatio, ContentMode::fit);
}

AnyView Label::body() const {
    return HStack(VerticalAlignment::center, std::nullopt,
                  {
                      AnyView(ResizableImage{image, assetAspectRatio(image)})
                          .frame(FlexibleFrame{.maxWidth = imageWidth, .maxHeight = imageWidth}),
                      Text(text),
                  });
}

AnyView CenteredText::body() const {
    return Text(text).frame(FlexibleFrame{.maxWidth = declarative::infinity});
}

AnyView ConditionalSpacer::body() const {
    if (Display::type() == DisplayType::iphoneSEorZoomed) {
        return Group({});
    }
    return Group({Spacer(0)});
}

bool smallestPhone() {
    return Display::type() == DisplayType::iphoneSEorZoomed;
}

} // namespace vayuna
