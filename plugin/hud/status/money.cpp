// Money readout (placeholder).
#include "plugin/hud/elements.h"

namespace tarn {

void drawMoney() {}

}  // namespace tarn
