/*
 * Checks how the shell's weather setup picks the shared weather service from the device options.
 * An endpoint gives an Open-Meteo client aimed at that address, the sample source gives an offline
 * sample service, and no weather options leaves the already shared service in place. Each test
 * configures the shared device state, runs the install and reads back the shared service.
 */
#include <memory>

#include <gtest/gtest.h>

#include "device/DeviceOptions.h"
#include "device/DeviceState.h"
#include "services/weather/OpenMeteoWeatherService.h"
#include "services/weather/WeatherService.h"
#include "shell/SampleWeatherService.h"
#include "shell/WeatherServiceSetup.h"

namespace {

// Runs the setup on a device started with `options`; puts the device and the service back afterwards.
class WeatherServiceSetup : public ::testing::Test {
protected:
    // The device state and the shared service are both process-wide, so each is put back here;
    // otherwise a later test would inherit this test's options or service.
    ~WeatherServiceSetup() override {
        device::DeviceState::shared().configure(device::DeviceOptions{});
        weather::WeatherService::setShared(nullptr);
    }

    // Configuration comes first because the install reads its options from the shared device
    // state. The returned pointer is whatever the install left shared, which may be null.
    std::shared_ptr<weather::WeatherService> installFrom(const device::DeviceOptions& options) {
        device::DeviceState::shared().configure(options);
        vayuna::installWeatherService(device::DeviceState::shared());
        return weather::WeatherService::shared();
    }
};

TEST_F(WeatherServiceSetup, AnEndpointPointsTheOpenMeteoClientAtIt) {
    device::DeviceOptions options;
    options.weatherEndpoint = "http://127.0.0.1:8080/mirror";
    // The cast gives null for a service of any other type, and the assertion below stops the test
    // before that null is dereferenced.
    const auto service = std::dynamic_pointer_cast<weather::OpenMeteoWeatherService>(installFrom(options));
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->settings().baseURL, "http://127.0.0.1:8080/mirror");
}

TEST_F(WeatherServiceSetup, WithoutWeatherOptionsTheInstalledServiceStays) {
    const auto installed = weather::OpenMeteoWeatherService::create();
    // Sharing a known object beforehand lets the test check that the install keeps this very
    // instance rather than replacing it.
    weather::WeatherService::setShared(installed);
    EXPECT_EQ(installFrom(device::DeviceOptions{}), installed);
}

TEST_F(WeatherServiceSetup, TheSampleAnswersEveryQueryOffline) {
    device::DeviceOptions sample;
    sample.weatherSource = device::WeatherSource::sample;
    const auto service = installFrom(sample);
    ASSERT_NE(std::dynamic_pointer_cast<vayuna::SampleWeatherService>(service), nullptr);
    // The sample service is queried directly without any network, and its answer must hold a value
    // before its symbol is read.
    const auto now = service->current({52.52, 13.41});
    ASSERT_TRUE(now);
    EXPECT_EQ(now->symbolName, "sun.max");
}

} // namespace
