/*
 * Keeps every background picture in one process-wide cache, keyed by a slot's file name or a
 * built-in asset name, each beside a `_resized` entry reduced for the device. Loading a slot tries
 * the cache, then moves the screen's legacy single picture to its all-conditions slot, then reads
 * the slot's PNG. Saving writes the file atomically and only then re-caches. The same shared state
 * holds the current weather condition and the weather-drawn default picture name. Both are set
 * from forecast icon codes and read by `mainScreenBackgroundImage` to pick between a user photo, a
 * condition's built-in picture and that default.
 */
#include "backgrounds/BackgroundImageStore.h"

#include <filesystem>
#include <map>
#include <random>

#include "foundation/AtomicFile.h"
#include "foundation/Console.h"
#include "foundation/FileLocations.h"
#include "foundation/PercentEncoding.h"
#include "graphics/ImageAssetCatalogue.h"
#include "ui/Device.h"

#include "shell/AppSettings.h"
#include "shell/ImageExtensions.h"

namespace vayuna {

namespace {

// Larger files are not photos this application wrote.
constexpr std::size_t maximumPictureBytes = 256u * 1024u * 1024u;
constexpr std::string_view resizedSuffix = "_resized";
constexpr std::string_view fallbackName = "bg1clear";

struct StoreState {
    // Ordered by a transparent comparator, so `find` takes a `string_view` without building a
    // string.
    std::map<std::string, gfx::Image, std::less<>> cache;
    ImageWeatherType currentType = ImageWeatherType::clear;
    std::string defaultName{fallbackName};
};

// Built on first use; `resetBackgroundImageStore` replaces it whole.
StoreState& state() {
    static StoreState shared;
    return shared;
}

std::string resizedKey(std::string_view key) {
    return std::string(key) + std::string(resizedSuffix);
}

const gfx::Image* cached(std::string_view key) {
    const auto& cache = state().cache;
    const auto found = cache.find(key);
    return found == cache.end() ? nullptr : &found->second;
}

void cacheUnder(std::string_view key, const gfx::Image& image) {
    auto& cache = state().cache;
    cache.insert_or_assign(std::string(key), image);
    if (const auto reduced = resizedForDevice(image)) {
        cache.insert_or_assign(resizedKey(key), *reduced);
    } else {
        // Without this, a reduced copy of an earlier picture under the same key would outlive the
        // new full one.
        cache.erase(resizedKey(key));
    }
}

std::filesystem::path slotFile(PickerHostType slot) {
    return foundation::FileLocations::documentsDirectory() / (slot.fileName() + ".png");
}

std::filesystem::path legacyFile(PickerHostType slot) {
    return foundation::FileLocations::documentsDirectory() / std::string(slot.legacyPictureFileName());
}

std::string fileURL(const std::filesystem::path& path) {
    std::string url = "file://";
    for (const auto& part : path.relative_path()) {
        url += "/" + foundation::percentEncoded(part.string());
    }
    return url;
}

PickerHostType allConditionsSlot(PickerHostType slot) {
    return slot.screen() == PickerHostType::Screen::mainScreen
               ? PickerHostType::mainScreen(ImageWeatherType::all)
               : PickerHostType::changeCity(ImageWeatherType::all);
}

// A decoder result with no pixels counts as no picture, like a failed decode.
std::optional<gfx::Image> decodePicture(const foundation::Data& bytes) {
    auto decoded = gfx::Image::decode(bytes);
    if (!decoded || decoded->isEmpty()) {
        return std::nullopt;
    }
    return *decoded;
}

std::optional<gfx::Image> load(PickerHostType slot, bool resized) {
    // The hit test uses the full-size key only; for `resized` the reduced entry may still be
    // missing, and `cachedBackgroundImage` then gives "bg1clear".
    if (cached(slot.fileName()) != nullptr) {
        return cachedBackgroundImage(slot, resized);
    }
    // A legacy picture wins over the slot's own file. Every uncached load tries it first and
    // prints the read error when there is no legacy file.
    if (auto moved = migrateLegacyBackgroundImage(slot)) {
        return resized ? resizedForDevice(*moved).value_or(*moved) : *moved;
    }
    const auto bytes = foundation::readFile(slotFile(slot), maximumPictureBytes);
    if (!bytes) {
        foundation::print(bytes.error()->localizedDescription());
        return std::nullopt;
    }
    auto picture = decodePicture(*bytes);
    // Nothing is cached for an undecodable file, so the next load reads it again.
    cacheBackgroundImage(picture, slot);
    return picture;
}

int draw(int upTo) {
    // Seeded once per process; the distribution is inclusive, so `draw(3)` yields 1, 2 or 3.
    static std::mt19937 generator{std::random_device{}()};
    return std::uniform_int_distribution<int>(1, upTo)(generator);
}

bool onPhone() {
    return ui::Device::current().userInterfaceIdiom() == ui::UserInterfaceIdiom::phone;
}

bool isOneOf(std::string_view icon, std::initializer_list<std::string_view> codes) {
    return std::find(codes.begin(), codes.end(), icon) != codes.end();
}

} // namespace

bool saveBackgroundImage(const gfx::Image& image, PickerHostType slot) {
    const auto png = image.pngData();
    if (!png) {
        return false;
    }
    const auto file = slotFile(slot);
    if (const auto written = foundation::writeFileAtomically(file, *png); !written) {
        foundation::print(written.error()->localizedDescription());
        return false;
    }
    // Cached only after the write succeeded, so a failed save leaves the cache matching the file.
    cacheBackgroundImage(image, slot);
    foundation::print("Wrote new file: " + fileURL(file));
    return true;
}

std::optional<gfx::Image> loadBackgroundImage(PickerHostType slot) {
    return load(slot, false);
}

std::optional<gfx::Image> loadResizedBackgroundImage(PickerHostType slot) {
    return load(slot, true);
}

gfx::Image cachedBackgroundImage(PickerHostType slot, bool resized) {
    const std::string key = resized ? resizedKey(slot.fileName()) : slot.fileName();
    if (const gfx::Image* image = cached(key)) {
        return *image;
    }
    return builtInBackgroundImage(fallbackName, BuiltInForm::full);
}

void cacheBackgroundImage(const std::optional<gfx::Image>& image, PickerHostType slot) {
    if (image) {
        cacheUnder(slot.fileName(), *image);
    }
}

std::optional<gfx::Image> migrateLegacyBackgroundImage(PickerHostType slot) {
    const auto older = legacyFile(slot);
    const auto bytes = foundation::readFile(older, maximumPictureBytes);
    if (!bytes) {
        // Absent: nothing to move. Unreadable for another reason: kept rather than lose the photo.
        foundation::print(bytes.error()->localizedDescription());
        return std::nullopt;
    }
    const auto picture = decodePicture(*bytes);
    // Saved under the all-conditions slot of the same screen, which also caches it there. For
    // `mainScreen(clear)`, the picture ends up cached under both the all and the clear slot.
    const bool moved = picture && saveBackgroundImage(*picture, allConditionsSlot(slot));
    if (picture) {
        cacheBackgroundImage(picture, slot);
    }
    // A decoded picture whose save failed keeps its legacy file, so the next load tries the move
    // again; bytes that are no picture are removed.
    if (moved || !picture) {
        std::error_code ignored;
        std::filesystem::remove(older, ignored);
    }
    return picture;
}

std::string_view builtInBackgroundName(ImageWeatherType type) {
    switch (type) {
    case ImageWeatherType::all:
        return "bg3clear";
    case ImageWeatherType::clear:
        return "bg2clear";
    case ImageWeatherType::cloudy:
        return "bg2cloudy";
    case ImageWeatherType::rainy:
        return "bglight_rain";
    case ImageWeatherType::stormy:
        return "bgtstorm";
    case ImageWeatherType::snowy:
        return "bg2snow";
    }
    // Reached only for a value outside the listed enumerators.
    return "bg3clear";
}

gfx::Image builtInBackgroundImage(std::string_view name, BuiltInForm form) {
    if (const gfx::Image* full = cached(name)) {
        if (form == BuiltInForm::full) {
            return *full;
        }
        // On a hit, `thumbnail` gives the reduced entry, or the empty picture when that entry is
        // missing. On a miss, the full asset is returned whatever the form, after it and its
        // reduced copy are cached.
        const gfx::Image* reduced = cached(resizedKey(name));
        return reduced != nullptr ? *reduced : gfx::Image();
    }
    const auto asset = gfx::ImageAssetCatalogue::shared().image(name);
    if (!asset) {
        return {};
    }
    cacheUnder(name, *asset);
    return *asset;
}

gfx::Image defaultBackgroundImage(ImageWeatherType type) {
    return builtInBackgroundImage(builtInBackgroundName(type), BuiltInForm::thumbnail);
}

bool hasCustomBackground(PickerHostType slot) {
    return AppSettings::mainscreenBackgrounds().background(slot.weatherType()).customBackground;
}

std::optional<gfx::Image> mainScreenBackgroundImage() {
    const SavedBackgrounds set = AppSettings::mainscreenBackgrounds();
    // With a single background in effect, every condition shows the `all` slot.
    const ImageWeatherType shown =
        set.singleBackgroundInEffect() ? ImageWeatherType::all : currentImageWeatherType();
    if (set.background(shown).customBackground) {
        if (auto photo = loadBackgroundImage(PickerHostType::mainScreen(shown))) {
            return photo;
        }
        return builtInBackgroundImage(builtInBackgroundName(shown), BuiltInForm::full);
    }
    // Once the user has picked any photo, or when the `all` slot is shown, the picture follows the
    // condition's fixed built-in name rather than the randomly drawn default.
    if (shown == ImageWeatherType::all || set.hasAnyCustomBackground()) {
        return builtInBackgroundImage(builtInBackgroundName(shown), BuiltInForm::full);
    }
    return builtInBackgroundImage(currentDefaultBackgroundName(), BuiltInForm::full);
}

ImageWeatherType currentImageWeatherType() {
    return state().currentType;
}

const std::string& currentDefaultBackgroundName() {
    return state().defaultName;
}

// Unknown codes, "clear" among them, fall back to `clear`; `all` is never set here.
void setCurrentImageWeatherType(std::string_view icon) {
    ImageWeatherType type = ImageWeatherType::clear;
    if (isOneOf(icon, {"cloudy2night", "cloudy2", "fog", "overcast"})) {
        type = ImageWeatherType::cloudy;
    } else if (icon == "snow") {
        type = ImageWeatherType::snowy;
    } else if (isOneOf(icon, {"light_rain", "shower3"})) {
        type = ImageWeatherType::rainy;
    } else if (isOneOf(icon, {"tstorm1", "tstorm2", "wind"})) {
        type = ImageWeatherType::stormy;
    }
    state().currentType = type;
}

// For example, "clear" draws "bg1clear" to "bg3clear", and on a phone "bg2clear" becomes
// "bg2cleariPhone1" to "bg2cleariPhone3". "snow" draws "bg1snow" or "bg2snow", and a code not
// listed becomes "bg" followed by the code.
void setDefaultBackgroundName(std::string_view icon) {
    std::string name;
    if (icon == "clear") {
        name = "bg" + std::to_string(draw(3)) + "clear";
        if (onPhone() && name == "bg2clear") {
            name += "iPhone" + std::to_string(draw(3));
        }
    } else if (isOneOf(icon, {"snow", "fog", "clearnight", "cloudy2night"})) {
        name = "bg" + std::to_string(draw(2)) + std::string(icon);
    } else if (isOneOf(icon, {"tstorm1", "tstorm2"})) {
        name = "bgtstorm";
    } else if (isOneOf(icon, {"cloudy2", "overcast", "wind"})) {
        name = onPhone() ? "bg2cloudyiPhone" : "bg2cloudy";
    } else if (isOneOf(icon, {"light_rain", "shower3"})) {
        name = "bglight_rain";
    } else {
        name = "bg" + std::string(icon);
    }
    state().defaultName = std::move(name);
}

void resetBackgroundImageStore() {
    state() = StoreState{};
}

} // namespace vayuna
