/*
 * Keeps one process-wide list of window-to-text-input slots and routes the host's keyboard calls
 * to the input in a window's slot. Slots are keyed by window address and hold the window weakly to
 * tell a live window from a reused address; set replaces a window's slot and clear removes it only
 * for the matching input.
 */
#include "ui/KeyboardFocus.h"

#include <algorithm>
#include <vector>

#include "ui/Window.h"

namespace ui {

namespace {

struct Slot {
    const Window* window = nullptr;
    std::weak_ptr<const View> windowAlive;
    std::weak_ptr<TextInput> input;
};

// Swept on every use, so a new window at a dead one's address never inherits its responder.
std::vector<Slot>& slots() {
    static std::vector<Slot> all;
    std::erase_if(all, [](const Slot& slot) { return slot.windowAlive.expired() || slot.input.expired(); });
    return all;
}

} // namespace

std::shared_ptr<TextInput> KeyboardFocus::current(const Window& window) {
    for (const Slot& slot : slots()) {
        if (slot.window == &window) {
            return slot.input.lock();
        }
    }
    return nullptr;
}

void KeyboardFocus::set(const Window& window, std::weak_ptr<TextInput> input) {
    auto& all = slots();
    // Erasing first keeps at most one slot per window, so current finds the newest holder.
    std::erase_if(all, [&](const Slot& slot) { return slot.window == &window; });
    all.push_back({&window, window.weak_from_this(), std::move(input)});
}

void KeyboardFocus::clear(const Window& window, const TextInput& input) {
    std::erase_if(slots(), [&](const Slot& slot) {
        // Comparing the locked pointer means a call from an input that does not hold the slot
        // leaves it alone.
        return slot.window == &window && slot.input.lock().get() == &input;
    });
}

bool KeyboardFocus::insertText(const Window& window, std::string_view utf8) {
    const auto input = current(window);
    if (input) {
        input->insertText(utf8);
    }
    return input != nullptr;
}

bool KeyboardFocus::deleteBackward(const Window& window) {
    const auto input = current(window);
    if (input) {
        input->deleteBackward();
    }
    return input != nullptr;
}

bool KeyboardFocus::pressKey(const Window& window, TextInputKey key) {
    const auto input = current(window);
    // Unlike the other entry points, this also returns false when the input declines the key.
    return input && input->pressKey(key);
}

} // namespace ui
