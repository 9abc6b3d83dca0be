#include "declarative/ButtonView.h"

#include "ui/ControlEvents.h"

namespace declarative::detail {

std::shared_ptr<ButtonView> ButtonView::create() {
    std::shared_ptr<ButtonView> button(new ButtonView());
    button->addSubview(button->contentView_);
    std::weak_ptr<ButtonView> weak = button;
    button->addAction(ui::ControlEvent::touchUpInside, [weak](ui::Control&) {
        if (const auto self = weak.lock()) {
            self->tapped();
        }
    });
    return button;
}

ButtonView::ButtonView() : ui::Button(ui::ButtonType::custom), contentView_(ui::View::create()) {
    // The label's texts and images take no touches of their own: the button gets them.
    contentView_->setUserInteractionEnabled(false);
}

void ButtonView::setRowArea(std::weak_ptr<ui::View> container, std::optional<gfx::Rect> row) {
    rowContainer_ = std::move(container);
    rowRect_ = row;
}

bool ButtonView::isInsideForTracking(gfx::Point point) const {
    if (ui::Button::isInsideForTracking(point)) {
        return true;
    }
    const auto container = rowContainer_.lock();
    return container != nullptr && rowRect_ && rowRect_->contains(convertTo(point, container.get()));
}

void ButtonView::layoutSubviews() {
    ui::Button::layoutSubviews();
    contentView_->setFrame(bounds());
}

void ButtonView::stateDidChange() {
    ui::Button::stateDidChange();
    contentView_->setAlpha(isHighlighted() ? highlightedAlpha : 1.0);
}

void ButtonView::tapped() {
    // The action may rebuild the screen and so replace it; run a copy.
    const auto action = action_;
    if (action) {
        action();
    }
}

} // namespace declarative::detail
