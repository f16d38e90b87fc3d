// Reading scenario JSON text strictly: duplicate keys refused, the JSON
// library's messages reworded.
#include "simhost/scenario/json_read.h"

#include <set>
#include <utility>
#include <vector>

namespace tarn::simhost {

namespace {

using Json = ScenarioJson;

// Refuses a key given twice in one object (JSON parsers keep one of them
// silently), naming it by its JSON path.
class DuplicateKeyCheck {
public:
    bool operator()(int, Json::parse_event_t event, Json&) {
        using E = Json::parse_event_t;
        if (event == E::object_start || event == E::array_start || event == E::value) {
            if (!open_.empty() && open_.back().array) ++open_.back().index;
        }
        if (event == E::object_start || event == E::array_start) {
            Level level;
            level.array = event == E::array_start;
            open_.push_back(std::move(level));
        }
        if (event == E::object_end || event == E::array_end) open_.pop_back();
        return true;
    }

    void key(const std::string& name) {
        Level& object = open_.back();
        if (!object.keys.insert(name).second) {
            std::string path = "$";
            for (std::size_t i = 0; i + 1 < open_.size(); ++i) {
                path = open_[i].array ? pathIndex(path, static_cast<std::size_t>(open_[i].index))
                                      : pathKey(path, open_[i].key);
            }
            fail(pathKey(path, name), "given twice");
        }
        object.key = name;
    }

private:
    struct Level {
        bool array = false;
        long index = -1;  // arrays: the item being read
        std::string key;  // objects: the key being read
        std::set<std::string> keys;
    };
    std::vector<Level> open_;
};

// "... parse error at line 3, column 5: syntax error ..." -> place and problem.
std::string jsonSyntaxMessage(const std::string& file, const std::string& what) {
    const std::size_t at = what.find("at line ");
    if (at != std::string::npos) {
        const std::size_t colon = what.find(": ", at);
        if (colon != std::string::npos) {
            return file + ": " + what.substr(at, colon - at) + ": invalid JSON: " + what.substr(colon + 2);
        }
    }
    return file + ": invalid JSON: " + jsonLibraryProblem(what);
}

}  // namespace

std::string jsonLibraryProblem(const std::string& what) {
    const std::size_t bracket = what.find("] ");
    return bracket != std::string::npos ? what.substr(bracket + 2) : what;
}

bool readJsonText(const std::string& text, const std::string& fileName, ScenarioJson& out, std::string& error) {
    DuplicateKeyCheck duplicates;
    try {
        out = Json::parse(text, [&duplicates](int depth, Json::parse_event_t event, Json& parsed) {
            if (event == Json::parse_event_t::key) duplicates.key(parsed.get_ref<const std::string&>());
            return duplicates(depth, event, parsed);
        });
    } catch (const ValueError& e) {
        error = faultMessage(fileName, e);
        return false;
    } catch (const Json::exception& e) {
        // Syntax errors, and numbers beyond what the library holds (1e400).
        error = jsonSyntaxMessage(fileName, e.what());
        return false;
    }
    return true;
}

}  // namespace tarn::simhost
