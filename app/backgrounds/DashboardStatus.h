#pragma once

#include <memory>

namespace vayuna {

class DashboardButton;

/// Where the condition dashboard stands, as its host drives it: off screen (`hidden`, the start), on
/// screen and idle (`displayed`), in a transition (`animating`, every dashboard action refused) or
/// showing one button's background full screen (`preview`, with that button).
class DashboardStatus {
public:
    enum class Kind { preview, hidden, animating, displayed };

    static DashboardStatus hidden() { return DashboardStatus(Kind::hidden, nullptr); }
    static DashboardStatus animating() { return DashboardStatus(Kind::animating, nullptr); }
    static DashboardStatus displayed() { return DashboardStatus(Kind::displayed, nullptr); }
    static DashboardStatus preview(std::shared_ptr<DashboardButton> button) {
        return DashboardStatus(Kind::preview, std::move(button));
    }

    Kind kind() const { return kind_; }
    /// The previewed button, in `preview` only.
    const std::shared_ptr<DashboardButton>& button() const { return button_; }

    bool operator==(const DashboardStatus&) const = default;

private:
    DashboardStatus(Kind kind, std::shared_ptr<DashboardButton> button) : kind_(kind), button_(std::move(button)) {}

    Kind kind_;
    std::shared_ptr<DashboardButton> button_;
};

} // namespace vayuna
