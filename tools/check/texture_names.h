// The texture names the HUD looks up in each of its dictionaries.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tarn::check {

// The four dictionary file names, in loading order.
std::span<const char* const> dictionaryFiles();

// The names the HUD looks up in the dictionary file `fileName` ("weaps.txd",
// ...), the radar frame's chosen by `radarType`; null for another file name.
const std::vector<std::string>* namesLookedUp(const std::string& fileName, std::int32_t radarType);

}  // namespace tarn::check
