// The host's own pictures: its radar map and overlays, and its stock HUD
// for the routines the plugin has not switched off.
#pragma once

#include <memory>

#include "simhost/render/image.h"
#include "simhost/render/text.h"

namespace tarn::simhost::render {

// Where the host draws its radar on a screen: an ellipse inside the
// plugin's radar frame.
struct RadarPlace {
    double cx = 0, cy = 0, rx = 0, ry = 0;
};
RadarPlace radarPlace(int width, int height);

class HostPictures {
public:
    // The round map with roads and the player arrow, made once per size.
    void radarContent(Image& frame);
    // North marker and a few blips round the map.
    void radarOverlay(Image& frame);
    // The extra radar item: a destination blip on the map's rim.
    void radarExtra(Image& frame);
    // The host's stock HUD routine `which` (1, 2 or 3).
    void stockHud(Image& frame, TextEngine& text, int which);

private:
    std::unique_ptr<Image> map_;  // RGBA with coverage in alpha
    int mapFor_[2] = {0, 0};
    int mapX_ = 0, mapY_ = 0;
};

}  // namespace tarn::simhost::render
