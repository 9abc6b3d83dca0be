#pragma once

#include <any>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>

#include "declarative/Font.h"
#include "graphics/Color.h"

namespace declarative {

enum class ColorScheme { light, dark };

/// How the lines of a text of several lines sit within its width.
enum class TextAlignment { leading, center, trailing };

/// How buttons, pickers and lists inside the modifier draw themselves (read by those views).
enum class ButtonStyle { automatic, plain };
enum class PickerStyle { automatic, segmented };
enum class ListStyle { automatic, plain };

/// The environment's way of opening a link: through the platform's URL opening (http(s) only, no shell)
/// unless a view above replaces it. Returns whether the link was opened.
class OpenURLAction {
public:
    using Handler = std::function<bool(std::string_view url)>;
    /// Opens through `device::openURL`.
    OpenURLAction();
    explicit OpenURLAction(Handler handler) : handler_(std::move(handler)) {}
    bool operator()(std::string_view url) const { return handler_(url); }

private:
    Handler handler_;
};

/// The values that flow from a view to everything below it. Modifiers change them for their subtree;
/// composite views read them through `Environment<T>`; primitives get them in their context.
struct EnvironmentValues {
    /// The colour of texts and template images; none means the scheme's primary colour.
    std::optional<gfx::Color> foregroundColor;
    Font font = Font::body();
    ColorScheme colorScheme = ColorScheme::light;
    TextAlignment multilineTextAlignment = TextAlignment::leading;
    OpenURLAction openURL;
    ButtonStyle buttonStyle = ButtonStyle::automatic;
    PickerStyle pickerStyle = PickerStyle::automatic;
    ListStyle listStyle = ListStyle::automatic;

    /// The colour texts are drawn in: the foreground colour, else black (white in the dark scheme).
    gfx::Color resolvedForegroundColor() const;

    /// Values of other keys: a key is any type with a nested `Value` type and a static `defaultValue()`.
    template <typename Key>
    typename Key::Value get() const {
        const auto found = custom_.find(typeid(Key));
        return found == custom_.end() ? Key::defaultValue()
                                      : std::any_cast<typename Key::Value>(found->second);
    }
    template <typename Key>
    void set(typename Key::Value value) {
        custom_[typeid(Key)] = std::move(value);
    }

private:
    std::map<std::type_index, std::any> custom_;
};

} // namespace declarative
