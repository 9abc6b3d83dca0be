/*
 * Builds the filter step: the constructor keeps one reduced copy of the photo, viewDidLoad adds a
 * preview and one button per filter, and selectFilter shows that copy filtered and marks the
 * matching button. "Done" calls choose, which only hands the selected filter to the handler; the
 * full-size photo is never filtered here. Layout puts the preview above a row of equal-width
 * buttons along the bottom of the safe area.
 */
#include "services/photos/FilterPageController.h"

#include <algorithm>

#include "services/photos/PhotoLibrary.h"
#include "ui/BarButtonItem.h"
#include "ui/NavigationItem.h"

namespace photos {
namespace {

constexpr double buttonRowHeight = 56;
const gfx::Color chosenColour = gfx::Color::rgb(1.0, 0.8, 0.2);

} // namespace

std::shared_ptr<FilterPageController> FilterPageController::create(gfx::Image photo, ChooseHandler onChoose) {
    return std::make_shared<FilterPageController>(CreateKey{}, std::move(photo), std::move(onChoose));
}

FilterPageController::FilterPageController(CreateKey, gfx::Image photo, ChooseHandler onChoose)
    : reduced_(preparedPhoto(photo, false, previewSide)), onChoose_(std::move(onChoose)) {
    setTitle("Filter");
}

void FilterPageController::viewDidLoad() {
    view()->setBackgroundColor(gfx::Color::black());
    preview_ = ui::ImageView::create();
    preview_->setContentMode(gfx::ContentMode::scaleAspectFit);
    view()->addSubview(preview_);
    for (const PhotoFilter filter : allPhotoFilters()) {
        auto button = ui::Button::create(ui::ButtonType::custom);
        button->setTitle(std::string(photoFilterName(filter)));
        button->setTitleColor(chosenColour, ui::ControlState::selected());
        // The action holds only a weak pointer, so a button does not keep its controller alive,
        // and a tap after the controller is gone does nothing.
        button->addAction(ui::ControlEvent::touchUpInside, [weak = weak_from_this(), filter](ui::Control&) {
            if (auto self = std::static_pointer_cast<FilterPageController>(weak.lock())) {
                self->selectFilter(filter);
            }
        });
        view()->addSubview(button);
        buttons_.push_back(std::move(button));
    }
    navigationItem()->setRightBarButtonItem(
        ui::BarButtonItem::create("Done", ui::BarButtonItemStyle::done, [weak = weak_from_this()](ui::BarButtonItem&) {
            if (auto self = std::static_pointer_cast<FilterPageController>(weak.lock())) {
                self->choose();
            }
        }));
    // Starting on none shows the unfiltered photo and marks the first button.
    selectFilter(PhotoFilter::none);
}

void FilterPageController::selectFilter(PhotoFilter filter) {
    selected_ = filter;
    // selectFilter is public and may be called before the view exists; loading first makes sure
    // preview_ and buttons_ are there.
    loadViewIfNeeded();
    preview_->setImage(applyPhotoFilter(reduced_, filter));
    const auto filters = allPhotoFilters();
    // buttons_ was filled in allPhotoFilters order, so button i belongs to filters[i]; this needs
    // both calls to return the same order.
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        buttons_[i]->setSelected(filters[i] == filter);
    }
}

void FilterPageController::choose() {
    if (onChoose_) {
        onChoose_(selected_);
    }
}

void FilterPageController::viewDidLayoutSubviews() {
    const auto bounds = view()->bounds();
    const auto insets = safeAreaInsets();
    const double bottom = bounds.origin.y + bounds.size.height - insets.bottom;
    const double top = bounds.origin.y + insets.top;
    // The preview fills the space between the top inset and the button row, clamped at zero:
    // height 800 with insets 50 and 34 gives bottom 766 and a preview 766 − 56 − 50 = 660 high.
    preview_->setFrame({bounds.origin.x, top, bounds.size.width, std::max(0.0, bottom - buttonRowHeight - top)});
    // The width is shared equally among the buttons, and the max of 1 avoids dividing by zero when
    // there are none; width 375 with 5 filters gives 75 points each.
    const double width = bounds.size.width / static_cast<double>(std::max<std::size_t>(1, buttons_.size()));
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        buttons_[i]->setFrame({bounds.origin.x + width * static_cast<double>(i), bottom - buttonRowHeight, width, buttonRowHeight});
    }
}

} // namespace photos
