// Phone overlay (placeholder).
#include "plugin/hud/elements.h"

namespace tarn {

void drawPhone() {}

}  // namespace tarn
