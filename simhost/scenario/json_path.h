// Places in a scenario's JSON and the errors found there: JSON paths such as
// $.host.player_records[0].character.health, and one way to report them.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace tarn::simhost {

// Scenario JSON keeps the order of its objects' keys, so the first fault in
// the file is the one reported.
using ScenarioJson = nlohmann::ordered_json;

// A value that does not fit its variable: where (a JSON path) and what is wrong.
class ValueError : public std::runtime_error {
public:
    ValueError(std::string path, std::string problem);
    const std::string& path() const { return path_; }
    const std::string& problem() const { return problem_; }

private:
    std::string path_;
    std::string problem_;
};

// Throws ValueError(path, problem).
[[noreturn]] void fail(const std::string& path, std::string problem);

// "FILE: at PATH: PROBLEM", the message of a fault in a scenario file.
std::string faultMessage(const std::string& file, const std::string& path, const std::string& problem);
inline std::string faultMessage(const std::string& file, const ValueError& e) {
    return faultMessage(file, e.path(), e.problem());
}

// JSON path helpers: $.a.b[3]; keys that are not identifiers are quoted.
std::string pathKey(const std::string& path, std::string_view key);
std::string pathIndex(const std::string& path, std::size_t index);
// "integer", "string", ... for messages.
std::string jsonKind(const ScenarioJson& value);

}  // namespace tarn::simhost
