// Text box (placeholder).
#include "plugin/hud/elements.h"

namespace tarn {

void drawTextBox() {}

}  // namespace tarn
