#pragma once

#include <functional>
#include <string>

#include "declarative/AnyView.h"

namespace declarative {

/// A control that runs `action` once per tap (a finger lifted inside it, or anywhere in its list row).
/// The label dims while pressed. In the automatic style the label takes the system blue unless a
/// foreground colour is set around it; `.buttonStyle(ButtonStyle::plain)` leaves the inherited colour.
/// The tap area is the label's frame; inside a `List` it is the whole row.
AnyView Button(std::string title, std::function<void()> action);
AnyView Button(std::function<void()> action, AnyView label);

} // namespace declarative
