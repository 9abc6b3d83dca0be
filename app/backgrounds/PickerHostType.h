#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "backgrounds/Background.h"
#include "backgrounds/ImageWeatherType.h"

namespace vayuna {

/// Which screen's background set is meant, and for which condition: the main screen's set (shared by
/// the three pages, every condition used) or the city-search screen's (formed only as `changeCity(all)`).
class PickerHostType {
public:
    enum class Screen { mainScreen, changeCity };

    static constexpr PickerHostType mainScreen(ImageWeatherType type) { return {Screen::mainScreen, type}; }
    static constexpr PickerHostType changeCity(ImageWeatherType type) { return {Screen::changeCity, type}; }

    constexpr Screen screen() const { return screen_; }
    constexpr ImageWeatherType weatherType() const { return type_; }

    /// "Mainscreen_" or "ChangeCity_" followed by the condition's raw value ("Mainscreen_rainy"): the
    /// picture store's cache key, and with ".png" the slot's file in the documents folder.
    std::string fileName() const;
    /// The single picture an older release kept for the whole screen: "mainScreen.png" or "changeCity.png".
    std::string_view legacyPictureFileName() const;

    /// The slot as the screens show it: during the first launch of a version its brightness reads as
    /// the default (see `AppSettings`). Read afresh from the settings on every call.
    Background backgroundSettings() const;
    /// The slot as stored, for read-modify-write.
    Background storedBackgroundSettings() const;
    /// Reads the stored set, replaces this slot with `background` and stores the whole set.
    void setBackgroundSettings(const Background& background) const;
    /// Reads the stored set once, lets `change` edit this slot's stored values and stores the set once.
    /// Editors change one field this way, so the other fields (and the other slots) keep what is stored.
    void updateBackgroundSettings(const std::function<void(Background&)>& change) const;

    constexpr bool operator==(const PickerHostType&) const = default;

private:
    constexpr PickerHostType(Screen screen, ImageWeatherType type) : screen_(screen), type_(type) {}

    Screen screen_;
    ImageWeatherType type_;
};

} // namespace vayuna
