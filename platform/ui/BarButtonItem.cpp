/*
 * Builds bar button items in three forms and keeps their shown view in step with their properties.
 * A titled item gets a system button from `makeButton`; each setter returns early on an unchanged
 * value and otherwise goes through `changed`, which restyles that button with `updateButton` and
 * tells the hosting bar, if it still exists, so it can rebuild and lay out its items. A tap on the
 * button reaches `sendAction` through a weak reference, so the button never keeps its item alive.
 */
#include "ui/BarButtonItem.h"

#include "graphics/Font.h"
#include "ui/Appearance.h"
#include "ui/BarView.h"
#include "ui/Button.h"

namespace ui {

namespace {
// Title size in points for both styles; only the weight differs.
constexpr double itemFontSize = 17.0;
}

std::shared_ptr<BarButtonItem> BarButtonItem::create(std::string title, BarButtonItemStyle style, Action action) {
    std::shared_ptr<BarButtonItem> item(new BarButtonItem());
    item->title_ = std::move(title);
    item->style_ = style;
    item->action_ = std::move(action);
    // `makeButton` uses `weak_from_this`, which works only once the item is owned by the
    // shared_ptr above, so it cannot run inside the constructor.
    item->makeButton();
    Appearance<BarButtonItem>::apply(*item);
    return item;
}

// A space gets no button, so `view()` returns null for it and the bar shows only a gap.
std::shared_ptr<BarButtonItem> BarButtonItem::create(BarButtonSystemItem systemItem, Action action) {
    std::shared_ptr<BarButtonItem> item(new BarButtonItem());
    item->systemItem_ = systemItem;
    item->action_ = std::move(action);
    Appearance<BarButtonItem>::apply(*item);
    return item;
}

// A custom item gets no button either; its view is shown as given.
std::shared_ptr<BarButtonItem> BarButtonItem::create(std::shared_ptr<View> customView) {
    std::shared_ptr<BarButtonItem> item(new BarButtonItem());
    item->customView_ = std::move(customView);
    Appearance<BarButtonItem>::apply(*item);
    return item;
}

BarButtonItem::~BarButtonItem() = default;

void BarButtonItem::makeButton() {
    button_ = Button::create(ButtonType::system);
    std::weak_ptr<BarButtonItem> weakSelf = weak_from_this();
    // The capture is weak because the item owns the button; a strong capture would make a cycle
    // that is never freed.
    button_->addAction(ControlEvent::touchUpInside, [weakSelf](Control&) {
        if (auto self = weakSelf.lock()) {
            self->sendAction();
        }
    });
    updateButton();
}

void BarButtonItem::updateButton() {
    if (!button_) {
        return;
    }
    button_->setTitle(title_);
    const auto weight = style_ == BarButtonItemStyle::done ? gfx::FontWeight::semibold : gfx::FontWeight::regular;
    button_->titleLabel()->setFont(gfx::Font::system(itemFontSize, weight));
    button_->setTintColor(tintColor_);
    button_->setEnabled(enabled_);
    // A new title or font changes the button's natural width, which the bar measures again.
    button_->invalidateIntrinsicContentSize();
}

void BarButtonItem::changed() {
    updateButton();
    // A bar that was never set or has since gone is skipped.
    if (auto bar = host_.lock()) {
        bar->barItemDidChange({}, *this);
    }
}

void BarButtonItem::setTitle(std::string title) {
    if (title == title_) {
        return;
    }
    title_ = std::move(title);
    changed();
}

void BarButtonItem::setStyle(BarButtonItemStyle style) {
    if (style == style_) {
        return;
    }
    style_ = style;
    changed();
}

void BarButtonItem::setWidth(double width) {
    if (width == width_) {
        return;
    }
    width_ = width;
    changed();
}

void BarButtonItem::setCustomView(std::shared_ptr<View> view) {
    if (view == customView_) {
        return;
    }
    auto old = std::move(customView_);
    customView_ = std::move(view);
    if (old) {
        // The old view is taken off whatever bar showed it, since the item no longer offers it.
        old->removeFromSuperview();
    }
    // A titled item whose custom view is cleared needs a button to show instead; spaces never get
    // one, and an existing button is reused.
    if (!customView_ && !button_ && !systemItem_) {
        makeButton();
    }
    changed();
}

void BarButtonItem::setTintColor(std::optional<gfx::Color> color) {
    if (color == tintColor_) {
        return;
    }
    tintColor_ = color;
    changed();
}

void BarButtonItem::setEnabled(bool enabled) {
    if (enabled == enabled_) {
        return;
    }
    enabled_ = enabled;
    changed();
}

std::shared_ptr<View> BarButtonItem::view() const {
    if (customView_) {
        return customView_;
    }
    return button_;
}

void BarButtonItem::sendAction() {
    if (!enabled_ || !action_) {
        return;
    }
    // The strong self and the copied action keep both alive while the action runs, even if it
    // releases the item or replaces its action.
    auto self = shared_from_this();
    auto action = action_;
    action(*this);
}

} // namespace ui
