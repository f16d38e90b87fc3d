// Wanted stars (placeholder).
#include "plugin/hud/elements.h"

namespace tarn {

void drawWantedStars() {}

}  // namespace tarn
