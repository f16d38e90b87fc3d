// The built-in demo, read from the text the build put in.
#include "simhost/scenario/demo.h"

namespace tarn::simhost {

bool demoScenario(Scenario& out, std::string& error) {
    return parseScenario(std::string(demoScenarioText()), "the built-in demo", out, error);
}

}  // namespace tarn::simhost
