// JSON paths and the scenario faults reported at them.
#include "simhost/scenario/json_path.h"

#include <utility>

#include "simhost/formats/trace_json.h"

namespace tarn::simhost {

// The base class is initialized first, so what() is composed from both strings before they are
// moved into the members.
ValueError::ValueError(std::string path, std::string problem)
    : std::runtime_error(path + ": " + problem), path_(std::move(path)), problem_(std::move(problem)) {}

void fail(const std::string& path, std::string problem) { throw ValueError(path, std::move(problem)); }

std::string faultMessage(const std::string& file, const std::string& path, const std::string& problem) {
    return file + ": at " + path + ": " + problem;
}

namespace {

// Accepts ASCII letters, digits and underscores, with a digit allowed in front. An empty key is
// refused so that pathKey quotes it and it stays visible in the path.
bool isIdentifier(std::string_view key) {
    if (key.empty()) return false;
    for (const char c : key) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok) return false;
    }
    return true;
}

}  // namespace

// "frame" under $ gives $.frame, while "hud/a.txt" under $.files is written in quotes and
// brackets, since its slash and dot would blur the path.
std::string pathKey(const std::string& path, std::string_view key) {
    if (isIdentifier(key)) return path + "." + std::string(key);
    std::string quoted;
    JsonWriter(quoted).string(key);
    return path + "[" + quoted + "]";
}

std::string pathIndex(const std::string& path, std::size_t index) { return path + "[" + std::to_string(index) + "]"; }

std::string jsonKind(const ScenarioJson& value) {
    switch (value.type()) {
        case ScenarioJson::value_t::null: return "null";
        case ScenarioJson::value_t::boolean: return "a boolean";
        case ScenarioJson::value_t::number_integer:
        // The library stores non-negative parsed integers as unsigned and negative ones as signed;
        // messages make no difference.
        case ScenarioJson::value_t::number_unsigned: return "an integer";
        case ScenarioJson::value_t::number_float: return "a number with a fraction";
        case ScenarioJson::value_t::string: return "a string";
        case ScenarioJson::value_t::array: return "an array";
        case ScenarioJson::value_t::object: return "an object";
        default: return "an unknown value";
    }
}

}  // namespace tarn::simhost
