// Reading scenario files: the JSON read strictly, every value checked in
// the order a run applies them.
#include "simhost/scenario/scenario.h"

#include <algorithm>
#include <utility>

#include "simhost/files/file_read.h"
#include "simhost/scenario/json_read.h"

namespace tarn::simhost {

namespace fs = std::filesystem;

namespace {

using Json = ScenarioJson;

// Accepts an integer JSON number from lo to hi, both included, and otherwise ends in fail() naming
// the JSON path. A value stored as floating point, such as 5.0, is refused even when it is whole.
std::int64_t readInteger(const Json& j, const std::string& path, std::int64_t lo, std::int64_t hi) {
    const std::string range = std::to_string(lo) + ".." + std::to_string(hi);
    if (!j.is_number_integer()) fail(path, "expected an integer " + range + ", got " + jsonKind(j));
    // Numbers above the signed 64-bit range are held unsigned, and get<std::int64_t>() would wrap
    // them: 18446744073709551615 would come out as -1. They are compared as unsigned first, which
    // needs hi to be non-negative.
    if (j.is_number_unsigned() && j.get<std::uint64_t>() > static_cast<std::uint64_t>(hi)) {
        fail(path, j.dump() + " is out of range " + range);
    }
    const auto v = j.get<std::int64_t>();
    if (v < lo || v > hi) fail(path, j.dump() + " is out of range " + range);
    return v;
}

// A relative path of the game folder with '/' or '\' separators, as '/'.
std::string gamePath(const std::string& raw, const std::string& path) {
    if (raw.empty()) fail(path, "an empty file path");
    if (raw.find('\0') != std::string::npos) fail(path, "a file path with a NUL character");
    std::string out;
    std::size_t start = 0;
    // The bound is <= so that a trailing separator still yields a last, empty part: for "a/" the
    // second pass starts at 2, the size of the text, and is refused below.
    while (start <= raw.size()) {
        std::size_t end = raw.find_first_of("/\\", start);
        if (end == std::string::npos) end = raw.size();
        const std::string part = raw.substr(start, end - start);
        // An empty part stands for a leading, doubled or trailing separator, as in "/a", "a//b"
        // and "a/". Refusing it also keeps absolute paths out.
        if (part.empty()) {
            fail(path, "\"" + raw + "\" is not a relative path of files in the game folder");
        }
        // With these parts refused, the path cannot climb out of the folder that applyFiles()
        // joins it to.
        if (part == "." || part == "..") fail(path, "\"" + raw + "\" may not have . or .. parts");
        if (part.find(':') != std::string::npos) fail(path, "\"" + raw + "\" may not name a drive or stream");
        out += (out.empty() ? "" : "/") + part;
        start = end + 1;
    }
    return out;
}

// Edits keep the order in which the object yields its keys, and applyFiles() works through them in
// that order. "a/b" and "a\b" are different keys but become the same path, so the later edit
// decides.
std::vector<FileEdit> readFiles(const Json& j, const std::string& path) {
    if (!j.is_object()) fail(path, "expected an object of files {path: text or null}, got " + jsonKind(j));
    std::vector<FileEdit> files;
    for (const auto& [key, value] : j.items()) {
        const std::string at = pathKey(path, key);
        // The text starts as nullopt, which means deletion; a JSON null leaves it so, while an
        // empty string is a real, empty file.
        FileEdit edit{gamePath(key, at), std::nullopt};
        if (value.is_string()) {
            edit.text = value.get<std::string>();
        } else if (!value.is_null()) {
            fail(at, "expected the file's text or null (delete it), got " + jsonKind(value));
        }
        files.push_back(std::move(edit));
    }
    return files;
}

// An empty array gives an empty list, which differs from a missing key: in a timeline entry the
// empty list releases all keys, while a missing one leaves them as they were.
std::vector<std::int32_t> readKeys(const Json& j, const std::string& path) {
    if (!j.is_array()) fail(path, "expected an array of virtual-key codes, got " + jsonKind(j));
    std::vector<std::int32_t> keys;
    for (std::size_t i = 0; i < j.size(); ++i) {
        keys.push_back(static_cast<std::int32_t>(readInteger(j[i], pathIndex(path, i), 0, 255)));
    }
    return keys;
}

[[noreturn]] void unknownKey(const std::string& path, const char* known) {
    fail(path, std::string("unknown key (the keys are: ") + known + ")");
}

RendererStep readRendererStep(const Json& j, const std::string& path) {
    // Comparing a JSON value with a string literal is simply false for other kinds, so no type
    // check is needed before it.
    if (j == "restart") return RendererStep::restart;
    if (j == "ready") return RendererStep::ready;
    fail(path, "expected \"restart\" or \"ready\", got " + (j.is_string() ? j.dump() : jsonKind(j)));
}

TimelineEntry readEntry(const Json& j, const std::string& path, std::int32_t frames) {
    if (!j.is_object()) fail(path, "expected a timeline entry (an object), got " + jsonKind(j));
    TimelineEntry entry;
    // Entries are sorted by frame later, so each keeps the path of its original place for messages
    // raised after the sort.
    entry.json_path = path;
    if (!j.contains("frame")) fail(path, "a timeline entry needs its \"frame\"");
    for (const auto& [key, value] : j.items()) {
        const std::string at = pathKey(path, key);
        if (key == "frame") {
            // Without this check a scenario of 0 frames would report the senseless range 1..0.
            if (frames < 1) fail(at, "the scenario runs no frames");
            entry.frame = static_cast<std::int32_t>(readInteger(value, at, 1, frames));
        } else if (key == "host") {
            if (!value.is_object()) fail(at, "expected an object of host variables, got " + jsonKind(value));
            // Only the kind is checked here. The variables themselves are checked in parseInto(),
            // once all entries are in the order of their frames.
            entry.host = value;
        } else if (key == "keys_down") {
            entry.keys_down = readKeys(value, at);
        } else if (key == "files") {
            entry.files = readFiles(value, at);
        } else if (key == "renderer") {
            entry.renderer = readRendererStep(value, at);
        } else {
            unknownKey(at, "frame, host, keys_down, files, renderer");
        }
    }
    return entry;
}

void parseInto(const Json& root, Scenario& s) {
    if (!root.is_object()) fail("$", "expected a scenario (an object), got " + jsonKind(root));
    if (!root.contains("frames")) fail("$", "a scenario needs its \"frames\", the number of frames to run");
    // Read ahead of the loop because show_frame and the timeline are checked against it, wherever
    // the key stands in the object.
    s.frames = static_cast<std::int32_t>(readInteger(root["frames"], "$.frames", 0, kMaxScenarioFrames));
    for (const auto& [key, value] : root.items()) {
        const std::string at = pathKey("$", key);
        if (key == "frames") continue;
        if (key == "screen") {
            if (!value.is_array() || value.size() != 2) fail(at, "expected [width, height], got " + jsonKind(value));
            s.screen_width = static_cast<std::int32_t>(readInteger(value[0], pathIndex(at, 0), 1, 65535));
            s.screen_height = static_cast<std::int32_t>(readInteger(value[1], pathIndex(at, 1), 1, 65535));
        } else if (key == "frame_step") {
            // Read through the host variable's own rules (numbers, "inf", ...).
            SimState scratch;
            // The value is wrapped in an object of one key, the form host_vars::apply() takes;
            // only frame_step is then copied out of the scratch state.
            host_vars::apply(Json{{"frame_step", value}}, scratch, "$", host_vars::Stage::initial);
            s.frame_step = scratch.frame_step;
        } else if (key == "show_frame") {
            if (s.frames < 1) fail(at, "the scenario runs no frames");
            s.show_frame = static_cast<std::int32_t>(readInteger(value, at, 1, s.frames));
        } else if (key == "clock_ms") {
            s.clock_ms = static_cast<std::uint32_t>(readInteger(value, at, 0, 4294967295LL));
        } else if (key == "files") {
            s.files = readFiles(value, at);
        } else if (key == "host") {
            if (!value.is_object()) fail(at, "expected an object of host variables, got " + jsonKind(value));
            s.host = value;
        } else if (key == "timeline") {
            if (!value.is_array()) fail(at, "expected an array of timeline entries, got " + jsonKind(value));
            for (std::size_t i = 0; i < value.size(); ++i) {
                s.timeline.push_back(readEntry(value[i], pathIndex(at, i), s.frames));
            }
        } else {
            unknownKey(at, "screen, frames, show_frame, frame_step, clock_ms, files, host, timeline");
        }
    }
    // runNextFrame() walks the entries forward and stops at the first whose frame is not the
    // current one, so they must be ascending. The sort is stable so that entries of one frame keep
    // their order in the file: frames 5, 2, 5 become 2, first 5, second 5.
    std::stable_sort(s.timeline.begin(), s.timeline.end(),
                     [](const TimelineEntry& a, const TimelineEntry& b) { return a.frame < b.frame; });
    // Every value is checked now, in the order the run applies them, so
    // that nothing fails once frames run.
    SimState scratch;
    applyScenarioStart(s, scratch);
    for (const TimelineEntry& entry : s.timeline) {
        // A null host means the entry had no "host" key. All entries go through the same scratch
        // state, so each is checked against what the earlier ones left.
        if (!entry.host.is_null()) {
            host_vars::apply(entry.host, scratch, pathKey(entry.json_path, "host"), host_vars::Stage::timeline);
        }
    }
}

}  // namespace

// The scenario is built in a local and moved to `out` only at the end, so a failure leaves `out`
// untouched and puts the reason in `error`. The exceptions caught here do not reach the caller.
bool parseScenario(const std::string& text, const std::string& fileName, Scenario& out, std::string& error) {
    Json root;
    if (!readJsonText(text, fileName, root, error)) return false;
    Scenario s;
    s.file = fileName;
    try {
        parseInto(root, s);
    } catch (const ValueError& e) {
        error = faultMessage(fileName, e);
        return false;
    } catch (const Json::exception& e) {
        error = fileName + ": " + jsonLibraryProblem(e.what());
        return false;
    }
    out = std::move(s);
    return true;
}

bool loadScenario(const fs::path& file, Scenario& out, std::string& error) {
    std::string text;
    if (!readRegularFile(file, kMaxScenarioBytes, text, error, "scenario file")) return false;
    return parseScenario(text, file.string(), out, error);
}

// Used both by the check in parseInto() and by the runner on the real host, so the two see the
// same start state.
void applyScenarioStart(const Scenario& scenario, SimState& state) {
    state.screen_width = scenario.screen_width;
    state.screen_height = scenario.screen_height;
    // Taken from the scenario's own screen: 1920 x 1080 gives about 1.778. The parser keeps the
    // height at 1 or more, so a parsed scenario does not divide by zero.
    state.host_aspect_ratio = static_cast<float>(scenario.screen_width) / static_cast<float>(scenario.screen_height);
    state.frame_step = scenario.frame_step;
    state.host_clock_ms = scenario.clock_ms;
    // Applied last so that a host variable wins over the screen, frame step and clock set above.
    host_vars::apply(scenario.host, state, "$.host", host_vars::Stage::initial);
}

}  // namespace tarn::simhost
