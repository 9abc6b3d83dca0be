#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "graphics/Color.h"
#include "ui/Forward.h"

namespace ui {

class BarView;
class Button;

/// `done` items draw their title in the semibold system font, `plain` ones in the regular one.
enum class BarButtonItemStyle { plain, done };

/// The ready-made items: the spaces of a toolbar.
enum class BarButtonSystemItem { flexibleSpace, fixedSpace };

/// One item of a navigation bar or a toolbar: a titled button, a custom view, or a space.
///
/// A titled item shows as a system button made for it (`view()`), tinted by the item's tint or else by the
/// bar's; a tap runs the item's action, which is a closure (capture targets weakly). A custom item shows
/// its custom view as it is. Spaces have no view: a fixed space takes `width` points, flexible spaces share
/// what the other items leave. The item owns its view; the bar that shows it is held weakly and is told of
/// changes. `Appearance<BarButtonItem>` defaults are applied on creation. Main thread only.
class BarButtonItem : public std::enable_shared_from_this<BarButtonItem> {
public:
    using Action = std::function<void(BarButtonItem&)>;

    /// A titled item.
    static std::shared_ptr<BarButtonItem> create(std::string title, BarButtonItemStyle style = BarButtonItemStyle::plain,
                                                 Action action = {});
    /// A space (or another ready-made item).
    static std::shared_ptr<BarButtonItem> create(BarButtonSystemItem systemItem, Action action = {});
    /// An item that shows `customView` (which keeps its own size, constraints and actions).
    static std::shared_ptr<BarButtonItem> create(std::shared_ptr<View> customView);
    ~BarButtonItem();
    BarButtonItem(const BarButtonItem&) = delete;
    BarButtonItem& operator=(const BarButtonItem&) = delete;

    const std::string& title() const { return title_; }
    void setTitle(std::string title);
    BarButtonItemStyle style() const { return style_; }
    void setStyle(BarButtonItemStyle style);
    /// Set for spaces.
    std::optional<BarButtonSystemItem> systemItem() const { return systemItem_; }
    bool isSpace() const { return systemItem_.has_value(); }
    /// The width of a fixed space, in points; 0 by default. Other items are as wide as their view.
    double width() const { return width_; }
    void setWidth(double width);
    const std::shared_ptr<View>& customView() const { return customView_; }
    void setCustomView(std::shared_ptr<View> view);
    /// None: the bar's tint.
    std::optional<gfx::Color> tintColor() const { return tintColor_; }
    void setTintColor(std::optional<gfx::Color> color);
    /// A disabled item draws greyed and ignores taps.
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    const Action& action() const { return action_; }
    void setAction(Action action) { action_ = std::move(action); }

    /// What shows the item in a bar: the custom view, else the item's button; none for spaces.
    std::shared_ptr<View> view() const;
    /// Runs the action as a tap does (nothing when disabled or without action).
    void sendAction();

    /// The bar showing the item; it hears of every change.
    void setHost(Passkey<BarView>, std::weak_ptr<BarView> bar) { host_ = std::move(bar); }

private:
    BarButtonItem() = default;

    void makeButton();
    void updateButton();
    void changed();

    std::string title_;
    BarButtonItemStyle style_ = BarButtonItemStyle::plain;
    std::optional<BarButtonSystemItem> systemItem_;
    double width_ = 0.0;
    std::shared_ptr<View> customView_;
    std::shared_ptr<Button> button_;
    std::optional<gfx::Color> tintColor_;
    bool enabled_ = true;
    Action action_;
    std::weak_ptr<BarView> host_;
};

} // namespace ui
