/*
 * Owns the published weather data. `requestWeatherFor` fetches on a global queue and passes the
 * result to the main queue. There, `deliver` publishes it only when its request number is newer
 * than the last one published. The completion gets the result either way.
 */
#include "stratocore/Stratocore.h"

#include "NetworkManager.h"
#include "dispatch/Queue.h"
#include "observation/Transaction.h"
#include "services/weather/WeatherService.h"
#include "stratocore/DataPersistor.h"

namespace stratocore {

std::shared_ptr<Stratocore> Stratocore::shared() {
    // Made on first call, from the history entry for the last saved city.
    static const auto instance = create(DataPersistor::getLastWeatherData(DataPersistor::loadLastLocation()));
    return instance;
}

std::shared_ptr<Stratocore> Stratocore::create(WeatherData data) {
    // The `Passkey` limits construction to `create`. Shared ownership is needed because
    // `requestWeatherFor` calls `shared_from_this`.
    return std::make_shared<Stratocore>(Passkey{}, std::move(data));
}

Stratocore::Stratocore(Passkey, WeatherData initial) : data(*this, std::move(initial)) {}

void Stratocore::requestWeatherFor(double latitude, double longitude, std::string city, InterfaceType,
                                   Completion completed) {
    const auto units = DataPersistor::storedUnits();
    // The request is numbered on the calling thread, before any fetch starts, so the numbers
    // follow the order of the calls.
    const auto request = ++requestsStarted_;
    // The task keeps the instance, the client and the completion alive until the delivery has run.
    dispatch::global().async([self = shared_from_this(), client = detail::NetworkManager::shared(), request, latitude,
                              longitude, units, city = std::move(city), completed = std::move(completed)] {
        auto service = weather::WeatherService::shared();
        auto result = client->fetchWeather({latitude, longitude}, city, units, *service);
        // Publishing and the completion both run on the main queue.
        dispatch::main().async([self, request, result = std::move(result), completed]() mutable {
            self->deliver(request, std::move(result), completed);
        });
    });
}

void Stratocore::deliver(std::uint64_t request, foundation::Result<WeatherData> result, const Completion& completed) {
    if (!result) {
        completed(std::move(result));
        return;
    }
    // The preference stored now, so a choice made while the request was in flight stands.
    WeatherData delivered(DataPersistor::storedUnits(), result->city(), result->response());
    // Suppose requests 1 and 2 are in flight and 2 finishes first: it is published and
    // `newestPublished_` becomes 2. When 1 arrives, 1 > 2 is false, so it is not published. A
    // failure never moves the counter.
    if (request > newestPublished_) {
        newestPublished_ = request;
        observation::withAnimation([&] {
            data = delivered;
            data.modify([&](WeatherData& value) { value.setUnits(delivered.units()); });
            (void)objectWillChange().send();
        });
    }
    // Every request's completion runs, published or not, with the data in the stored units.
    completed(std::move(delivered));
}

void Stratocore::updateRemoteConfigValues(int weatherUpdateWidget, int weatherUpdateApp, int widgetDisableLimit) {
    detail::NetworkManager::shared()->updateRemoteConfigValues(weatherUpdateWidget, weatherUpdateApp,
                                                               widgetDisableLimit);
}

} // namespace stratocore
