#pragma once

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "graphics/Color.h"

namespace ui {

/// Per-class defaults: what is set on `Appearance<T>` is applied to
/// every `T` created afterwards (views already made keep what they have), in the order it was first
/// set; setting the same property again replaces its value. The class's `create` applies them once,
/// after its own defaults, so an instance can still change any of them.
///
/// Each property is a setter closure stored under its name; the named setters below exist only for
/// classes that have the property. Main thread only, like the views.
///
///     ui::Appearance<ui::TableView>::setBackgroundColor(gfx::Color::clear());
///     ui::Appearance<ui::TableViewCell>::setSelectionStyle(ui::TableViewCellSelectionStyle::none);
template <class T>
class Appearance {
public:
    using Setter = std::function<void(T&)>;

    /// Stores `setter` under `property`, replacing an earlier one of that name.
    static void set(const std::string& property, Setter setter) {
        auto& all = entries();
        const auto found = std::ranges::find_if(all, [&](const auto& entry) { return entry.first == property; });
        if (found != all.end()) {
            found->second = std::move(setter);
        } else {
            all.emplace_back(property, std::move(setter));
        }
    }
    /// Forgets every default (tests start from the class's own).
    static void reset() { entries().clear(); }
    /// Runs the stored setters on a new instance; the class's `create` calls it.
    static void apply(T& instance) {
        for (const auto& [property, setter] : std::vector(entries())) {
            setter(instance);
        }
    }

    static void setBackgroundColor(std::optional<gfx::Color> color) {
        set("backgroundColor", [color](T& view) { view.setBackgroundColor(color); });
    }
    static void setTintColor(std::optional<gfx::Color> color) {
        set("tintColor", [color](T& view) { view.setTintColor(color); });
    }
    template <class Color = gfx::Color>
        requires requires(T& view, Color color) { view.setSeparatorColor(color); }
    static void setSeparatorColor(Color color) {
        set("separatorColor", [color](T& view) { view.setSeparatorColor(color); });
    }
    template <class Style>
        requires requires(T& view, Style style) { view.setSelectionStyle(style); }
    static void setSelectionStyle(Style style) {
        set("selectionStyle", [style](T& view) { view.setSelectionStyle(style); });
    }
    template <class Color = gfx::Color>
        requires requires(T& view, Color color) { view.setTextColor(color); }
    static void setTextColor(Color color) {
        set("textColor", [color](T& view) { view.setTextColor(color); });
    }

private:
    static std::vector<std::pair<std::string, Setter>>& entries() {
        static std::vector<std::pair<std::string, Setter>> stored;
        return stored;
    }
};

} // namespace ui
