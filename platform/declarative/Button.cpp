/*
 * Builds `Button` views as a primitive that creates a `ButtonView`, gives it the current action at
 * each update and hosts the label as its single child inside the button's content view. Layout
 * follows the label alone, and in the automatic style the environment passed down supplies the
 * system blue as foreground colour.
 */
#include "declarative/Button.h"

#include "declarative/ButtonView.h"
#include "declarative/Primitive.h"
#include "declarative/Text.h"
#include "ui/ControlStyle.h"

namespace declarative {
namespace {

class ButtonPrimitive final : public Primitive {
public:
    ButtonPrimitive(std::function<void()> action, AnyView label)
        : action_(std::move(action)), label_(std::move(label)) {}

    std::shared_ptr<ui::View> makeView(const Context& /*context*/) const override {
        return detail::ButtonView::create();
    }
    void updateView(ui::View& view, const Context& /*context*/) const override {
        // Set at every update, so a tap runs the closure of the latest evaluation.
        static_cast<detail::ButtonView&>(view).setAction(action_);
    }
    Children children() const override { return {label_}; }
    ui::View& childContainer(ui::View& view) const override {
        // The label's views go into the content view, which dims while pressed and takes no
        // touches of its own.
        return static_cast<detail::ButtonView&>(view).contentView();
    }
    gfx::Size sizeThatFits(ProposedSize proposal, const LayoutContext& context) const override {
        // With no child the button is zero-sized; otherwise it takes the label's size for the same
        // proposal.
        return context.children().empty() ? gfx::Size{} : context.children().front().sizeThatFits(proposal);
    }
    void placeChildren(gfx::Size size, const LayoutContext& context) const override {
        for (const auto& child : context.children()) {
            // The label fills the whole button from its origin.
            child.place({{0, 0}, size});
        }
    }
    void adjustEnvironment(EnvironmentValues& values) const override {
        // An explicit foreground colour around the button wins over the tint.
        if (values.buttonStyle == ButtonStyle::automatic && !values.foregroundColor) {
            // Set before the label is evaluated, so its texts read the tint; the plain style
            // leaves the inherited value untouched.
            values.foregroundColor = ui::ControlStyle::systemBlue();
        }
    }

private:
    std::function<void()> action_;
    AnyView label_;
};

} // namespace

AnyView Button(std::string title, std::function<void()> action) {
    // The title becomes a `Text` label.
    return Button(std::move(action), Text(std::move(title)));
}

AnyView Button(std::function<void()> action, AnyView label) {
    return ButtonPrimitive(std::move(action), std::move(label));
}

} // namespace declarative
