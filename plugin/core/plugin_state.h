// The plugin's own state between handler calls, grouped by lifetime.
#pragma once

#include <cstdint>

#include "plugin/core/fade_window.h"

namespace tarn {

// Per frame: written by the frame driver just before it calls each readout.
struct FrameHandoff {
    std::int32_t moneyAlpha;   // low 8 bits: the money readout's alpha
    std::int32_t weaponAlpha;  // low 8 bits: the weapon readout's alpha
};
extern FrameHandoff g_frame;

// For the process: windows, instants and alphas the elements keep between
// frames. All zero at module load; never reset.
struct ElementState {
    FadeWindow moneyWindow;
    FadeWindow weaponWindow;
    float bigMessageAlpha;         // alpha of big message slot 0
    float missionTitleAlpha;       // alpha of big message slot 1
    ShowUntil radioShown;          // the radio strip shows until then
    ShowUntil phoneOut;            // the phone is out until then
    ShowUntil phoneClosing;        // the slide-down runs until then
};
extern ElementState g_state;

}  // namespace tarn
