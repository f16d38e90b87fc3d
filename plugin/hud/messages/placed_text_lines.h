// The loop over the host's placed text lines, shared by the two passes that
// draw them in a frame.
#pragma once

namespace tarn {

// Draws every non-empty placed text line in table order, each with its own
// style; tests no flag.
void drawPlacedTextLines();

}  // namespace tarn
