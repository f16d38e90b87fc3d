// Radar frame and rings (placeholder).
#include "plugin/hud/elements.h"

namespace tarn {

void drawRadarFrame() {}

}  // namespace tarn
