#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "services/photos/PhotoFilter.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/ViewController.h"

namespace photos {

/// The filter step: the photo, a row of filter buttons ("None" first) that show it filtered, and
/// "Done", which hands over the chosen filter. The preview is filtered on a reduced copy; the caller
/// filters the photo itself.
class FilterPageController final : public ui::ViewController {
public:
    using ChooseHandler = std::function<void(PhotoFilter)>;

    /// The longest side, in pixels, of the copy the page filters for its preview.
    static constexpr int previewSide = 1024;

    static std::shared_ptr<FilterPageController> create(gfx::Image photo, ChooseHandler onChoose);

    PhotoFilter selectedFilter() const { return selected_; }
    /// Shows the photo with `filter`.
    void selectFilter(PhotoFilter filter);
    /// "Done".
    void choose();

    const std::shared_ptr<ui::ImageView>& previewView() const { return preview_; }
    /// One button per filter, in the order of `allPhotoFilters`.
    const std::vector<std::shared_ptr<ui::Button>>& filterButtons() const { return buttons_; }

private:
    struct CreateKey {};

public:
    FilterPageController(CreateKey, gfx::Image photo, ChooseHandler onChoose);

private:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    gfx::Image reduced_;
    ChooseHandler onChoose_;
    PhotoFilter selected_ = PhotoFilter::none;
    std::shared_ptr<ui::ImageView> preview_;
    std::vector<std::shared_ptr<ui::Button>> buttons_;
};

} // namespace photos
