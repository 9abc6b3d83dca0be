#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/Date.h"

#include "backgrounds/PickerHostType.h"
#include "backgrounds/SavedBackgrounds.h"

namespace vayuna {

/// The version suffix of the per-version keys: the bundle's "CFBundleShortVersionString" when it is a
/// string, else "1".
std::string appVersionString();

/// The application's own settings in the standard defaults store: launch counters, the dates of the
/// first launch, the last review request and the promotion, the per-version review flag, and the two
/// background sets. Holds nothing: every member reads or writes the store anew. Main thread only.
///
/// Readers check the stored kind exactly (a Boolean is not a number, a number is not a date): anything
/// missing or of another kind reads as the member's fallback, and no read stores anything except the
/// one-time migration of an older Boolean key.
///
/// Background sets have two reads. `storedBackgrounds` gives the set as stored, for read-modify-write.
/// `backgrounds` gives what the screens show: during the first launch of a version (its launch count
/// below 2) every slot's brightness reads as the default, which is never written back.
class AppSettings {
public:
    AppSettings() = delete;

    static constexpr std::string_view appLaunchCountKey = "appLaunchCount";
    static constexpr std::string_view firstAppLaunchKey = "firstAppLaunch";
    static constexpr std::string_view lastReviewDateKey = "lastReviewDate";
    static constexpr std::string_view crossPromotionDateKey = "DateForCuplornAd";
    static constexpr std::string_view mainscreenBackgroundsKey = "mainscreenBackgrounds";
    static constexpr std::string_view changecityBackgroundsKey = "changecityBackgrounds";
    static constexpr std::string_view mainscreenCustomImageKey = "mainscreenCustomImage";
    static constexpr std::string_view changecityCustomImageKey = "changecityCustomImage";

    /// "appLaunchCount-" + version and "alreadySubmittedReview" + version.
    static std::string launchCountForVersionKey();
    static std::string alreadySubmittedReviewKey();

    /// The integer under "appLaunchCount"; 0 when absent or not an integer.
    static std::int64_t appLaunchCount();
    /// The date under "firstAppLaunch"; the current date when absent or not a date (nothing is stored).
    static foundation::Date firstAppLaunch();
    /// The date under "lastReviewDate"; setting none leaves the stored value.
    static std::optional<foundation::Date> lastReviewDate();
    static void setLastReviewDate(std::optional<foundation::Date> date);
    /// The date under "DateForCuplornAd"; setting none leaves the stored value.
    static std::optional<foundation::Date> crossPromotionDate();
    static void setCrossPromotionDate(std::optional<foundation::Date> date);
    /// The running version's launch count; setting none leaves the stored value.
    static std::int64_t launchCountForVersion();
    static void setLaunchCountForVersion(std::optional<std::int64_t> count);
    /// The running version's review flag; false when absent or not a Boolean.
    static bool alreadySubmittedReview();

    /// The main screen's set as shown (brightness override in the first launch of a version).
    static SavedBackgrounds mainscreenBackgrounds();
    /// Stores the set; none stores nothing.
    static void setMainscreenBackgrounds(const std::optional<SavedBackgrounds>& set);
    /// The city-search screen's set as shown.
    static SavedBackgrounds changecityBackgrounds();
    static void setChangecityBackgrounds(const std::optional<SavedBackgrounds>& set);

    /// The set of `screen` as shown, and as stored.
    static SavedBackgrounds backgrounds(PickerHostType::Screen screen);
    static SavedBackgrounds storedBackgrounds(PickerHostType::Screen screen);
    static void setBackgrounds(PickerHostType::Screen screen, const std::optional<SavedBackgrounds>& set);

    /// The one-time move from an older release's Boolean key: when it holds a Boolean, the key is removed
    /// and a migrated set is stored and returned, whose all-conditions slot is custom only when the Boolean
    /// was true and the screen's older single picture is still in the documents folder. The main screen's
    /// migrated set has no single-background flag (so that picture keeps showing for every condition);
    /// the city-search screen's has it false. None when there was nothing to migrate.
    static std::optional<SavedBackgrounds> migrateLegacyBackgrounds(PickerHostType::Screen screen);
    /// Migration, then the stored JSON, then the default set. Undecodable data of the main screen's set
    /// prints the decoding error; nothing is stored by the fallback.
    static SavedBackgrounds loadSavedBackgrounds(PickerHostType::Screen screen);
    /// Stores the set's JSON under `key`; none, or a set that cannot be encoded, stores nothing.
    static void saveSavedBackgrounds(const std::optional<SavedBackgrounds>& set, std::string_view key);

    /// The migrated set of `screen` for an older Boolean `wasCustom`.
    static SavedBackgrounds migrationSet(PickerHostType::Screen screen, bool wasCustom);
};

} // namespace vayuna
