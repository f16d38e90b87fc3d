// Fuzz check: the scenario reader and the snapshot round trip.
#include <string>

#include "simhost/host_vars.h"
#include "simhost/scenario.h"
#include "simhost/trace_json.h"
#include "tests/fuzz/fuzz_checks.h"

namespace tarnfuzz {

namespace {

std::string snapshot(const tarnhost::SimState& state) {
    std::string out;
    tarnhost::JsonWriter writer(out);
    tarnhost::host_vars::write(writer, state);
    return out;
}

// The state a scenario reaches once its start and every timeline entry's
// host variables are applied, as its snapshot.
std::string finalSnapshot(const tarnhost::Scenario& s) {
    tarnhost::SimState state;
    tarnhost::applyScenarioStart(s, state);
    for (const tarnhost::TimelineEntry& e : s.timeline) {
        if (!e.host.is_null()) tarnhost::host_vars::apply(e.host, state, "$", tarnhost::host_vars::Stage::timeline);
    }
    return snapshot(state);
}

}  // namespace

void checkScenario(Bytes bytes) {
    const std::string text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    tarnhost::Scenario s;
    std::string error;
    if (!tarnhost::parseScenario(text, "fuzz.json", s, error)) {
        if (error.rfind("fuzz.json: ", 0) != 0) broken("scenario", "a refusal that does not name the file");
        return;
    }
    const std::string first = finalSnapshot(s);
    // The snapshot pasted as a scenario's host starts a run from that state.
    tarnhost::Scenario seeded;
    const std::string again = "{\"frames\": 0, \"host\": " + first + "}";
    if (!tarnhost::parseScenario(again, "snapshot.json", seeded, error)) {
        broken("scenario", ("a snapshot is refused as a scenario's host: " + error).c_str());
    }
    if (finalSnapshot(seeded) != first) broken("scenario", "a snapshot applied back gives another snapshot");
}

}  // namespace tarnfuzz
