// A program outside the project that uses the installed library.
#include <iostream>

#include "stratocore/Stratocore.h"
#include "stratocore/VYError.h"

int main() {
    const auto sample = stratocore::WeatherData::getSample(stratocore::WeatherData::Units::imperial);
    std::cout << sample.city() << ' ' << sample.currentTemperature() << ' ' << sample.weeklyData().size() << '\n';
    std::cout << stratocore::rawValue(stratocore::VYError::noNetwork) << '\n';
    return 0;
}
