#pragma once

namespace vayuna {

/// Registers the background editor's interface files: "ImageMenu" and "ConfirmBackgroundButton".
void registerImageMenuInterfaces();

} // namespace vayuna
