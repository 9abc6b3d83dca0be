#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "ui/ViewController.h"

namespace ui {

class Button;
class Label;

/// The review sheet: a small card over the dimmed window with the application's name, a row of five
/// stars and "Not Now". A star fills the stars up to it and closes the card; "Not Now" closes it.
/// Ratings go nowhere: no store is reached from this desktop. Main thread only.
class ReviewSheetController : public ViewController {
public:
    static constexpr int starCount = 5;

    /// A sheet titled `appName`, presented over the full screen (the presenter stays drawn).
    static std::shared_ptr<ReviewSheetController> create(std::string appName);

    /// Shows a sheet titled `applicationName()` over the frontmost controller of the application's
    /// window (the root, then what each presents), unless one is still on screen, there is no root, or
    /// the presenter refuses (a transition running). Returns the sheet shown, if any.
    static std::shared_ptr<ReviewSheetController> presentOverFrontmost();
    /// The sheet on screen, if one is.
    static std::shared_ptr<ReviewSheetController> visibleSheet();
    /// The information dictionary's "CFBundleDisplayName" or "CFBundleName" when one is a non-empty
    /// string, else the program's file name.
    static std::string applicationName();

    const std::string& appName() const { return appName_; }
    /// The stars chosen, once a star was tapped.
    std::optional<int> rating() const { return rating_; }

    /// The card and its controls (load the view).
    std::shared_ptr<View> card();
    std::shared_ptr<Button> starButton(int index);
    std::shared_ptr<Button> notNowButton();

protected:
    explicit ReviewSheetController(std::string appName);
    void loadView() override;
    void viewWillLayoutSubviews() override;

private:
    void choose(int stars);
    void showStars(int filled);

    std::string appName_;
    std::optional<int> rating_;
    std::shared_ptr<View> card_;
    std::shared_ptr<Label> title_;
    std::array<std::shared_ptr<Button>, starCount> stars_;
    std::shared_ptr<Button> notNow_;
};

} // namespace ui
