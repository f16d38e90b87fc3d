// The findings listed beside the picture, as the page reads them:
// {"findings": [{"file", "line", "severity", "message"}]}.
#pragma once

#include <nlohmann/json.hpp>

#include "tools/serve/settings_edit.h"

namespace tarnserve {

nlohmann::json findingsJson(const GameFiles& files);

}  // namespace tarnserve
