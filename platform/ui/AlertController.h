#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/AlertAction.h"
#include "ui/ViewController.h"

namespace ui {

class Button;
class Label;

/// A centred alert, or an action sheet along the bottom (a popover at its anchor on tablets).
enum class AlertControllerStyle { alert, actionSheet };

/// A title, a message (multi-line) and a row or column of actions, drawn as an alert box.
/// Its view is the box: custom subviews and constraints go there. Tapping an action dismisses the alert
/// and then runs the action's handler. Owns its actions.
class AlertController : public ViewController {
public:
    static std::shared_ptr<AlertController> create(std::string title, std::string message, AlertControllerStyle style);

    const std::string& message() const { return message_; }
    AlertControllerStyle preferredStyle() const { return style_; }
    /// Appends an action; the cancel action of a sheet is drawn last whatever the order.
    void addAction(std::shared_ptr<AlertAction> action);
    /// In the order they were added.
    const std::vector<std::shared_ptr<AlertAction>>& actions() const { return actions_; }
    /// The actions in the order they are drawn (alerts: as added; sheets: the cancel action last).
    std::vector<std::shared_ptr<AlertAction>> displayedActions() const;

    /// Taps the first enabled action titled `title` (a test hook): dismisses, then runs its handler.
    /// False when no enabled action has that title.
    bool tapAction(const std::string& title);
    /// The button drawn for `action` (loads the view), for tests and hosts.
    std::shared_ptr<Button> buttonFor(const AlertAction& action);

protected:
    AlertController(std::string title, std::string message, AlertControllerStyle style);
    void loadView() override;
    void viewWillLayoutSubviews() override;

private:
    void tap(const std::shared_ptr<AlertAction>& action);
    void rebuildButtons();
    double boxHeight(double width) const;

    std::string message_;
    AlertControllerStyle style_;
    std::vector<std::shared_ptr<AlertAction>> actions_;
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<Label> messageLabel_;
    std::vector<std::shared_ptr<Button>> buttons_;
};

} // namespace ui
