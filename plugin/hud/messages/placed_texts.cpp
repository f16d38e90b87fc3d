// Placed text lines (placeholder).
#include "plugin/hud/elements.h"

namespace tarn {

void drawPlacedTexts() {}

}  // namespace tarn
