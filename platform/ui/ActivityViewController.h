#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "ui/ActivityItemSource.h"
#include "ui/ActivityType.h"
#include "ui/ViewController.h"

namespace ui {

class Button;
class ImageView;
class Label;

/// The share sheet: a rounded panel with a row of activity buttons (symbol tile and title) and a close
/// button, shown as a sheet on phones (the panel along the bottom) and as a popover at its
/// `popoverAnchor` on tablets. Choosing an activity asks every item source for its item for that type,
/// performs the activity, dismisses the sheet and then calls the completion handler; closing it (the
/// close button, or a tap beside the panel) dismisses it and calls the handler with no type, not
/// completed.
///
/// An activity is offered unless excluded when some item could serve it: text serves posting to
/// Twitter, mail and copying; a link those and Facebook; an image saving; an empty placeholder every
/// activity. Holds its item sources strongly. Main thread only.
class ActivityViewController : public ViewController {
public:
    using CompletionHandler = std::function<void(std::optional<ActivityType> activityType, bool completed)>;

    /// A sheet for `items` (plain values join through `ActivityItemSource::value`); asks each for its
    /// placeholder now.
    static std::shared_ptr<ActivityViewController> create(std::vector<std::shared_ptr<ActivityItemSource>> items);

    const std::vector<ActivityType>& excludedActivityTypes() const { return excluded_; }
    void setExcludedActivityTypes(std::vector<ActivityType> types);
    void setCompletionWithItemsHandler(CompletionHandler handler) { completion_ = std::move(handler); }

    /// The activities offered, in the order of their buttons.
    std::vector<ActivityType> offeredActivityTypes() const;

    /// Chooses `type` as a tap on its button does (a test hook too); false, doing nothing, when it is
    /// not offered or the sheet is already going away.
    bool chooseActivity(ActivityType type);
    /// Closes the sheet without an activity, as its close button does.
    void cancel();

    /// The button of `type` (loads the view); none when it is not offered.
    std::shared_ptr<Button> buttonFor(ActivityType type);
    /// The close button (loads the view).
    std::shared_ptr<Button> closeButton();
    /// The panel that holds the buttons (loads the view).
    std::shared_ptr<View> panel();

protected:
    explicit ActivityViewController(std::vector<std::shared_ptr<ActivityItemSource>> items);
    void loadView() override;
    void viewWillLayoutSubviews() override;

private:
    struct Cell {
        ActivityType type;
        std::shared_ptr<Button> button;
        std::shared_ptr<ImageView> tile;
        std::shared_ptr<Label> title;
    };

    bool isOffered(ActivityType type) const;
    std::string subject(std::optional<ActivityType> type) const;
    Cell makeCell(ActivityType type);
    void rebuildCells();
    void finish(std::optional<ActivityType> type, bool completed);

    std::vector<std::shared_ptr<ActivityItemSource>> items_;
    std::vector<ActivityItem> placeholders_;
    std::vector<ActivityType> excluded_;
    CompletionHandler completion_;
    bool finished_ = false;
    std::shared_ptr<Button> backdrop_;
    std::shared_ptr<View> panel_;
    std::shared_ptr<Label> subjectLabel_;
    std::shared_ptr<Button> closeButton_;
    std::vector<Cell> cells_;
};

} // namespace ui
