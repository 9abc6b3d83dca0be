#pragma once

#include <memory>
#include <vector>

#include "foundation/Result.h"
#include "graphics/Color.h"
#include "ui/Control.h"
#include "ui/View.h"

#include "stratocore/WeatherData.h"

namespace stratocore {
class Stratocore;
}

namespace vayuna {

class LocationManager;
class SocialExport;

/// A screen whose text colour the background editor can change: its recolourable views, and how the
/// chosen colour reaches them.
class Colorable {
public:
    virtual ~Colorable() = default;
    virtual std::vector<std::shared_ptr<ui::View>> colorableViews() const = 0;
    virtual void applyTextColor(const gfx::Color& color) = 0;

protected:
    Colorable() = default;
};

/// A screen with the editor's shadow switch. Every screen so far ignores it.
class Shadowable : public virtual Colorable {
public:
    virtual void applyShadows(bool enabled) = 0;
};

/// A screen whose snapshot can be exported, with the views to leave out of it.
class HidableScreenshotViews {
public:
    virtual ~HidableScreenshotViews() = default;
    virtual std::vector<std::shared_ptr<ui::View>> screenshotHiddenViews() const = 0;

protected:
    HidableScreenshotViews() = default;
};

/// A screen with an export button, which keeps the export of its last press while its menu is open.
class ExportHost : public virtual HidableScreenshotViews {
public:
    /// The export button's action.
    virtual void exportButtonPressed(ui::Control& sender) = 0;
    const std::shared_ptr<SocialExport>& socialExport() const { return socialExport_; }
    void setSocialExport(std::shared_ptr<SocialExport> exported) { socialExport_ = std::move(exported); }

private:
    std::shared_ptr<SocialExport> socialExport_;
};

/// The main weather page, as the screens that ask it for weather see it: its location component, its
/// weather source and its handling of a request's result.
class WeatherRequestor {
public:
    virtual ~WeatherRequestor() = default;

    virtual const std::shared_ptr<LocationManager>& locationManager() = 0;
    virtual std::shared_ptr<stratocore::Stratocore> manager() const = 0;
    virtual void handleWeatherResult(foundation::Result<stratocore::WeatherData> result) = 0;

protected:
    WeatherRequestor() = default;
};

/// The main weather page as host of the one-time promotion.
class AdHosting {
public:
    virtual ~AdHosting() = default;

protected:
    AdHosting() = default;
};

} // namespace vayuna
