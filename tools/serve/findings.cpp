// Findings for the page. The checker of the settings is not part of this
// build yet, so the list is empty.
#include "tools/serve/findings.h"

namespace tarnserve {

nlohmann::json findingsJson(const GameFiles&) { return nlohmann::json{{"findings", nlohmann::json::array()}}; }

}  // namespace tarnserve
