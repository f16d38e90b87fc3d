// The built-in demo: the scenario file docs/demo.json, built into the
// program. It opens on a moment of a mission at night and goes on through
// the elements that moment leaves out.
#pragma once

#include <string>
#include <string_view>

#include "simhost/scenario/scenario.h"

namespace tarn::simhost {

// The demo's scenario file as built in (made from docs/demo.json by the build).
std::string_view demoScenarioText();

// The demo read as a scenario. False with a message only when the file
// built in is faulty.
bool demoScenario(Scenario& out, std::string& error);

}  // namespace tarn::simhost
