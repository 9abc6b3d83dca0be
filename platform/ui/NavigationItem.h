#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/Animated.h"
#include "ui/Forward.h"

namespace ui {

class BarButtonItem;
class NavigationBar;

/// What a navigation bar shows for one controller: a title and the bar button items at the leading and
/// trailing ends. Each controller has one (`ViewController::navigationItem()`); the controller's title
/// becomes the item's. The item holds its bar button items strongly and the bar showing it weakly, and
/// tells that bar of every change. Main thread only.
class NavigationItem : public std::enable_shared_from_this<NavigationItem> {
public:
    using Items = std::vector<std::shared_ptr<BarButtonItem>>;

    static std::shared_ptr<NavigationItem> create(std::string title = {});

    const std::string& title() const { return title_; }
    void setTitle(std::string title);

    /// Items at the leading end, the first outermost.
    const Items& leftBarButtonItems() const { return left_; }
    /// `animated` is accepted; the bar shows the change at once.
    void setLeftBarButtonItems(Items items, Animated animated = Animated::no);
    /// The first of the leading items.
    std::shared_ptr<BarButtonItem> leftBarButtonItem() const { return left_.empty() ? nullptr : left_.front(); }
    void setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item, Animated animated = Animated::no);

    /// Items at the trailing end, the first outermost (rightmost).
    const Items& rightBarButtonItems() const { return right_; }
    void setRightBarButtonItems(Items items, Animated animated = Animated::no);
    std::shared_ptr<BarButtonItem> rightBarButtonItem() const { return right_.empty() ? nullptr : right_.front(); }
    void setRightBarButtonItem(std::shared_ptr<BarButtonItem> item, Animated animated = Animated::no);

    /// The bar that shows the item.
    void setBar(Passkey<NavigationBar>, std::weak_ptr<NavigationBar> bar) { bar_ = std::move(bar); }

private:
    NavigationItem() = default;

    void changed();

    std::string title_;
    Items left_;
    Items right_;
    std::weak_ptr<NavigationBar> bar_;
};

} // namespace ui
