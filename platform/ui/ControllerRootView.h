#pragma once

#include <memory>

#include "ui/View.h"

namespace ui {
class ViewController;
}

namespace ui::detail {

/// The root view `ViewController::makeRootView` makes: it tells its controller (held weakly) before and
/// after each of its layout passes, so the controller's layout hooks run in the view's layout pass.
class ControllerRootView final : public View {
public:
    static std::shared_ptr<ControllerRootView> create(std::weak_ptr<ViewController> controller, const gfx::Rect& frame);

protected:
    void layoutSubviews() override;

private:
    explicit ControllerRootView(std::weak_ptr<ViewController> controller) : controller_(std::move(controller)) {}

    std::weak_ptr<ViewController> controller_;
};

} // namespace ui::detail
