#pragma once

#include <memory>

#include "declarative/AnyView.h"
#include "declarative/HostingController.h"
#include "ui/View.h"
#include "ui/ViewController.h"

namespace vayuna {

/// Hosts `root` in a clear hosting controller, a child of `parent`, pinned to `container` (the parent's
/// own view when the container is not connected). Returns the hosting controller, which the parent owns.
std::shared_ptr<declarative::HostingController> embedHostedView(ui::ViewController& parent, declarative::AnyView root,
                                                                const std::shared_ptr<ui::View>& container);

} // namespace vayuna
