#pragma once

#include <memory>
#include <vector>

#include "graphics/Color.h"
#include "host/ViewHostedApp.h"
#include "ui/Control.h"
#include "ui/PanGestureRecognizer.h"
#include "ui/View.h"

namespace device_test {

/// The host's demo scene: a white screen, a blue square that follows a dragging finger, and a button
/// that counts its taps (red before the first, then green, then yellow...). Records what the host told
/// the app, in order.
struct DemoScene {
    static constexpr gfx::Rect squareFrame{20, 100, 100, 100};
    static constexpr gfx::Rect buttonFrame{200, 100, 150, 60};

    static gfx::Color buttonColor(int taps) {
        static const gfx::Color colors[] = {gfx::Color::red(), gfx::Color::green(), gfx::Color::yellow()};
        return colors[static_cast<std::size_t>(taps) % 3];
    }

    DemoScene() {
        root->setBackgroundColor(gfx::Color::white());
        square->setBackgroundColor(gfx::Color::blue());
        root->addSubview(square);
        auto pan = ui::PanGestureRecognizer::create();
        // The recognizer may call a copy of the action, so the drag's start lives outside it.
        pan->addAction([weak = std::weak_ptr(square), start = std::make_shared<gfx::Point>()](ui::GestureRecognizer& g) {
            auto& recognizer = static_cast<ui::PanGestureRecognizer&>(g);
            auto view = weak.lock();
            if (!view) {
                return;
            }
            if (recognizer.state() == ui::GestureState::began) {
                *start = view->center();
            }
            auto moved = recognizer.translation(view->superview().get());
            view->setCenter({start->x + moved.dx, start->y + moved.dy});
        });
        square->addGestureRecognizer(pan);
        button->setBackgroundColor(buttonColor(0));
        button->addAction(ui::ControlEvent::touchUpInside, [this](ui::Control& control) {
            ++taps;
            control.setBackgroundColor(buttonColor(taps));
        });
        root->addSubview(button);
    }

    std::shared_ptr<ui::View> root = ui::View::create();
    std::shared_ptr<ui::View> square = ui::View::create(squareFrame);
    std::shared_ptr<ui::Control> button = ui::Control::create(buttonFrame);
    int taps = 0;
};

/// A view-hosting app that writes down every call the host makes.
class RecordingApp final : public device::ViewHostedApp {
public:
    static std::shared_ptr<RecordingApp> create(std::shared_ptr<ui::View> root) {
        return std::shared_ptr<RecordingApp>(new RecordingApp(std::move(root)));
    }

    void launch(const device::LaunchContext& context) override {
        calls.push_back("launch");
        ViewHostedApp::launch(context);
    }
    void didBecomeActive() override { calls.push_back("didBecomeActive"); }
    void willResignActive() override { calls.push_back("willResignActive"); }
    void didEnterBackground() override { calls.push_back("didEnterBackground"); }
    void willEnterForeground() override { calls.push_back("willEnterForeground"); }
    void willTerminate() override { calls.push_back("willTerminate"); }
    bool rotate(const device::Rotation& rotation) override {
        calls.push_back("rotate");
        return ViewHostedApp::rotate(rotation);
    }
    void textInput(const device::TextInputEvent& event) override { typed.push_back(event); }
    void deviceTiltDidChange(gfx::Offset tilt) override { tilts.push_back(tilt); }

    std::vector<std::string> calls;
    std::vector<device::TextInputEvent> typed;
    std::vector<gfx::Offset> tilts;

private:
    explicit RecordingApp(std::shared_ptr<ui::View> root) : ViewHostedApp(std::move(root)) {}
};

} // namespace device_test
