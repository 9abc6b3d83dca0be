#pragma once

namespace vayuna {

/// Registers the "Main" storyboard: the root page controller ("pager", the initial scene), the daily,
/// main and weekly pages ("first", "second", "third") and the layouts their views load, and with it the
/// city search's "ChangeCityStoryboard", which the main page presents. The program
/// calls it once before the runner starts; tests call it before they make a pager. Main thread.
void registerMainStoryboard();

} // namespace vayuna
