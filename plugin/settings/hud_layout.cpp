// Layout settings (placeholder loader).
#include "plugin/settings/hud_layout.h"

namespace tarn {

HudLayout g_layout{};

void loadSettings() {}

}  // namespace tarn
