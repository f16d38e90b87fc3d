// The game's moment as the page sets it: a control for each host variable
// the state panel offers, its kind (number, flag, text) and type read from
// the registry of host variables, so that the page builds a scenario of
// them and the preview runs it; the game files are never touched.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace tarn::serve {

// [{"id", "label", "path": [names and item numbers under "host"], "kind":
// "number" | "flag" | "text", "type": the registry's}]; a record that may be
// null ("in a vehicle") is a flag: there or not.
nlohmann::json momentControls();

// The kind the page shows a registry type with; empty for none it offers.
std::string kindOfType(std::string_view type);

}  // namespace tarn::serve
