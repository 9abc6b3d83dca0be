#pragma once

namespace ui {

/// When a text field shows its clear button (while it has text).
enum class TextFieldClearButtonMode { never, whileEditing, unlessEditing, always };
/// The label of the keyboard's Return key; stored for the host's keyboard, not drawn here.
enum class ReturnKeyType { standard, go, search, done, next, send };
enum class KeyboardType { standard, numberPad, emailAddress, url };
/// Stored for the host's input method; editing does not correct or capitalise on its own.
enum class TextAutocorrectionType { standard, no, yes };
enum class TextAutocapitalizationType { none, words, sentences, allCharacters };

} // namespace ui
