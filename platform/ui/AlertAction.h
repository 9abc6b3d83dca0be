#pragma once

#include <functional>
#include <memory>
#include <string>

namespace ui {

/// How an alert draws an action: the default, the cancel (bold, last in a sheet) or the destructive one (red).
enum class AlertActionStyle { defaultStyle, cancel, destructive };

/// One button of an alert or action sheet. Its handler runs after the alert was dismissed.
class AlertAction {
public:
    using Handler = std::function<void(AlertAction&)>;

    static std::shared_ptr<AlertAction> create(std::string title, AlertActionStyle style, Handler handler = {}) {
        return std::shared_ptr<AlertAction>(new AlertAction(std::move(title), style, std::move(handler)));
    }

    const std::string& title() const { return title_; }
    AlertActionStyle style() const { return style_; }
    /// A disabled action draws dimmed and ignores taps.
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    /// Runs the handler, if any.
    void perform() {
        if (handler_) {
            handler_(*this);
        }
    }

private:
    AlertAction(std::string title, AlertActionStyle style, Handler handler)
        : title_(std::move(title)), style_(style), handler_(std::move(handler)) {}

    std::string title_;
    AlertActionStyle style_;
    Handler handler_;
    bool enabled_ = true;
};

} // namespace ui
