#pragma once

#include <memory>
#include <string_view>

#include <gtest/gtest.h>

#include "declarative/Declarative.h"
#include "graphics/Rect.h"
#include "ui/View.h"

namespace declarative::testing {

/// A host whose view is `width` x `height` points, laid out.
inline std::shared_ptr<HostingController> host(AnyView root, double width = 320, double height = 480) {
    auto controller = HostingController::create(std::move(root));
    controller->view()->setFrame({0, 0, width, height});
    controller->view()->layoutIfNeeded();
    return controller;
}

/// The frame of the text showing `text`, in the host's space (fails the test when there is none).
inline gfx::Rect frameOfText(HostingController& controller, std::string_view text) {
    const auto view = controller.findText(text);
    EXPECT_NE(view, nullptr) << "no text " << text;
    return view == nullptr ? gfx::Rect{} : controller.frameInHost(*view);
}

inline gfx::Rect frameOf(HostingController& controller, std::string_view identifier) {
    const auto view = controller.findIdentifier(identifier);
    EXPECT_NE(view, nullptr) << "no view " << identifier;
    return view == nullptr ? gfx::Rect{} : controller.frameInHost(*view);
}

} // namespace declarative::testing
