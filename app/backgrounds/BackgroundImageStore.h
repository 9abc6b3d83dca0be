#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "graphics/Image.h"

#include "backgrounds/ImageWeatherType.h"
#include "backgrounds/PickerHostType.h"

namespace vayuna {

/// The background pictures: photos the user picked, stored as PNG files in the documents folder
/// ("Mainscreen_clear.png", "ChangeCity_all.png"), and the built-in pictures that stand in for them.
/// Every picture read or written goes through one process-wide cache, beside a copy reduced for the
/// device (`resizedForDevice`) under the key + "_resized". Main thread only.
///
/// No load fails the caller: a missing or undecodable file gives none (the error is printed), and the
/// main screen then shows the built-in picture of the condition; a missing asset gives the empty picture.

/// Which picture of a cache hit a built-in lookup returns.
enum class BuiltInForm { full, thumbnail };

/// Encodes `image` as PNG and writes it atomically as the slot's file, then caches it. False when
/// nothing was written: an empty picture (no PNG form, nothing printed) or a failed write (printed;
/// the file and the cache keep what they had). Prints "Wrote new file: " and the file's URL on success.
bool saveBackgroundImage(const gfx::Image& image, PickerHostType slot);
/// The slot's picture at full size: from the cache, else moved from the screen's older single file,
/// else read from the slot's file; none when there is none or it is no picture.
std::optional<gfx::Image> loadBackgroundImage(PickerHostType slot);
/// As `loadBackgroundImage`, but a cache hit gives the reduced copy (the fallback picture when the
/// reduced entry is missing). A picture just read from its file is returned at full size.
std::optional<gfx::Image> loadResizedBackgroundImage(PickerHostType slot);
/// The slot's cache entry (its reduced one when `resized`), else the fallback picture ("bg1clear").
gfx::Image cachedBackgroundImage(PickerHostType slot, bool resized);
/// Caches `image` and its reduced copy under the slot's keys (removing the reduced entry when the copy
/// has no pixels); nothing for none.
void cacheBackgroundImage(const std::optional<gfx::Image>& image, PickerHostType slot);
/// Moves the screen's older single picture ("mainScreen.png", "changeCity.png") to the all-conditions
/// slot of that screen and caches it for `slot` too. The older file is removed only once its copy is
/// written, or when it is absent or no picture; an older file that cannot be read otherwise stays.
std::optional<gfx::Image> migrateLegacyBackgroundImage(PickerHostType slot);

/// The built-in picture of a condition: "bg3clear" (all), "bg2clear", "bg2cloudy", "bglight_rain",
/// "bgtstorm", "bg2snow".
std::string_view builtInBackgroundName(ImageWeatherType type);
/// The built-in picture named `name` through the cache; the empty picture (nothing cached) when the
/// application has no such asset.
gfx::Image builtInBackgroundImage(std::string_view name, BuiltInForm form);
/// The thumbnail form of the built-in picture of `type`.
gfx::Image defaultBackgroundImage(ImageWeatherType type);

/// Whether the main screen's set marks `slot`'s condition as having a picked photo (read afresh).
bool hasCustomBackground(PickerHostType slot);
/// The picture the three pages show now. A slot marked custom whose file is gone shows the built-in
/// picture of its condition.
std::optional<gfx::Image> mainScreenBackgroundImage();

/// The condition of the current weather (never `all`); `clear` until set.
ImageWeatherType currentImageWeatherType();
/// The built-in picture that follows the current weather; "bg1clear" until set.
const std::string& currentDefaultBackgroundName();
/// Sets the current condition from the forecast's legacy icon code.
void setCurrentImageWeatherType(std::string_view icon);
/// Draws a new default picture name from the forecast's legacy icon code (clear skies have variants).
void setDefaultBackgroundName(std::string_view icon);

/// Puts the cache and the two current values back as at start. For tests: the product never empties
/// the cache.
void resetBackgroundImageStore();

} // namespace vayuna
