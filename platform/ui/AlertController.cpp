/*
 * Builds and runs an alert box. The view is an AlertBoxView holding the title and message labels
 * and one button per displayed action; the buttons are rebuilt whenever an action is added after
 * loading. Layout sizes the box from the labels' fitted heights and the button count. Buttons
 * stack in a column, except that an alert with exactly two puts them side by side. A button tap or
 * tapAction goes through tap, which dismisses a presented alert and then runs the action's
 * handler.
 */
#include "ui/AlertController.h"

#include <algorithm>

#include "graphics/Font.h"
#include "ui/Button.h"
#include "ui/Device.h"
#include "ui/Label.h"
#include "ui/Screen.h"

namespace ui {

namespace {
constexpr double alertWidth = 270.0;
constexpr double margin = 16.0;
constexpr double buttonHeight = 44.0;
constexpr double cornerRadius = 14.0;

// The box. A subview that reaches out of it (a catcher for taps anywhere on the screen) takes the
// touches that land on it there, instead of the dimming behind the box.
class AlertBoxView final : public View {
public:
    static std::shared_ptr<AlertBoxView> create() { return std::shared_ptr<AlertBoxView>(new AlertBoxView()); }

    // A point counts as inside when it is in the box's own bounds, or in any shown, interactive
    // subview with alpha of at least 0.01, tested in that subview's coordinates.
    bool pointInside(gfx::Point point) const override {
        if (View::pointInside(point)) {
            return true;
        }
        return std::any_of(subviews().begin(), subviews().end(), [&](const auto& subview) {
            return !subview->isHidden() && subview->alpha() >= 0.01 && subview->isUserInteractionEnabled() &&
                   subview->pointInside(subview->convertFrom(point, this));
        });
    }

private:
    AlertBoxView() = default;
};

} // namespace

std::shared_ptr<AlertController> AlertController::create(std::string title, std::string message,
                                                         AlertControllerStyle style) {
    return std::shared_ptr<AlertController>(new AlertController(std::move(title), std::move(message), style));
}

AlertController::AlertController(std::string title, std::string message, AlertControllerStyle style)
    : message_(std::move(message)), style_(style) {
    setTitle(std::move(title));
    // Only an action sheet on a tablet becomes a popover; alerts, and sheets on phones, use the
    // alert presentation.
    const bool sheetAsPopover = style == AlertControllerStyle::actionSheet && Device::current().isPad();
    setModalPresentationStyle(sheetAsPopover ? ModalPresentationStyle::popover : ModalPresentationStyle::alert);
}

void AlertController::addAction(std::shared_ptr<AlertAction> action) {
    actions_.push_back(std::move(action));
    // Before loading, the new action simply waits; loadView builds all buttons.
    if (isViewLoaded()) {
        rebuildButtons();
    }
}

std::vector<std::shared_ptr<AlertAction>> AlertController::displayedActions() const {
    auto shown = actions_;
    if (style_ == AlertControllerStyle::actionSheet) {
        // A stable partition moves every cancel action to the end and keeps the rest in order. For
        // example, [Cancel, Delete, Share] becomes [Delete, Share, Cancel].
        std::stable_partition(shown.begin(), shown.end(),
                              [](const auto& a) { return a->style() != AlertActionStyle::cancel; });
    }
    return shown;
}

void AlertController::loadView() {
    auto box = AlertBoxView::create();
    // A starting size only; viewWillLayoutSubviews sets the computed bounds.
    box->setFrame(Screen::main().bounds());
    box->setBackgroundColor(gfx::Color::white(0.97, 0.98));
    box->setCornerRadius(cornerRadius);
    box->setClipsToBounds(true);
    titleLabel_ = Label::create();
    titleLabel_->setFont(gfx::Font::system(17, gfx::FontWeight::semibold));
    titleLabel_->setText(title());
    titleLabel_->setNumberOfLines(0);
    titleLabel_->setTextAlignment(gfx::TextAlignment::center);
    messageLabel_ = Label::create();
    messageLabel_->setFont(gfx::Font::system(13));
    messageLabel_->setText(message_);
    messageLabel_->setNumberOfLines(0);
    messageLabel_->setTextAlignment(gfx::TextAlignment::center);
    box->addSubview(titleLabel_);
    box->addSubview(messageLabel_);
    setView(box);
    rebuildButtons();
}

// buttons_ is rebuilt in displayedActions order, which buttonFor relies on to match a button by
// index.
void AlertController::rebuildButtons() {
    for (const auto& button : buttons_) {
        button->removeFromSuperview();
    }
    buttons_.clear();
    std::weak_ptr<AlertController> weak = std::static_pointer_cast<AlertController>(shared_from_this());
    for (const auto& action : displayedActions()) {
        auto button = Button::create(ButtonType::system);
        button->setTitle(action->title());
        if (action->style() == AlertActionStyle::destructive) {
            button->setTitleColor(gfx::Color::rgb(1, 0.23, 0.19));
        }
        // The enabled state is copied when the button is built; changing the action later reaches
        // the button only through another rebuild.
        button->setEnabled(action->isEnabled());
        // The button holds the action weakly; actions_ owns it. The controller is captured weakly
        // because its view owns the button.
        std::weak_ptr<AlertAction> weakAction = action;
        button->addAction(ControlEvent::touchUpInside, [weak, weakAction](Control&) {
            auto self = weak.lock();
            auto tapped = weakAction.lock();
            if (self && tapped) {
                self->tap(tapped);
            }
        });
        view()->addSubview(button);
        buttons_.push_back(button);
    }
    view()->setNeedsLayout();
}

std::shared_ptr<Button> AlertController::buttonFor(const AlertAction& action) {
    loadViewIfNeeded();
    const auto shown = displayedActions();
    // Matches by address in displayed order, so an action not added to this alert gives null.
    for (std::size_t i = 0; i < shown.size() && i < buttons_.size(); ++i) {
        if (shown[i].get() == &action) {
            return buttons_[i];
        }
    }
    return nullptr;
}

// Label heights plus two margins plus one row per button. For example, width 270, title 22,
// message 32 and three buttons: 16 + 54 + 16 + 132 = 218. Two alert buttons share one row.
double AlertController::boxHeight(double width) const {
    const double text = titleLabel_->sizeThatFits({width - 2 * margin, 1e6}).height +
                        messageLabel_->sizeThatFits({width - 2 * margin, 1e6}).height;
    const bool sideBySide = style_ == AlertControllerStyle::alert && buttons_.size() == 2;
    const double rows = sideBySide ? 1.0 : static_cast<double>(buttons_.size());
    return margin + text + margin + rows * buttonHeight;
}

void AlertController::viewWillLayoutSubviews() {
    auto box = view();
    const gfx::Rect screen = Screen::main().bounds();
    // Alerts are 270 wide. Sheets use the screen width minus 16, capped at 400.
    const double width = style_ == AlertControllerStyle::alert ? alertWidth : std::min(screen.width() - 16, 400.0);
    const double height = boxHeight(width);
    if (box->bounds().size != gfx::Size{width, height}) {
        box->setBounds({{0, 0}, {width, height}});
    }
    const double textWidth = width - 2 * margin;
    const double titleHeight = titleLabel_->sizeThatFits({textWidth, 1e6}).height;
    titleLabel_->setFrame({{margin, margin}, {textWidth, titleHeight}});
    const double messageHeight = messageLabel_->sizeThatFits({textWidth, 1e6}).height;
    messageLabel_->setFrame({{margin, margin + titleHeight}, {textWidth, messageHeight}});
    // Buttons start below the second margin, matching boxHeight.
    double y = 2 * margin + titleHeight + messageHeight;
    const bool sideBySide = style_ == AlertControllerStyle::alert && buttons_.size() == 2;
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        if (sideBySide) {
            // Each button takes half the width: the first at x 0, the second at width / 2; y does
            // not advance.
            buttons_[i]->setFrame({{i * width / 2, y}, {width / 2, buttonHeight}});
        } else {
            buttons_[i]->setFrame({{0, y}, {width, buttonHeight}});
            y += buttonHeight;
        }
    }
}

// Searches in the order added. A disabled action is skipped, so a later enabled one with the same
// title can be tapped instead.
bool AlertController::tapAction(const std::string& title) {
    for (const auto& action : actions_) {
        if (action->title() == title && action->isEnabled()) {
            tap(action);
            return true;
        }
    }
    return false;
}

void AlertController::tap(const std::shared_ptr<AlertAction>& action) {
    // Keeps the controller alive until dismiss has been started.
    auto self = shared_from_this();
    // When not presented, the handler runs at once.
    if (!presentingViewController()) {
        action->perform();
        return;
    }
    // The closure holds the action strongly, so its handler can still run after the alert is gone.
    dismiss(true, [action] { action->perform(); });
}

} // namespace ui
