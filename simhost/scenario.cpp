// Scenario files: parsing and checking them, and playing them on the host.
#include "simhost/scenario.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <utility>

#include "boundary/host_game.h"
#include "simhost/file_read.h"
#include "simhost/folder_copy.h"
#include "simhost/system.h"
#include "simhost/temp_folder.h"
#include "simhost/utf8_path.h"

namespace tarnhost {

namespace fs = std::filesystem;

namespace {

using Json = ScenarioJson;

// Returns an integer of `lo`..`hi` or throws through fail(). Only JSON integers pass: 3.0 is a
// float to the library and is refused even though it is whole. `hi` must not be negative, because
// the unsigned check casts it.
std::int64_t readInteger(const Json& j, const std::string& path, std::int64_t lo, std::int64_t hi) {
    const std::string range = std::to_string(lo) + ".." + std::to_string(hi);
    if (!j.is_number_integer()) fail(path, "expected an integer " + range + ", got " + jsonKind(j));
    // Compared while still unsigned, since a number above the int64 maximum turns negative when
    // converted: 18446744073709551615 would become -1.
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
    // `<=` lets the loop run once more after a trailing separator, so "a/" yields an empty last
    // part and is refused, as are "/a" and "a//b". For "a\b" the parts are "a" and "b", and start
    // ends at 4, past the size of 3.
    while (start <= raw.size()) {
        std::size_t end = raw.find_first_of("/\\", start);
        if (end == std::string::npos) end = raw.size();
        const std::string part = raw.substr(start, end - start);
        if (part.empty()) {
            fail(path, "\"" + raw + "\" is not a relative path of files in the game folder");
        }
        // applyFiles joins the result to the run's folder, so a ".." part would lead out of it.
        if (part == "." || part == "..") fail(path, "\"" + raw + "\" may not have . or .. parts");
        if (part.find(':') != std::string::npos) fail(path, "\"" + raw + "\" may not name a drive or stream");
        out += (out.empty() ? "" : "/") + part;
        start = end + 1;
    }
    return out;
}

// Keeps the edits in the order of the object's keys, which is the order applyFiles carries them
// out. Keys are compared as written, so "a/b" and "a\b" give two edits of one path and the later
// one wins.
std::vector<FileEdit> readFiles(const Json& j, const std::string& path) {
    if (!j.is_object()) fail(path, "expected an object of files {path: text or null}, got " + jsonKind(j));
    std::vector<FileEdit> files;
    for (const auto& [key, value] : j.items()) {
        const std::string at = pathKey(path, key);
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

// An empty array is valid and differs from a missing "keys_down": it gives an empty list, which
// replaces the keys held, while a missing one leaves them as they are.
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
    if (j == "restart") return RendererStep::restart;
    if (j == "ready") return RendererStep::ready;
    fail(path, "expected \"restart\" or \"ready\", got " + (j.is_string() ? j.dump() : jsonKind(j)));
}

// `frames` is the scenario's frame count and the upper limit of "frame", so the caller must have
// read it already. Host variables are only stored here; parseInto checks their values once the
// timeline is sorted.
TimelineEntry readEntry(const Json& j, const std::string& path, std::int32_t frames) {
    if (!j.is_object()) fail(path, "expected a timeline entry (an object), got " + jsonKind(j));
    TimelineEntry entry;
    entry.json_path = path;
    if (!j.contains("frame")) fail(path, "a timeline entry needs its \"frame\"");
    for (const auto& [key, value] : j.items()) {
        const std::string at = pathKey(path, key);
        if (key == "frame") {
            // With no frames the range would read 1..0, so this case gets its own message.
            if (frames < 1) fail(at, "the scenario runs no frames");
            entry.frame = static_cast<std::int32_t>(readInteger(value, at, 1, frames));
        } else if (key == "host") {
            if (!value.is_object()) fail(at, "expected an object of host variables, got " + jsonKind(value));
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
    // Read ahead of the loop because timeline entries are checked against it, wherever "frames"
    // stands in the file. The contains() test above is needed: operator[] on a const object
    // requires the key to exist.
    s.frames = static_cast<std::int32_t>(readInteger(root["frames"], "$.frames", 0, kMaxScenarioFrames));
    for (const auto& [key, value] : root.items()) {
        const std::string at = pathKey("$", key);
        if (key == "frames") continue;
        if (key == "screen") {
            if (!value.is_array() || value.size() != 2) fail(at, "expected [width, height], got " + jsonKind(value));
            s.screen_width = static_cast<std::int32_t>(readInteger(value[0], pathIndex(at, 0), 1, 65535));
            // The lower limit of 1 also keeps the height from being a zero divisor in
            // applyScenarioStart.
            s.screen_height = static_cast<std::int32_t>(readInteger(value[1], pathIndex(at, 1), 1, 65535));
        } else if (key == "frame_step") {
            // Read through the host variable's own rules (numbers, "inf", ...).
            SimState scratch;
            // The value is wrapped as a one-variable object, applied to a throwaway state and read
            // back from there.
            host_vars::apply(Json{{"frame_step", value}}, scratch, "$", host_vars::Stage::initial);
            s.frame_step = scratch.frame_step;
        } else if (key == "clock_ms") {
            // The upper limit is the largest uint32, so the cast loses nothing.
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
            unknownKey(at, "screen, frames, frame_step, clock_ms, files, host, timeline");
        }
    }
    // runNextFrame walks the timeline with one forward cursor and needs it in frame order. The
    // sort is stable so that entries of one frame keep their file order: frames 5, 2, 5 become 2,
    // 5, 5 with the first 5 still ahead. Each json_path was set before the sort and still names
    // the place in the file.
    std::stable_sort(s.timeline.begin(), s.timeline.end(),
                     [](const TimelineEntry& a, const TimelineEntry& b) { return a.frame < b.frame; });
    // Every value is checked now, in the order the run applies them, so
    // that nothing fails once frames run.
    SimState scratch;
    // One scratch state goes through the start and then each entry, so a later entry is checked on
    // top of the values earlier ones left.
    applyScenarioStart(s, scratch);
    for (const TimelineEntry& entry : s.timeline) {
        if (!entry.host.is_null()) {
            host_vars::apply(entry.host, scratch, pathKey(entry.json_path, "host"), host_vars::Stage::timeline);
        }
    }
}

// "[json.exception.type_error.302] type must be ..." -> "type must be ...".
std::string jsonLibraryProblem(const std::string& what) {
    const std::size_t bracket = what.find("] ");
    return bracket != std::string::npos ? what.substr(bracket + 2) : what;
}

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

// Carries out the edits in order and stops at the first failure; edits already made stay. Paths
// must come from gamePath, because joining an absolute path would replace `folder` altogether.
bool applyFiles(const fs::path& folder, const std::vector<FileEdit>& files, std::string& error) {
    for (const FileEdit& edit : files) {
        const fs::path target = folder / pathFromUtf8(edit.path);
        std::error_code ec;
        // Only a missing text deletes. An empty string is a text and writes an empty file.
        // Deleting something that does not exist is no error for remove_all.
        if (!edit.text) {
            fs::remove_all(target, ec);
            if (ec) {
                error = edit.path + ": cannot delete it from the game folder: " + ec.message();
                return false;
            }
            continue;
        }
        // The error code is not looked at here: if the parent folder could not be made, the open
        // below fails and the stream check reports it.
        fs::create_directories(target.parent_path(), ec);
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        out << *edit.text;
        // Closed before the check so that a failure to flush the last bytes shows in the stream's
        // state too.
        out.close();
        if (!out) {
            error = edit.path + ": cannot write it in the game folder " + folder.string();
            return false;
        }
    }
    return true;
}

}  // namespace

namespace {

// Refuses a key given twice in one object (JSON parsers keep one of them
// silently), naming it by its JSON path.
class DuplicateKeyCheck {
public:
    // Parser callback that keeps `open_` in step with the nesting. A value, object or array that
    // starts inside an array is its next item, so the index is raised before the new level is
    // pushed. In [10, {"a": 1}] the 10 makes it 0 and the object makes it 1. Returning true keeps
    // the parsed element.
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

    // Needs an open object, which the parser guarantees for key events. The path is built from the
    // enclosing levels only, then `name` is added: a second "frame" in the first timeline entry
    // goes $, $.timeline, $.timeline[0], $.timeline[0].frame.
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
        // Remembered so that a fault in a value nested under this key can name it in its path.
        object.key = name;
    }

private:
    struct Level {
        bool array = false;
        // Starts at -1 because each item raises it first, which gives the first item index 0.
        long index = -1;       // arrays: the item being read
        std::string key;       // objects: the key being read
        std::set<std::string> keys;
    };
    // The objects and arrays now open, outermost first. Each level has its own key set, so the
    // same key in two sibling objects is no duplicate.
    std::vector<Level> open_;
};

}  // namespace

// Works in two passes: the text becomes a JSON tree while duplicates are refused, then parseInto
// turns the tree into a scenario. `out` is assigned only after both succeed, so a failure leaves
// it as it was.
bool parseScenario(const std::string& text, const std::string& fileName, Scenario& out, std::string& error) {
    Json root;
    DuplicateKeyCheck duplicates;
    try {
        // The check is captured by reference because the callback is held in a std::function,
        // which may be copied; the nesting state must stay one object.
        root = Json::parse(text, [&duplicates](int depth, Json::parse_event_t event, Json& parsed) {
            if (event == Json::parse_event_t::key) duplicates.key(parsed.get<std::string>());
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
    Scenario s;
    s.file = fileName;
    try {
        parseInto(root, s);
    } catch (const ValueError& e) {
        error = faultMessage(fileName, e);
        return false;
    } catch (const Json::exception& e) {
        // A library error raised while values are read carries no JSON path, so only the file is
        // named.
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

// Used twice: on a scratch state while parsing and on the real host in startHost. The "host"
// variables go last, so they act on top of the screen, step and clock set above. The aspect ratio
// is derived, 1920 by 1080 giving about 1.778.
void applyScenarioStart(const Scenario& scenario, SimState& state) {
    state.screen_width = scenario.screen_width;
    state.screen_height = scenario.screen_height;
    state.host_aspect_ratio = static_cast<float>(scenario.screen_width) / static_cast<float>(scenario.screen_height);
    state.frame_step = scenario.frame_step;
    state.host_clock_ms = scenario.clock_ms;
    host_vars::apply(scenario.host, state, "$.host", host_vars::Stage::initial);
}

RunOptions defaultRunOptions() {
    fs::path dir = sys::executableFolder();
    std::error_code ec;
    // Without an executable folder the current one is used; if that fails too, `dir` stays empty
    // and both paths are relative.
    if (dir.empty()) dir = fs::current_path(ec);
    return RunOptions{dir / sys::kPluginFileName, dir / "gamefiles"};
}

bool holdsAssetFolder(const fs::path& gameDir, std::string& error) {
    std::error_code ec;
    // The error code overload does not throw, so a folder that cannot be examined is reported as
    // missing.
    if (fs::is_directory(gameDir / tarn::asset_path::kFolder, ec)) return true;
    error = gameDir.string() + ": the game folder has no asset folder " + tarn::asset_path::kFolder;
    return false;
}

// Takes the two options and their values out of `args` and leaves the rest in order: {"--plugin",
// "p", "play"} becomes {"play"}. A repeated option keeps its last value. On failure `args` is
// unchanged, but options read before the fault are already set.
bool takeRunOptions(std::vector<std::string>& args, RunOptions& options, std::string& error) {
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--plugin" || a == "--game-dir") {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            (a == "--plugin" ? options.plugin : options.game_dir) = args[++i];
            continue;
        }
        rest.push_back(a);
    }
    args = std::move(rest);
    return true;
}

// --- ScenarioRunner -------------------------------------------------------------

ScenarioRunner::~ScenarioRunner() {
    // Must precede the reset, since it calls into `host_`. The removeFolder() below does nothing
    // if finish() already removed the folder.
    finish();
    host_.reset();
    removeFolder();
}

void ScenarioRunner::removeFolder() {
    // An empty `folder_` means there is none, which makes repeated calls harmless.
    if (folder_.empty()) return;
    std::error_code ec;
    fs::remove_all(folder_, ec);
    folder_.clear();
}

namespace {

// The plugin module and the game folder a run takes, before anything is made.
bool checkRunOptions(const RunOptions& options, std::string& error) {
    std::error_code ec;
    if (!fs::is_regular_file(options.plugin, ec)) {
        error = options.plugin.string() + ": plugin module not found (build it, or give --plugin FILE)";
        return false;
    }
    if (!fs::is_directory(options.game_dir, ec)) {
        error = options.game_dir.string() + ": default game folder not found (build it, or give --game-dir DIR)";
        return false;
    }
    return holdsAssetFolder(options.game_dir, error);
}

}  // namespace

// A fresh copy of the game folder with the scenario's files written into it.
bool ScenarioRunner::makeGameFolder(const Scenario& scenario, const RunOptions& options, std::string& error) {
    // The run works on a copy because scenario and timeline edits write and delete files;
    // options.game_dir itself is only read. Each failure after this point removes the copy again.
    folder_ = makeTempFolder("tarnhud-scenario-", error);
    if (folder_.empty()) return false;
    std::error_code ec;
    copyFolderInto(options.game_dir, folder_, ec);
    if (ec) {
        error = options.game_dir.string() + ": cannot copy the game folder: " + ec.message();
        removeFolder();
        return false;
    }
    if (!applyFiles(folder_, scenario.files, error)) {
        error = scenario.file + ": " + error;
        removeFolder();
        return false;
    }
    return true;
}

// The host on the game folder, in the scenario's start state, with the plugin loaded.
bool ScenarioRunner::startHost(const RunOptions& options, std::string& error) {
    host_ = std::make_unique<SimHost>(folder_);
    try {
        // Set before loadPlugin so that the start values are in place when the plugin loads. A
        // parsed scenario has passed this check before, but one altered since, as runToTheEnd may
        // do, can still throw.
        applyScenarioStart(scenario_, host_->state);
    } catch (const ValueError& e) {
        error = faultMessage(scenario_.file, e);
        host_.reset();
        removeFolder();
        return false;
    }
    if (!host_->loadPlugin(options.plugin, error)) {
        host_.reset();
        removeFolder();
        return false;
    }
    return true;
}

bool ScenarioRunner::prepare(const Scenario& scenario, const RunOptions& options, std::string& error) {
    // Ends an earlier run first, so one runner can be prepared again. It also leaves `finished_`
    // true, and a failure below keeps it so: runNextFrame then returns false and finish() does not
    // touch the missing host.
    finish();
    host_.reset();
    removeFolder();
    if (!checkRunOptions(options, error) || !makeGameFolder(scenario, options, error)) return false;
    // Copied before startHost, which reads the member and not the parameter.
    scenario_ = scenario;
    if (!startHost(options, error)) return false;
    host_->rendererReady();
    next_entry_ = 0;
    frame_ = 0;
    error_.clear();
    finished_ = false;
    return true;
}

// Frames count from 1 and `frame_` is the last one completed: with 3 frames, k runs 1, 2, 3 and
// the fourth call returns false. False also means a failed entry, which `error_` tells apart from
// the normal end.
bool ScenarioRunner::runNextFrame() {
    if (finished_ || frame_ >= scenario_.frames) return false;
    const std::int32_t k = frame_ + 1;
    while (next_entry_ < scenario_.timeline.size() && scenario_.timeline[next_entry_].frame == k) {
        const TimelineEntry& entry = scenario_.timeline[next_entry_++];
        std::string why;
        // Files, host variables and keys change before the renderer step, so a restart already
        // meets the entry's new state.
        if (!applyFiles(folder_, entry.files, why)) {
            error_ = faultMessage(scenario_.file, entry.json_path, why);
            return false;
        }
        try {
            if (!entry.host.is_null()) {
                host_vars::apply(entry.host, host_->state, pathKey(entry.json_path, "host"),
                                 host_vars::Stage::timeline);
            }
        } catch (const ValueError& e) {
            error_ = faultMessage(scenario_.file, e);
            return false;
        }
        if (entry.keys_down) host_->state.keys_down = *entry.keys_down;
        // A restart passes both tests, shutdown and then ready; "ready" passes only the second.
        if (entry.renderer == RendererStep::restart) host_->rendererShutdown();
        if (entry.renderer != RendererStep::none) host_->rendererReady();
    }
    host_->runFrame();
    frame_ = k;
    return true;
}

// Runs its steps once per prepared run. The renderer is shut down while the plugin is still
// loaded, and the folder goes last. `host_` is kept so that its trace can be read afterwards.
void ScenarioRunner::finish() {
    if (finished_) return;
    finished_ = true;
    host_->rendererShutdown();
    host_->unloadPlugin();
    removeFolder();
}

// Takes the scenario by value because a given width changes it; a width of 0 or less keeps the
// scenario's own screen. On failure `run` is untouched and the runner's destructor cleans up.
bool runToTheEnd(Scenario scenario, const RunOptions& where, std::int32_t width, std::int32_t height,
                 ScenarioRun& run, std::string& error) {
    if (width > 0) {
        scenario.screen_width = width;
        scenario.screen_height = height;
        // applyScenarioStart applies "host" after the screen size, so these variables would
        // otherwise override the size asked for here.
        for (const char* key : {"screen_width", "screen_height", "host_aspect_ratio"}) scenario.host.erase(key);
    }
    ScenarioRunner runner;
    if (!runner.prepare(scenario, where, error)) return false;
    while (runner.runNextFrame()) {
    }
    // The loop ends the same way at the last frame and at a failed entry; only the error text
    // distinguishes them.
    if (!runner.error().empty()) {
        error = runner.error();
        return false;
    }
    // Called before the trace is moved out, so that whatever shutdown and unloading add to it is
    // included.
    runner.finish();
    run.trace = std::move(runner.host().trace);
    run.frames = runner.frames();
    run.screen_width = scenario.screen_width;
    run.screen_height = scenario.screen_height;
    return true;
}

}  // namespace tarnhost
