#pragma once

#include <memory>

#include "foundation/Result.h"
#include "stratocore/WeatherData.h"

namespace stratocore {
class Stratocore;
}
namespace ui {
class AlertController;
}

namespace vayuna {

/// What the location component needs of the main weather page, which it serves.
class LocationManagerDelegate {
public:
    virtual ~LocationManagerDelegate() = default;
    /// The shared weather source the located place's weather is asked of.
    virtual std::shared_ptr<stratocore::Stratocore> manager() const = 0;
    /// The page's handling of a weather answer: the alert on failure, the after-update work on success.
    virtual void handleWeatherResult(foundation::Result<stratocore::WeatherData> result) = 0;
    /// Presents `alert`, animated.
    virtual void presentAlert(const std::shared_ptr<ui::AlertController>& alert) = 0;
};

} // namespace vayuna
