#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dispatch/TestDriver.h"
#include "ui/Control.h"
#include "ui/EventDispatcher.h"
#include "ui/Responder.h"
#include "ui/SyntheticTouches.h"
#include "ui/View.h"
#include "ui/Window.h"

// Shared pieces of the input tests: a window with a dispatcher and scripted fingers, a view that logs
// the touches it gets, and a log of a control's events.
namespace input_testing {

using ui::TouchEvent;
using ui::TouchSet;

/// A view that writes down the touches it handles, as "name:phase@x,y" in its own space.
class RecordingView : public ui::View {
public:
    static std::shared_ptr<RecordingView> create(std::string name, const gfx::Rect& frame,
                                                 std::vector<std::string>& log, bool handles = true) {
        std::shared_ptr<RecordingView> view(new RecordingView(std::move(name), log, handles));
        view->setFrame(frame);
        return view;
    }

    void touchesBegan(const TouchSet& touches, const TouchEvent& event) override {
        note("began", touches, event);
    }
    void touchesMoved(const TouchSet& touches, const TouchEvent& event) override {
        note("moved", touches, event);
    }
    void touchesEnded(const TouchSet& touches, const TouchEvent& event) override {
        note("ended", touches, event);
    }
    void touchesCancelled(const TouchSet& touches, const TouchEvent& event) override {
        note("cancelled", touches, event);
    }

    std::shared_ptr<ui::Responder> nextResponder() const override {
        return forwardTo ? forwardTo : ui::View::nextResponder();
    }

    /// Where unhandled touches go instead of the superview, when set.
    std::shared_ptr<ui::Responder> forwardTo;

protected:
    RecordingView(std::string name, std::vector<std::string>& log, bool handles)
        : name_(std::move(name)), log_(log), handles_(handles) {}

private:
    void note(const char* phase, const TouchSet& touches, const TouchEvent& event) {
        const gfx::Point p = touches.front().location(this);
        log_.push_back(name_ + ":" + phase + "@" + std::to_string(static_cast<int>(p.x)) + "," +
                       std::to_string(static_cast<int>(p.y)));
        if (!handles_) {
            const std::string_view name = phase;
            if (name == "began") {
                ui::View::touchesBegan(touches, event);
            } else if (name == "moved") {
                ui::View::touchesMoved(touches, event);
            } else if (name == "ended") {
                ui::View::touchesEnded(touches, event);
            } else {
                ui::View::touchesCancelled(touches, event);
            }
        }
    }

    std::string name_;
    std::vector<std::string>& log_;
    bool handles_;
};

/// A 320 x 480 window at scale 1 on the virtual clock, fed by scripted fingers.
struct Screen {
    dispatch::TestDriver driver;
    std::shared_ptr<ui::Window> window = ui::Window::create({320, 480}, 1);
    ui::EventDispatcher dispatcher{window};
    ui::SyntheticTouches touches{dispatcher, driver};
};

/// Logs every control event `control` sends, by name, in order.
inline void recordEvents(ui::Control& control, std::vector<std::string>& log) {
    using ui::ControlEvent;
    const std::pair<ControlEvent, const char*> names[] = {
        {ControlEvent::touchDown, "down"},
        {ControlEvent::touchDownRepeat, "downRepeat"},
        {ControlEvent::touchDragInside, "dragInside"},
        {ControlEvent::touchDragOutside, "dragOutside"},
        {ControlEvent::touchDragEnter, "enter"},
        {ControlEvent::touchDragExit, "exit"},
        {ControlEvent::touchUpInside, "upInside"},
        {ControlEvent::touchUpOutside, "upOutside"},
        {ControlEvent::touchCancel, "cancel"},
        {ControlEvent::valueChanged, "valueChanged"},
    };
    for (const auto& [event, name] : names) {
        control.addAction(event, [&log, name = std::string(name)](ui::Control&) { log.push_back(name); });
    }
}

} // namespace input_testing
