#pragma once

#include <array>

namespace ui {

/// The activities a share sheet can perform on this desktop. Posting opens the service's web composer in
/// the browser, mail the desktop's mail program; copying goes to the device's clipboard and saving to
/// the user's pictures folder.
enum class ActivityType { postToTwitter, postToFacebook, mail, copyToPasteboard, saveToCameraRoll };

/// Every activity type, in the order the share sheet shows them.
inline constexpr std::array<ActivityType, 5> allActivityTypes{
    ActivityType::postToTwitter, ActivityType::postToFacebook, ActivityType::mail,
    ActivityType::copyToPasteboard, ActivityType::saveToCameraRoll};

} // namespace ui
