#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "foundation/Result.h"
#include "graphics/Color.h"
#include "observation/ObservableObject.h"
#include "observation/Published.h"
#include "stratocore/Forward.h"
#include "stratocore/InterfaceType.h"
#include "stratocore/WeatherData.h"

namespace stratocore {

/// The shared weather source: publishes the weather the views show (`data`) and their text colour
/// (`textColor`), and fetches new weather on request.
///
/// A reference type: `shared()` hands out the one process-wide instance as a `std::shared_ptr`, which
/// lives to the end of the process. Its members are for the main thread; the fetch itself runs on the
/// global pool. Owns nothing of the application; it reports through completions and its published values.
///
/// Two platform calls come with it. The forecast server is the process's weather service,
/// `weather::WeatherService::shared()` ("services/weather/WeatherService.h"): Open-Meteo's API unless the
/// program installs another first, for instance at another base URL with
/// `weather::WeatherService::setShared(weather::OpenMeteoWeatherService::create(settings))`
/// ("services/weather/OpenMeteoWeatherService.h"). Completions run on the main queue, so the program runs
/// the main run loop, `dispatch::RunLoop::main().run()` ("dispatch/RunLoop.h"), on its main thread, and
/// `stop()` ends it. State is kept under the storage root (`$XDG_DATA_HOME/vayuna`, else
/// `~/.local/share/vayuna`).
///
///     weather::OpenMeteoWeatherService::Settings settings;
///     settings.baseURL = "http://127.0.0.1:8080";
///     weather::WeatherService::setShared(weather::OpenMeteoWeatherService::create(settings));
///     stratocore::Stratocore::shared()->requestWeatherFor(48.85, 2.35, "Paris", stratocore::InterfaceType::app,
///         [](foundation::Result<stratocore::WeatherData> result) {
///             if (!result) showAlert("Cannot retrieve data", result.error()->localizedDescription());
///             dispatch::RunLoop::main().stop();
///         });
///     dispatch::RunLoop::main().run();
class Stratocore final : public observation::ObservableObject, public std::enable_shared_from_this<Stratocore> {
public:
    /// Receives the new weather, or the weather service's own error object, on the main queue.
    using Completion = std::function<void(foundation::Result<WeatherData>)>;

    /// The process-wide instance, made on first use from the stored history: the newest entry for the
    /// saved city, else the newest entry, else the placeholder "N/A". Main thread.
    [[nodiscard]] static std::shared_ptr<Stratocore> shared();

    /// A separate instance starting from `data` with a white text colour. The product uses `shared()`
    /// only; other instances serve hosts and tests.
    [[nodiscard]] static std::shared_ptr<Stratocore> create(WeatherData data);

    /// Fetches the weather at a coordinate and returns at once. The units are the stored preference at
    /// this call. The completion runs exactly once, on the main queue, never before this returns: on
    /// success after `data` was published inside a default animation, with that value; on failure with
    /// the service's error, `data` untouched. When requests overlap, an answer is published only if no
    /// request started after it has been published already; every completion still gets its own result,
    /// whose units are the preference stored at delivery. `interface` does not change the behaviour.
    void requestWeatherFor(double latitude, double longitude, std::string city, InterfaceType interface,
                           Completion completed);

    /// Records three values in the service client (initially 1200, 600 and 1814400); nothing reads them.
    void updateRemoteConfigValues(int weatherUpdateWidget, int weatherUpdateApp, int widgetDisableLimit);

private:
    struct Passkey {
        explicit Passkey() = default;
    };

public:
    Stratocore(Passkey, WeatherData initial);

    /// The weather the views show. Applications write only its units: `data.modify([](auto& d) { d.setUnits(...); })`.
    observation::Published<WeatherData> data;
    /// The text colour of every forecast view; white until the application sets another.
    observation::Published<gfx::Color> textColor{*this, gfx::Color::white()};

private:
    void deliver(std::uint64_t request, foundation::Result<WeatherData> result, const Completion& completed);

    // Main thread only: numbers of the requests started, and of the newest one published.
    std::uint64_t requestsStarted_ = 0;
    std::uint64_t newestPublished_ = 0;
};

} // namespace stratocore
