// The preview page: one HTML document with its style and script, built in.
#pragma once

#include <string>

namespace tarnserve {

// The page with `configJson` (token, screens, scenarios) in its script.
std::string pageHtml(const std::string& configJson);

}  // namespace tarnserve
