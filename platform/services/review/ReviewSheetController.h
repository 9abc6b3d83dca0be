#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "ui/ViewController.h"

namespace ui {
class Button;
class Label;
} // namespace ui

namespace review {

/// The review sheet: a small card over the dimmed window with the application's name, a row of five
/// stars and "Not Now". A star fills the stars up to it and closes the card; "Not Now" closes it.
/// Ratings go nowhere: no store is reached from this desktop. Main thread only.
class ReviewSheetController : public ui::ViewController {
public:
    static constexpr int starCount = 5;

    /// A sheet titled `appName`, presented over the full screen (the presenter stays drawn).
    static std::shared_ptr<ReviewSheetController> create(std::string appName);

    const std::string& appName() const { return appName_; }
    /// The stars chosen, once a star was tapped.
    std::optional<int> rating() const { return rating_; }

    /// The card and its controls (load the view).
    std::shared_ptr<ui::View> card();
    std::shared_ptr<ui::Button> starButton(int index);
    std::shared_ptr<ui::Button> notNowButton();

protected:
    explicit ReviewSheetController(std::string appName);
    void loadView() override;
    void viewWillLayoutSubviews() override;

private:
    void choose(int stars);
    void showStars(int filled);

    std::string appName_;
    std::optional<int> rating_;
    std::shared_ptr<ui::View> card_;
    std::shared_ptr<ui::Label> title_;
    std::array<std::shared_ptr<ui::Button>, starCount> stars_;
    std::shared_ptr<ui::Button> notNow_;
};

} // namespace review
