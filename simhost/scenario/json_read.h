// Reading scenario JSON text strictly: a key given twice in one object is
// refused, and the JSON library's messages are reworded as a place in the
// file and its problem.
#pragma once

#include <string>

#include "simhost/scenario/json_path.h"

namespace tarn::simhost {

// Parses `text` into `out`. False with "FILE: at line L, column C: invalid
// JSON: ..." or "FILE: at PATH: given twice" in `error`.
bool readJsonText(const std::string& text, const std::string& fileName, ScenarioJson& out, std::string& error);

// "[json.exception.type_error.302] type must be ..." -> "type must be ...".
std::string jsonLibraryProblem(const std::string& what);

}  // namespace tarn::simhost
