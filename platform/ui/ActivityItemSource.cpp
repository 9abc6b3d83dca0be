/*
 * Wraps a plain share item in a source that returns the same value as its placeholder and for
 * every activity.
 */
#include "ui/ActivityItemSource.h"

namespace ui {

namespace {

class ValueSource final : public ActivityItemSource {
public:
    explicit ValueSource(ActivityItem item) : item_(std::move(item)) {}
    ActivityItem placeholderItem() override { return item_; }
    // The activity type is ignored; each activity gets the stored item.
    ActivityItem itemForActivityType(std::optional<ActivityType>) override { return item_; }

private:
    ActivityItem item_;
};

} // namespace

std::shared_ptr<ActivityItemSource> ActivityItemSource::value(ActivityItem item) {
    return std::make_shared<ValueSource>(std::move(item));
}

} // namespace ui
