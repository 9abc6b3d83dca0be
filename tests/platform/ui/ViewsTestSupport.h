#pragma once

#include <memory>
#include <string>
#include <vector>

#include "dispatch/TestDriver.h"
#include "ui/Control.h"
#include "ui/EventDispatcher.h"
#include "ui/SyntheticTouches.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/Window.h"

namespace views_test {

/// A phone-sized window on the virtual clock with scripted fingers.
struct Harness {
    dispatch::TestDriver driver;
    std::shared_ptr<ui::Window> window = ui::Window::create({320, 480}, 2.0);
    ui::EventDispatcher dispatcher{window};
    ui::SyntheticTouches touches{dispatcher, driver};

    /// Lets the recognizers reset and the window lay out, as the next turn of the run loop would.
    void settle() {
        driver.runPending();
        window->layoutIfNeeded();
    }
};

/// The texts of the table's visible cells, top to bottom.
inline std::vector<std::string> shownTexts(ui::TableView& table) {
    std::vector<std::string> texts;
    for (const auto& cell : table.visibleCells()) {
        texts.push_back(cell->textLabel()->text());
    }
    return texts;
}

/// The names of the events a control sent, in order.
inline std::shared_ptr<std::vector<std::string>> recordEvents(ui::Control& control) {
    auto events = std::make_shared<std::vector<std::string>>();
    const auto record = [&control, events](ui::ControlEvent event, const char* name) {
        control.addAction(event, [events, name](ui::Control&) { events->push_back(name); });
    };
    record(ui::ControlEvent::touchDown, "down");
    record(ui::ControlEvent::touchUpInside, "upInside");
    record(ui::ControlEvent::touchCancel, "cancel");
    record(ui::ControlEvent::editingDidBegin, "editingDidBegin");
    record(ui::ControlEvent::editingChanged, "editingChanged");
    record(ui::ControlEvent::editingDidEnd, "editingDidEnd");
    record(ui::ControlEvent::editingDidEndOnExit, "editingDidEndOnExit");
    return events;
}

} // namespace views_test
