// Where the layout file's values put the HUD's elements: an element its
// keys move or size that leaves a screen, or meets another element there,
// when with the defaults it does neither; on each screen the tools show.
#pragma once

#include <filesystem>
#include <vector>

#include "tools/check/check.h"
#include "tools/check/ini_reading.h"

namespace tarn::check {

// The findings of the layout file `layout` (named `shownAs`) of the game
// folder `gameDir`, whose record in force is `inForce`, from the draw calls
// at the end of each moment of the built-in demo, run with the plugin
// `module` on a copy of the folder.
// Nothing when no layout key differs from its default, or when the plugin
// or the renderer's fonts are not there to run it.
std::vector<Finding> checkPlacement(const IniFile& layout, const std::string& shownAs, const tarn::HudLayout& inForce,
                                    const std::filesystem::path& gameDir, const std::filesystem::path& module);

}  // namespace tarn::check
