#pragma once

#include <memory>
#include <optional>
#include <string>

#include "ui/ActivityItemSource.h"

namespace vayuna {

/// The share sheet's text: a download invitation worded per service. Twitter gets "Download #Vayuna
/// via @Pelorin", Facebook the bare link (its sharer takes nothing else), every other activity and the
/// item without one "Download #Vayuna at " and the link. Its placeholder is empty, so it offers every
/// activity.
class TextProvider final : public ui::ActivityItemSource {
public:
    static std::shared_ptr<TextProvider> create(std::string url);

    const std::string& subject() const { return subject_; }
    const std::string& url() const { return url_; }

    ui::ActivityItem placeholderItem() override { return std::monostate{}; }
    ui::ActivityItem itemForActivityType(std::optional<ui::ActivityType> type) override;
    std::string subjectForActivityType(std::optional<ui::ActivityType> /*type*/) override { return subject_; }

private:
    explicit TextProvider(std::string url) : url_(std::move(url)) {}

    std::string subject_ = "Vayuna";
    std::string url_;
};

} // namespace vayuna
