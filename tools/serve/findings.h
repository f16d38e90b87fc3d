// The findings of tarnhud check listed beside the picture, as the page reads
// them: {"findings": [{"file", "shown", "line", "severity", "code", "key",
// "message"}]}, "shown" being "layout" or "preset" for the two files the
// page can show, else empty.
#pragma once

#include <nlohmann/json.hpp>

#include "tools/serve/settings_edit.h"

namespace tarn::serve {

nlohmann::json findingsJson(const GameFiles& files);

}  // namespace tarn::serve
