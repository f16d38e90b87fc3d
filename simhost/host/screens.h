// The screens the tools show a HUD on: the sheet's, the page's choices and
// the screens the check finds positions off, and the demo's own.
#pragma once

#include "plugin/hud/screen_units.h"

namespace tarn::simhost {

// Landscape 4:3, 16:9 and 21:9, and portrait 9:16.
inline constexpr tarn::ScreenSize kShownScreens[] = {{640, 480}, {1920, 1080}, {2560, 1080}, {1080, 1920}};

// The demo's screen, and a scenario's when it names none.
inline constexpr tarn::ScreenSize kDemoScreen{1920, 1080};

}  // namespace tarn::simhost
