// Findings about one settings file: what each line does to the plugin's
// settings record.
#pragma once

#include <string>
#include <vector>

#include "tools/check/check.h"
#include "tools/check/ini_reading.h"

namespace tarncheck {

// The findings of `file` (named `shownAs`), a layout file or a colour preset
// as `owner` says, against `inForce`, the record the plugin makes.
std::vector<Finding> checkSettingsFile(const IniFile& file, Owner owner, const std::string& shownAs,
                                       const tarn::HudLayout& inForce);

// The edit distance of two keys, letter case ignored.
std::size_t keyDistance(std::string_view a, std::string_view b);

}  // namespace tarncheck
