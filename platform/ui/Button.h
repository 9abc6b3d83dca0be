#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "graphics/Color.h"
#include "graphics/EdgeInsets.h"
#include "graphics/Image.h"
#include "ui/Control.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

namespace ui {

/// `system` buttons draw their title and template image in the tint colour and fade while pressed;
/// `custom` buttons draw white titles and images as they are, darkening the image while pressed.
enum class ButtonType { custom, system };

/// A control with a title and an image (image first, both centred as a group), each chosen per control
/// state; it reports a tap as `touchUpInside`.
///
/// Per-state values: the value set for the exact state (say `highlighted | selected`), else the value for
/// `normal`, else the type's default. The button owns its `imageView` and `titleLabel` subviews and sets
/// their content on every state change; configure them (font, content mode) directly, but set titles,
/// colours and images through the button. A button claims taps from the tap recognizers of the views
/// around it.
class Button : public Control {
public:
    /// A button of `type` with the given frame (superview space).
    static std::shared_ptr<Button> create(ButtonType type = ButtonType::system, const gfx::Rect& frame = {});

    ButtonType buttonType() const { return type_; }

    /// The title set for exactly `state` (none when that state has none of its own).
    std::optional<std::string> title(ControlState state) const;
    void setTitle(std::optional<std::string> title, ControlState state = ControlState::normal());
    std::optional<gfx::Color> titleColor(ControlState state) const;
    void setTitleColor(std::optional<gfx::Color> color, ControlState state = ControlState::normal());
    std::optional<gfx::Image> image(ControlState state) const;
    void setImage(std::optional<gfx::Image> image, ControlState state = ControlState::normal());

    /// What the button shows in its current state.
    std::string currentTitle() const;
    gfx::Color currentTitleColor() const;
    gfx::Image currentImage() const;

    /// Whether a custom button darkens its image while highlighted when no highlighted image is set
    /// (true by default).
    bool adjustsImageWhenHighlighted() const { return adjustsImageWhenHighlighted_; }
    void setAdjustsImageWhenHighlighted(bool adjusts);
    /// Space between the bounds and the content; zero by default.
    gfx::EdgeInsets contentEdgeInsets() const { return contentInsets_; }
    void setContentEdgeInsets(const gfx::EdgeInsets& insets);

    /// The label that shows the title (15 pt system font).
    const std::shared_ptr<Label>& titleLabel() const { return titleLabel_; }
    /// The view that shows the image.
    const std::shared_ptr<ImageView>& imageView() const { return imageView_; }

    /// Image and title side by side plus the content insets; none for an empty button.
    std::optional<gfx::Size> intrinsicContentSize() const override;
    gfx::Size sizeThatFits(gfx::Size size) const override;
    /// Tap recognizers of enclosing views leave a tap on the button to the button.
    bool claimsGesture(const GestureRecognizer& recognizer) const override;

protected:
    explicit Button(ButtonType type);
    /// What `create` does once the object exists: the frame, the image and title subviews, the type's
    /// look and the appearance proxy. A subclass's own `create` calls it after constructing.
    void finishCreating(const gfx::Rect& frame);

    void layoutSubviews() override;
    void stateDidChange() override;
    void tintColorDidChange() override;

private:
    template <class Value>
    static std::optional<Value> lookup(const std::map<std::uint32_t, Value>& values, ControlState state);
    template <class Value>
    void store(std::map<std::uint32_t, Value>& values, std::optional<Value> value, ControlState state);
    void contentDidChange();
    void updateAppearance();
    gfx::Size contentSize(double maxTitleWidth) const;

    ButtonType type_;
    std::shared_ptr<ImageView> imageView_;
    std::shared_ptr<Label> titleLabel_;
    std::map<std::uint32_t, std::string> titles_;
    std::map<std::uint32_t, gfx::Color> titleColors_;
    std::map<std::uint32_t, gfx::Image> images_;
    bool adjustsImageWhenHighlighted_ = true;
    gfx::EdgeInsets contentInsets_;
};

} // namespace ui
