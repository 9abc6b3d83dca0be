#pragma once

#include <memory>
#include <optional>
#include <string>

#include "ui/ActivityItem.h"
#include "ui/ActivityType.h"

namespace ui {

/// Supplies one item of a share sheet, possibly a different one per activity. The sheet asks for the
/// placeholder once, when it is made, to learn which activities the item could serve; it asks for the
/// item (and, for activities that carry one, the subject) when the user chose an activity.
class ActivityItemSource {
public:
    virtual ~ActivityItemSource() = default;

    /// An item of the kind this source gives. An empty item says nothing of its kind, so every
    /// activity is offered for it.
    virtual ActivityItem placeholderItem() = 0;
    /// The item to share with `type`; none asks for the item without an activity.
    virtual ActivityItem itemForActivityType(std::optional<ActivityType> type) = 0;
    /// The subject line for `type` (mail's subject); empty for none.
    virtual std::string subjectForActivityType(std::optional<ActivityType> /*type*/) { return {}; }

    /// A source that gives `item` as its placeholder and for every activity: how a plain value joins
    /// a share sheet.
    static std::shared_ptr<ActivityItemSource> value(ActivityItem item);
};

} // namespace ui
