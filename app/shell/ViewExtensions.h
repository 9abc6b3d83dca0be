#pragma once

#include <memory>
#include <vector>

#include "graphics/Color.h"
#include "ui/ViewController.h"
#include "ui/View.h"
#include "ui/Window.h"

namespace vayuna {

/// Makes `view` fill `container`, which it was just added to: turns off its autoresizing translation and
/// activates, in one batch, leading, trailing, top and bottom equalities with constant 0. Screens use it
/// for their hosted declarative views.
///
///     container->addSubview(host->view());
///     vayuna::pinEdges(*host->view(), *container);
void pinEdges(ui::View& view, ui::View& container);

/// Recolours `views` with the background editor's text colour: each takes it as tint, labels as text
/// colour, buttons as the normal state's title colour.
void applyTextColor(const std::vector<std::shared_ptr<ui::View>>& views, const gfx::Color& color);

/// Masks `view` to the ellipse inscribed in its current bounds (a round swatch). A later change of the
/// bounds does not move the mask.
void maskToEllipse(ui::View& view);

/// The controller at the top of `window`'s stack: from the application's root controller (when `window`
/// is the application's window), each presented controller in turn, until one presents nothing. None
/// without a root controller. The pixel alpha of a view is `ui::alphaAt(view, point)`.
std::shared_ptr<ui::ViewController> topMostViewController(const ui::Window& window);

} // namespace vayuna
