// Weapon icon and ammunition (placeholder).
#include "plugin/hud/elements.h"

namespace tarn {

void drawWeaponAndAmmo(float) {}

}  // namespace tarn
