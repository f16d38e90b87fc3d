// The textures of the four default dictionaries, each drawn procedurally.
#pragma once

#include <vector>

#include "simhost/txd_format.h"

namespace assetgen {

using Textures = std::vector<tarnhost::txd::TextureImage>;

Textures mainTextures();    // the star, the ring fill steps, the radar frames
Textures weaponTextures();  // weapon pictograms "0".."34" and the sight images
Textures radioTextures();   // station logos "0".."10"
Textures phoneTextures();   // the handset

}  // namespace assetgen
