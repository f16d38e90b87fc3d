// The registry of host variables: every variable of SimState under its
// HostGame name, with the codec that reads it from a scenario and writes it
// into a snapshot. One table drives scenario parsing, the defaults, the
// documentation check and the per-frame "vars" line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "simhost/scenario/json_path.h"
#include "simhost/host/sim_state.h"
#include "simhost/formats/trace_json.h"

namespace tarn::simhost {

// A variable or record field and what it holds, for the documentation.
struct VarDoc {
    std::string name;
    std::string type;
    std::vector<VarDoc> fields;  // record fields (of the record, or of each item / the value)
};

namespace host_vars {

// Where a "host" object is applied: the scenario's start, or a timeline
// entry (variables that take effect only at load may not change there).
enum class Stage { initial, timeline };

// Assigns every variable the object names. Records merge field by field and
// arrays item by item (fields and items not given keep their value); a list
// of variable length takes the length given. Throws ValueError.
void apply(const ScenarioJson& host, SimState& state, const std::string& path, Stage stage);

// Every variable, in registry order, as one JSON object that apply() reads
// back to the same state.
void write(JsonWriter& out, const SimState& state);

// Every variable with its type and its record fields.
std::vector<VarDoc> describe();

// The JSON of a variable's default (a default SimState), or "" when unknown.
std::string defaultJson(std::string_view variable);

}  // namespace host_vars
}  // namespace tarn::simhost
