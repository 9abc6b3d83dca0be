#include "services/weather/UVIndex.h"

#include <cmath>

namespace weather {

UVIndex UVIndex::fromValue(double value) {
    if (!std::isfinite(value) || value < 0) {
        value = 0;
    }
    // Far beyond any index on Earth; keeps the cast to int defined for absurd input.
    const int index = static_cast<int>(std::lround(std::fmin(value, 1000.0)));
    auto category = ExposureCategory::extreme;
    if (index <= 2) {
        category = ExposureCategory::low;
    } else if (index <= 5) {
        category = ExposureCategory::moderate;
    } else if (index <= 7) {
        category = ExposureCategory::high;
    } else if (index <= 10) {
        category = ExposureCategory::veryHigh;
    }
    return {index, category};
}

} // namespace weather
