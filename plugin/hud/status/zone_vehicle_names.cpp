// Zone and vehicle names (placeholder).
#include "plugin/hud/elements.h"

namespace tarn {

void drawZoneName() {}
void drawVehicleName() {}

}  // namespace tarn
