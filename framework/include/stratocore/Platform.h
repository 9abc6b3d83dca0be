#pragma once

// The two platform services a program that uses Stratocore sets up and runs, and nothing else of the
// platform: the weather service the library asks for forecasts, and the main run loop on which every
// completion and published change arrives.
//
//     weather::OpenMeteoWeatherService::Settings settings;
//     settings.baseURL = "http://127.0.0.1:8080";          // Open-Meteo's API when left as it is
//     weather::WeatherService::setShared(weather::OpenMeteoWeatherService::create(settings));
//     ... stratocore::Stratocore::shared()->requestWeatherFor(...) ...
//     dispatch::RunLoop::main().run();                      // until a completion calls stop()

#include "dispatch/RunLoop.h"
#include "services/weather/OpenMeteoWeatherService.h"
#include "services/weather/WeatherService.h"
