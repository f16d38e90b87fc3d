// Findings about one settings file: what each line does to the plugin's
// settings record.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "tools/check/check.h"
#include "tools/check/ini_reading.h"

namespace tarn::check {

// The findings of `file` (named `shownAs`), a layout file or a colour preset
// as `owner` says, against `inForce`, the record the plugin makes.
std::vector<Finding> checkSettingsFile(const IniFile& file, Owner owner, const std::string& shownAs,
                                       const tarn::HudLayout& inForce);

// The edit distance of two keys, letter case ignored; once it is sure to
// exceed `limit`, limit + 1 without working it out further.
constexpr std::size_t kUnbounded = static_cast<std::size_t>(-1);
std::size_t keyDistance(std::string_view a, std::string_view b, std::size_t limit = kUnbounded);

}  // namespace tarn::check
