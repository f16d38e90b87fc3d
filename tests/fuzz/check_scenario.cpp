// Fuzz check: the scenario reader and the snapshot round trip.
#include <string>

#include "simhost/host/host_vars.h"
#include "simhost/scenario/scenario.h"
#include "simhost/formats/trace_json.h"
#include "tests/fuzz/fuzz_checks.h"

namespace tarn::fuzz {

namespace {

std::string snapshot(const tarn::simhost::SimState& state) {
    std::string out;
    tarn::simhost::JsonWriter writer(out);
    tarn::simhost::host_vars::write(writer, state);
    return out;
}

// The state a scenario reaches once its start and every timeline entry's
// host variables are applied, as its snapshot.
std::string finalSnapshot(const tarn::simhost::Scenario& s) {
    tarn::simhost::SimState state;
    tarn::simhost::applyScenarioStart(s, state);
    for (const tarn::simhost::TimelineEntry& e : s.timeline) {
        if (!e.host.is_null())
            tarn::simhost::host_vars::apply(e.host, state, "$", tarn::simhost::host_vars::Stage::timeline);
    }
    return snapshot(state);
}

}  // namespace

void checkScenario(Bytes bytes) {
    const std::string text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    tarn::simhost::Scenario s;
    std::string error;
    if (!tarn::simhost::parseScenario(text, "fuzz.json", s, error)) {
        if (error.rfind("fuzz.json: ", 0) != 0) broken("scenario", "a refusal that does not name the file");
        return;
    }
    const std::string first = finalSnapshot(s);
    // The snapshot pasted as a scenario's host starts a run from that state.
    tarn::simhost::Scenario seeded;
    const std::string again = "{\"frames\": 0, \"host\": " + first + "}";
    if (!tarn::simhost::parseScenario(again, "snapshot.json", seeded, error)) {
        broken("scenario", ("a snapshot is refused as a scenario's host: " + error).c_str());
    }
    if (finalSnapshot(seeded) != first) broken("scenario", "a snapshot applied back gives another snapshot");
}

}  // namespace tarn::fuzz
