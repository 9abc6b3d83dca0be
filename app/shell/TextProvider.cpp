/*
 * Picks the share sheet's text per activity type, built from the stored link.
 */
#include "shell/TextProvider.h"

namespace vayuna {

std::shared_ptr<TextProvider> TextProvider::create(std::string url) {
    return std::shared_ptr<TextProvider>(new TextProvider(std::move(url)));
}

ui::ActivityItem TextProvider::itemForActivityType(std::optional<ui::ActivityType> type) {
    // An absent type matches neither special case and gets the default invitation.
    if (type == ui::ActivityType::postToTwitter) {
        return std::string("Download #Vayuna via @Pelorin");
    }
    if (type == ui::ActivityType::postToFacebook) {
        return ui::ActivityURL{url_};
    }
    return "Download #Vayuna at " + url_;
}

} // namespace vayuna
