/*
 * Shared fixture for widget tests. show() makes a hosting controller for a root, fills the window
 * with its view, runs a full appearance transition and settles. The touches object sends finger
 * events through a dispatcher bound to the same window and driver clock.
 */
#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "declarative/Declarative.h"
#include "dispatch/TestDriver.h"
#include "ui/EventDispatcher.h"
#include "ui/SyntheticTouches.h"
#include "ui/Window.h"

namespace widget_testing {

/// A window of 320 x 480 points at scale 1 showing one declarative root, with scripted fingers.
class HostedViewTest : public ::testing::Test {
protected:
    void show(declarative::AnyView root) {
        host = declarative::HostingController::create(std::move(root));
        auto view = host->view();
        view->setFrame(window->bounds());
        window->addSubview(view);
        host->beginAppearanceTransition(true, false);
        host->endAppearanceTransition();
        window->makeKeyAndVisible();
        settle();
    }
    /// Runs what is due and lays the window out.
    void settle(double seconds = 0.0) {
        // The second layout pass picks up changes made by work that the update or the first layout
        // scheduled and runPending just ran.
        driver.advance(seconds);
        host->updateIfNeeded();
        window->layoutIfNeeded();
        driver.runPending();
        window->layoutIfNeeded();
    }
    gfx::Rect frameOf(const std::shared_ptr<ui::View>& view) {
        EXPECT_NE(view, nullptr);
        // A null view records a test failure but returns an empty rect, so the caller keeps
        // running. The conversion target nullptr gives window coordinates.
        return view ? view->convertTo(view->bounds(), nullptr) : gfx::Rect{};
    }
    gfx::Point middleOf(const std::shared_ptr<ui::View>& view) {
        const gfx::Rect frame = frameOf(view);
        return {frame.midX(), frame.midY()};
    }

    // Declaration order matters: the dispatcher takes the window, and touches take the dispatcher
    // and the driver, so these must be built first.
    dispatch::TestDriver driver;
    std::shared_ptr<ui::Window> window = ui::Window::create({320, 480}, 1);
    ui::EventDispatcher dispatcher{window};
    ui::SyntheticTouches touches{dispatcher, driver};
    std::shared_ptr<declarative::HostingController> host;
};

} // namespace widget_testing
