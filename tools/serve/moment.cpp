// The state panel's controls, from the registry of host variables.
#include "tools/serve/moment.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <vector>

#include "simhost/host/host_vars.h"

namespace tarn::serve {

namespace {

// Turns a fixed table of host-variable paths into the JSON list of controls the page shows.
// momentControls takes the entries in table order, splits each path at its slashes and emits the
// parts as names and integers. typeAt walks the same parts down the registry's description to a
// type, which kindOfType reduces to a number, flag or text. A path the registry does not know
// throws std::logic_error out of momentControls, so one stale entry costs the whole list. Nothing
// is kept between calls.
struct Control {
    const char* id;
    const char* label;
    const char* path;  // under "host", '/' between names and item numbers
};

// The current player's, in the first player record; the weapon in slot 2,
// the one the page's moments hold.
const Control kControls[] = {
    {"money", "money", "player_records/0/player_money"},
    {"wanted", "wanted level", "player_records/0/character/wanted/wanted_level"},
    {"weapon", "weapon type", "player_records/0/character/weapon_slots/2/weapon_type"},
    {"clip", "ammunition in the clip", "player_records/0/character/weapon_slots/2/ammo_in_clip"},
    {"ammo", "ammunition in all", "player_records/0/character/weapon_slots/2/ammo_total"},
    {"health", "health", "player_records/0/character/health"},
    {"armour", "armour", "player_records/0/character/armour"},
    {"hours", "clock hours", "clock_hours"},
    {"minutes", "clock minutes", "clock_minutes"},
    {"vehicle", "in a vehicle", "player_vehicle"},
    {"radio", "radio station", "player_vehicle/radio_station"},
    {"zone", "zone name", "zone_name_text"},
    {"bigMessage", "big message", "big_message_texts/0"},
    {"missionTitle", "mission title", "big_message_texts/1"},
    {"subtitle", "subtitle", "subtitle_text"},
    {"textBox", "text box", "text_box_text"},
    {"timer", "mission timer shown", "onscreen_timer/active"},
    {"timerText", "mission timer", "onscreen_timer/time_text"},
    {"counter", "counter shown", "onscreen_counters/0/active"},
    {"counterLabel", "counter label", "onscreen_counters/0/label"},
    {"counterText", "counter", "onscreen_counters/0/value_text"},
};

// An empty path gives one empty part, and a trailing or doubled slash gives an empty part too.
std::vector<std::string> split(std::string_view path) {
    std::vector<std::string> parts;
    for (std::size_t start = 0;;) {
        const std::size_t end = path.find('/', start);
        // For the last part `end` is npos; npos - start is at least the length left, so substr
        // takes the rest.
        parts.emplace_back(path.substr(start, end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

// The whole part must parse as an int: "2" does, while "2x", an empty part or a number too large
// for int counts as a name.
bool isIndex(const std::string& part) {
    int n = 0;
    const auto [p, ec] = std::from_chars(part.data(), part.data() + part.size(), n);
    return ec == std::errc() && p == part.data() + part.size();
}

// The registry's type of the variable or field at `parts`.
std::string typeAt(const std::vector<std::string>& parts) {
    std::vector<tarn::simhost::VarDoc> level = tarn::simhost::host_vars::describe();
    std::string type;
    for (const std::string& part : parts) {
        if (isIndex(part)) {
            // An item: of a list or array of records, its fields stay; of an
            // array of values, the type without its last count.
            if (type.ends_with("]")) type.erase(type.rfind('['));
            if (type.starts_with("list of ")) type.erase(0, 8);
            continue;
        }
        // `level` holds the fields of the last name matched, so a number in between leaves it
        // alone: in "player_records/0/character" the name "character" is sought among the fields
        // of player_records.
        const auto found = std::find_if(level.begin(), level.end(), [&](const auto& d) { return d.name == part; });
        if (found == level.end()) throw std::logic_error("no host variable or field " + part);
        type = found->type;
        std::vector<tarn::simhost::VarDoc> fields = found->fields;  // not assigned from inside itself
        level = std::move(fields);
    }
    return type;
}

}  // namespace

// The "or null" test comes first, so any type with that ending is a flag whatever it starts with.
std::string kindOfType(std::string_view type) {
    if (type == "bool" || type == "flag8" || type.ends_with("or null")) return "flag";
    if (type.starts_with("text") || type == "name") return "text";
    if (type.starts_with("int") || type.starts_with("uint") || type == "float") return "number";
    return {};
}

nlohmann::json momentControls() {
    nlohmann::json list = nlohmann::json::array();
    for (const Control& c : kControls) {
        const std::vector<std::string> parts = split(c.path);
        nlohmann::json path = nlohmann::json::array();
        for (const std::string& part : parts) {
            // isIndex has already parsed the part as an int, so stoi cannot throw here.
            // "player_records/0/player_money" becomes ["player_records", 0, "player_money"].
            path.push_back(isIndex(part) ? nlohmann::json(std::stoi(part)) : nlohmann::json(part));
        }
        const std::string type = typeAt(parts);
        // Each inner pair starts with a string, which makes the JSON library build an object here
        // and not an array of arrays.
        list.push_back({{"id", c.id}, {"label", c.label}, {"path", path}, {"kind", kindOfType(type)}, {"type", type}});
    }
    return list;
}

}  // namespace tarn::serve
