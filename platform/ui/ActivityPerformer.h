#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/Result.h"
#include "graphics/Image.h"
#include "ui/ActivityItem.h"
#include "ui/ActivityType.h"

namespace ui::detail {

/// The items given for the chosen activity, sorted by kind (each list in the items' order).
struct ActivityContent {
    std::vector<std::string> texts;
    std::vector<std::string> links;
    std::vector<gfx::Image> images;
    std::string subject;

    static ActivityContent from(const std::vector<ActivityItem>& items, std::string subject);
};

/// Carries out `type` with `content` on this desktop; true when it was done. What an activity cannot
/// carry is left out: images travel only to the pictures folder, and the clipboard holds text.
bool performActivity(ActivityType type, const ActivityContent& content);

/// Writes each image as a PNG file (0600) into the pictures folder under a new name made from the
/// current local time alone ("Image 2026-12-15 13.22.26.png", then " (2)" and so on when taken);
/// never replaces a file. The paths written, or the first error.
foundation::Result<std::vector<std::filesystem::path>> saveImagesToPictures(const std::vector<gfx::Image>& images);

} // namespace ui::detail
