// A complete program that uses the installed Stratocore: it points the library at a forecast server, asks
// for the weather of one place, runs the main run loop until the completion has run, and quits.
//
//     consumer [BASE-URL]    the Open-Meteo API by default; plain http only to a loopback address
//
// Prints "<city> <temperature>°" and exits 0, or prints "Cannot retrieve data: <reason>" and exits 1.
#include <iostream>

#include "dispatch/RunLoop.h"
#include "services/weather/OpenMeteoWeatherService.h"
#include "stratocore/Stratocore.h"

int main(int argc, char** argv) {
    // The server: installed as the process's weather service before anything asks for weather.
    weather::OpenMeteoWeatherService::Settings settings;
    if (argc > 1) {
        settings.baseURL = argv[1];
    }
    weather::WeatherService::setShared(weather::OpenMeteoWeatherService::create(settings));

    // The request returns at once; its completion runs later, on the main run loop.
    auto& mainLoop = dispatch::RunLoop::main();
    int status = 1;
    stratocore::Stratocore::shared()->requestWeatherFor(
        48.8566, 2.3522, "Paris", stratocore::InterfaceType::app,
        [&](foundation::Result<stratocore::WeatherData> result) {
            if (result) {
                std::cout << result->city() << ' ' << result->currentTemperature() << "°\n";
                status = 0;
            } else {
                std::cout << "Cannot retrieve data: " << result.error()->localizedDescription() << '\n';
            }
            mainLoop.stop();
        });

    // The main run loop runs on the thread that first asked for it, here the program's main thread,
    // until the completion stops it.
    mainLoop.run();
    return status;
}
