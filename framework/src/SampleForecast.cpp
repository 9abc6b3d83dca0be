/*
 * Decodes the built-in sample forecast, reading its dates as seconds since 1970, and wraps it as
 * sample `WeatherData`.
 */
#include "SampleForecast.h"

#include "foundation/Console.h"
#include "foundation/JSONDecoder.h"
#include "stratocore/WeatherData.h"

namespace stratocore::detail {

WeatherResponse loadSampleResponse() {
    // The text is decoded anew on each call; no result is cached.
    auto response = foundation::JSONDecoder{foundation::DateStrategy::secondsSince1970}.decode<WeatherResponse>(
        sampleForecastJSON);
    if (!response) {
        foundation::fatalError("Stratocore: the built-in sample forecast DarkSkySample1.json does not decode: " +
                               response.error()->localizedDescription());
    }
    return std::move(*response);
}

} // namespace stratocore::detail

namespace stratocore {

WeatherData WeatherData::getSample(Units units) {
    // The city name is fixed; only the units come from the caller.
    return WeatherData(units, "Los Angeles", detail::loadSampleResponse());
}

} // namespace stratocore
