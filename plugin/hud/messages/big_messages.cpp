// Big messages (placeholder).
#include "plugin/hud/elements.h"

namespace tarn {

void drawBigMessage() {}
void drawMissionMessages() {}

}  // namespace tarn
