// Radio strip (placeholder).
#include "plugin/hud/elements.h"

namespace tarn {

void drawRadioIcons() {}

}  // namespace tarn
