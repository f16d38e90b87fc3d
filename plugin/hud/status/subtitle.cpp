// Subtitle line (placeholder).
#include "plugin/hud/elements.h"

namespace tarn {

void drawSubtitle() {}

}  // namespace tarn
