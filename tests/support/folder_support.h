// The folders and files the tests make: a temporary copy of the default
// game folder.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "simhost/files/temp_folder.h"

namespace tarn::test {

// Makes `game` (named from `prefix`) and copies the default game folder
// into it; false with the reason in `error`.
bool copyDefaultGameFolder(tarn::simhost::TempFolder& game, std::string_view prefix, std::string& error);

}  // namespace tarn::test
