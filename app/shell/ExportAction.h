#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "graphics/Image.h"
#include "ui/View.h"
#include "ui/ViewController.h"

#include "shell/SocialExport.h"

namespace vayuna {

/// The pages' export: hides `buttons` while `snapshot` draws the picture (none without a snapshot
/// closure), shows them again, then opens the export menu from `screen`, anchored below (`anchorBelow`)
/// or above `sender`. Returns the export, which the screen keeps while its menu is open.
std::shared_ptr<SocialExport> performExport(ui::ViewController& screen, const std::shared_ptr<ui::View>& sender,
                                            const std::vector<std::shared_ptr<ui::View>>& buttons,
                                            const std::function<std::optional<gfx::Image>()>& snapshot,
                                            bool anchorBelow);

/// A symbol drawn white at the icon buttons' size, for the interface files.
gfx::Image buttonIcon(std::string_view symbol);

} // namespace vayuna
