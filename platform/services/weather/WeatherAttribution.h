#pragma once

#include <string>

namespace weather {

/// Who provides the weather data, and what the product must show to credit them.
struct WeatherAttribution {
    /// The provider's name: "Open-Meteo".
    std::string serviceName;
    /// The provider's licence page, an https URL to open in a browser when the user asks.
    std::string legalPageURL;
    /// The provider's combined mark for light backgrounds, as an "asset:" key into the product's own image
    /// catalogue ("asset:attribution/open-meteo-light"); never a remote address.
    std::string combinedMarkLightURL;
    /// The same for dark backgrounds ("asset:attribution/open-meteo-dark").
    std::string combinedMarkDarkURL;
    /// The licence sentence to show where the legal page cannot be.
    std::string legalAttributionText;

    friend bool operator==(const WeatherAttribution&, const WeatherAttribution&) = default;
};

} // namespace weather
