#pragma once

#include <memory>
#include <string_view>

#include "ui/Forward.h"
#include "ui/TextInput.h"

namespace ui {

/// Each window's first-responder slot for keyboard input, and the host's way into it: the host calls
/// `insertText`, `deleteBackward` and `pressKey` for its window, and they reach whatever text input
/// holds the slot. Windows and inputs are held weakly. Main thread only.
///
///     ui::KeyboardFocus::insertText(*window, "Oslo");   // SDL_TEXTINPUT
///     ui::KeyboardFocus::pressKey(*window, ui::TextInputKey::returnKey);
class KeyboardFocus {
public:
    /// The input that holds `window`'s slot, if any.
    static std::shared_ptr<TextInput> current(const Window& window);
    /// Puts `input` in `window`'s slot (the previous holder must have resigned).
    static void set(const Window& window, std::weak_ptr<TextInput> input);
    /// Empties `window`'s slot if `input` holds it.
    static void clear(const Window& window, const TextInput& input);

    /// Host entry points; each returns false when the window has no first responder.
    static bool insertText(const Window& window, std::string_view utf8);
    static bool deleteBackward(const Window& window);
    static bool pressKey(const Window& window, TextInputKey key);
};

} // namespace ui
