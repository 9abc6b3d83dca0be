#pragma once

namespace vayuna {

class ChangeCityViewController;

/// The city-search screen's interface: over the background (picture, blur and brightness container), the
/// top row (back at the left; change-image and export at the right), the city field with its spinner,
/// the completion container (collapsed), the check button, the recent picks, the current-location button
/// and the credit at the bottom. Hands the views to `screen`, which shows them when its view loads.
void buildChangeCityScene(ChangeCityViewController& screen);

/// Registers "ChangeCityStoryboard": "Change" (initial, the screen), "picks" (the recent picks) and
/// "autocomplete" (the completion list).
void registerChangeCityStoryboard();

} // namespace vayuna
