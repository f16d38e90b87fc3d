// Weapon sights (placeholder).
#include "plugin/hud/elements.h"

namespace tarn {

void drawWeaponSights() {}
void checkHudToggle() {}

}  // namespace tarn
