// The scene behind the HUD: a generated street at dusk, the same pixels
// for the same size every time.
#pragma once

#include "simhost/render/image.h"

namespace tarn::simhost::render {

Image generatedBackdrop(int width, int height);

}  // namespace tarn::simhost::render
