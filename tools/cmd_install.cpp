// tarnhud install GAME_DIR [--force] [--dry-run]: copies the default asset
// folder that stands beside the tarnhud executable, and the plugin module
// for the game once one is built, into a game folder, and records what it
// wrote (tools/install_record.h). Over an earlier install, a file still as
// installed is updated; one the player changed is kept, the new default
// written beside it as FILE.new (unless --force); a file no longer shipped
// is removed when unchanged. --dry-run says all that and writes nothing.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "boundary/host_game.h"
#include "simhost/files/file_read.h"
#include "simhost/files/safe_write.h"
#include "simhost/system.h"
#include "simhost/files/utf8_path.h"
#include "tools/cli.h"
#include "tools/install_record.h"
#include "tools/sha256.h"

namespace tarn::cli {

namespace {

namespace fs = std::filesystem;

constexpr const char* kAssetFolder = tarn::asset_path::kFolder;
constexpr const char* kModuleName = "tarnhud-plugin.dll";
constexpr const char* kNewSuffix = ".new";
// Where a build for the game leaves the module, from the folder of tarnhud
// (build/out): beside it, or in the Windows build's output.
constexpr const char* kModulePlaces[] = {".", "../../build-windows/out"};

int refuse(const fs::path& file, const std::string& problem) {
    return fail("install", tarn::simhost::utf8Path(file) + ": " + problem);
}

bool readBytes(const fs::path& file, std::string& bytes, std::string& problem) {
    return tarn::simhost::readRegularFile(file, tarn::simhost::kMaxDictionaryBytes, bytes, problem);
}

// What install does with one file, and the words it says it with.
enum class Action { copy, update, same, replace, keep, remove, leave };
struct Words {
    const char* done;
    const char* planned;  // --dry-run
    const char* why;
};
constexpr Words kWords[] = {
    {"copied", "would copy", ""},
    {"updated", "would update", " (unchanged since it was installed)"},
    {"", "", ""},
    {"replaced", "would replace", " (changed since it was installed; --force)"},
    {"kept", "would keep", " (changed since it was installed; the new default is in "},
    {"removed", "would remove", " (left from an earlier install, no longer shipped)"},
    {"kept", "would keep", " (left from an earlier install and changed since; no longer shipped)"},
};

struct Step {
    Action action = Action::same;
    fs::path target;
    std::string relative;   // its name in the record
    bool players = true;    // a file the player may change (not the module)
    std::string bytes{};    // what install writes there (for keep: into the .new beside it)
    std::string present{};  // what stands there now
    bool existed = false;
    std::string besidePresent{};  // keep: what stands at FILE.new now
    bool besideExisted = false;
};

// The step for one shipped file: what stands at its place against what
// install wrote there before (`recorded`, empty when nothing).
bool planFile(Step& step, const std::string& recorded, bool force, std::string& problem) {
    // What stands there must be a file the player could have changed.
    if (!readPresent(step.target, step.existed, step.present, problem)) return false;
    if (!step.existed) {
        step.action = Action::copy;
    } else if (step.present == step.bytes) {
        step.action = Action::same;
    } else if (!recorded.empty() && sha256Hex(step.present) == recorded) {
        step.action = Action::update;
    } else if (force) {
        step.action = Action::replace;
    } else {
        step.action = Action::keep;
        return readPresent(fs::path(step.target) += kNewSuffix, step.besideExisted, step.besidePresent, problem);
    }
    return true;
}

// What an earlier install wrote that this one ships no more: removed when
// unchanged. A tarnhud without the module keeps the module's entry.
bool planLeftovers(const fs::path& gameDir, const InstallRecord& before, bool withModule, std::vector<Step>& steps,
                   InstallRecord& after, std::string& problem) {
    std::set<std::string> accounted;
    for (const Step& s : steps) {
        accounted.insert(s.relative);
        if (s.action == Action::keep) accounted.insert(s.relative + kNewSuffix);
    }
    for (const auto& [relative, digest] : before.digests) {
        if (accounted.count(relative) != 0) continue;
        if (!withModule && relative == kModuleName) {
            after.digests[relative] = digest;
            continue;
        }
        Step step;
        step.target = recordedFile(gameDir, relative);
        step.relative = relative;
        if (!readPresent(step.target, step.existed, step.present, problem)) return false;
        if (!step.existed) continue;
        step.action = sha256Hex(step.present) == digest ? Action::remove : Action::leave;
        steps.push_back(std::move(step));
    }
    return true;
}

tarn::simhost::WriteExpectation expectation(bool existed, const std::string& present) {
    if (!existed) return {tarn::simhost::WriteExpectation::Kind::absent, {}};
    return {tarn::simhost::WriteExpectation::Kind::bytes, present};
}

bool write(const fs::path& to, const std::string& bytes, bool existed, const std::string& present,
           std::string& problem) {
    fs::create_directories(to.parent_path());
    const tarn::simhost::WriteOutcome w = tarn::simhost::writeFileSafely(to, bytes, expectation(existed, present));
    if (w.status != tarn::simhost::WriteStatus::written) problem = w.reason;
    return w.status == tarn::simhost::WriteStatus::written;
}

// Carries one step out (unless `dryRun`) and enters in `record` what install wrote.
bool perform(const Step& step, const InstallRecord& before, bool dryRun, InstallRecord& record, std::string& problem) {
    const std::string newName = step.relative + kNewSuffix;
    switch (step.action) {
        case Action::copy:
        case Action::update:
        case Action::replace:
            if (!dryRun && !write(step.target, step.bytes, step.existed, step.present, problem)) return false;
            [[fallthrough]];
        case Action::same: record.digests[step.relative] = sha256Hex(step.bytes); return true;
        case Action::keep:
            if (!dryRun && step.besidePresent != step.bytes &&
                !write(fs::path(step.target) += kNewSuffix, step.bytes, step.besideExisted, step.besidePresent,
                       problem)) {
                return false;
            }
            if (const auto it = before.digests.find(step.relative); it != before.digests.end()) {
                record.digests[step.relative] = it->second;  // still what install wrote there, for uninstall
            }
            record.digests[newName] = sha256Hex(step.bytes);
            return true;
        case Action::remove: {
            std::error_code ec;
            if (!dryRun && !fs::remove(step.target, ec)) {
                problem = tarn::simhost::utf8Path(step.target) + ": cannot remove it: " + ec.message();
                return false;
            }
            return true;
        }
        case Action::leave: return true;
    }
    return true;
}

void say(const Step& step, bool dryRun) {
    const Words& w = kWords[static_cast<int>(step.action)];
    if (step.action == Action::same) return;
    std::string why = w.why;
    if (step.action == Action::remove && step.relative.ends_with(kNewSuffix))
        why = " (a default kept beside an edit, no longer needed)";
    if (step.action == Action::keep)
        why += tarn::simhost::utf8Path(step.target.filename()) + kNewSuffix + ", --force replaces it)";
    std::printf("%-13s %s%s\n", dryRun ? w.planned : w.done, tarn::simhost::utf8Path(step.target).c_str(), why.c_str());
}

// The shipped files under `source`, in the order of their names (the same
// on every system and file system), as steps into `target`.
bool shippedFiles(const fs::path& source, const fs::path& gameDir, std::vector<Step>& steps, std::string& problem) {
    std::error_code ec;
    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(source, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (it->is_regular_file(ec)) files.push_back(it->path());
    }
    if (ec) {
        problem = tarn::simhost::utf8Path(source) + ": cannot read the folder: " + ec.message();
        return false;
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        Step step;
        step.relative = kAssetFolder;
        for (const fs::path& name : fs::relative(file, source, ec))
            step.relative += "/" + tarn::simhost::utf8Path(name);
        step.target = recordedFile(gameDir, step.relative);
        if (!readBytes(file, step.bytes, problem)) return false;
        steps.push_back(std::move(step));
    }
    return true;
}

std::optional<fs::path> builtModule(const fs::path& toolDir, const std::string& given) {
    std::error_code ec;
    if (!given.empty()) return tarn::simhost::pathFromUtf8(given);
    for (const char* place : kModulePlaces) {
        const fs::path candidate = toolDir / place / kModuleName;
        if (fs::is_regular_file(candidate, ec)) return fs::weakly_canonical(candidate, ec);
    }
    return std::nullopt;
}

// The folder as written, without a trailing '/'.
fs::path withoutTrailingSlash(const fs::path& dir) {
    const fs::path p = dir.lexically_normal();
    return p.filename().empty() ? p.parent_path() : p;
}

// An asset folder given in place of the game folder above it.
bool isAssetFolder(const fs::path& dir) {
    std::error_code ec;
    return withoutTrailingSlash(dir).filename() == kAssetFolder ||
           fs::exists(dir / tarn::asset_path::kLayoutName, ec) ||
           fs::is_directory(dir / tarn::asset_path::kPresetFolderName, ec);
}

struct Tally {
    int copied = 0, updated = 0, kept = 0, removed = 0, same = 0;
    void count(Action a) {
        switch (a) {
            case Action::copy:
            case Action::replace: ++copied; break;
            case Action::update: ++updated; break;
            case Action::keep:
            case Action::leave: ++kept; break;
            case Action::remove: ++removed; break;
            case Action::same: ++same; break;
        }
    }
};

}  // namespace

int runInstall(const Args& args) {
    std::string gameDirText, moduleText;
    bool force = false, dryRun = false;
    CLI::App app{
        "Copies the HUD's asset folder (tarn_hud_zarvel) and, once a build for the game exists, the plugin "
        "module into a game folder, and records what it wrote. Over an earlier install, files still as "
        "installed are updated; files the player changed are kept, the new default written beside each as "
        "FILE.new (unless --force).",
        "tarnhud install"};
    app.add_option("GAME_DIR", gameDirText, "The game folder: the folder of the game's executable")
        ->required()
        ->type_name("DIR");
    app.add_flag("--force", force, "Replace the files the player changed too");
    app.add_flag("--dry-run", dryRun, "Say what would be done, and write nothing");
    app.add_option("--module", moduleText,
                   std::string("The plugin module to install (default: ") + kModuleName +
                       " of a Windows build, when there is one)")
        ->type_name("FILE");
    if (const auto code = parseArgs(app, args)) return *code;

    const fs::path gameDir = tarn::simhost::pathFromUtf8(gameDirText);
    std::error_code ec;
    if (!fs::is_directory(gameDir, ec)) return refuse(gameDir, "not a folder");
    if (isAssetFolder(gameDir)) {
        const fs::path above = withoutTrailingSlash(fs::absolute(gameDir, ec));
        return refuse(gameDir, std::string("this is an asset folder, not a game folder; install into the folder "
                                           "above it, which holds the game's executable: tarnhud install ") +
                                   tarn::simhost::utf8Path(above.parent_path()));
    }
    const fs::path toolDir = tarn::simhost::sys::executableFolder();
    if (toolDir.empty()) return fail("install", "cannot find the folder of the tarnhud executable");
    const fs::path source = toolDir / "gamefiles" / kAssetFolder;
    if (!fs::is_directory(source, ec)) return refuse(source, "the default asset folder is missing");

    InstallRecord before, after;
    std::string recordBytes, problem;
    bool recordFound = false;
    if (!readInstallRecord(gameDir, before, recordBytes, recordFound, problem)) return fail("install", problem);

    std::vector<Step> steps;
    if (!shippedFiles(source, gameDir, steps, problem)) return fail("install", problem);
    const std::optional<fs::path> module = builtModule(toolDir, moduleText);
    if (module && !fs::is_regular_file(*module, ec)) return refuse(*module, "no such file");
    if (module) {
        Step step;
        step.target = gameDir / module->filename();
        step.relative = tarn::simhost::utf8Path(module->filename());
        step.players = false;
        if (!readBytes(*module, step.bytes, problem)) return fail("install", problem);
        steps.push_back(std::move(step));
    }
    for (Step& step : steps) {
        const auto it = before.digests.find(step.relative);
        if (!planFile(step, it == before.digests.end() ? "" : it->second, force || !step.players, problem)) {
            return fail("install", problem);
        }
    }
    if (!planLeftovers(gameDir, before, module.has_value(), steps, after, problem)) return fail("install", problem);

    if (dryRun) std::printf("dry run: nothing is written\n");
    Tally tally;
    bool ok = true;
    for (const Step& step : steps) {
        say(step, dryRun);
        if (!(ok = perform(step, before, dryRun, after, problem))) break;
        tally.count(step.action);
    }
    if (!module) std::printf("skipped   the plugin module: no %s built for the game yet\n", kModuleName);
    if (!dryRun && (ok || !after.digests.empty())) {
        std::string recordProblem;
        if (!write(installRecordFile(gameDir), formatInstallRecord(after), recordFound, recordBytes, recordProblem) &&
            ok) {
            ok = false;
            problem = recordProblem;
        }
    }
    if (!ok) return fail("install", problem);
    std::printf("%s%d copied, %d updated, %d kept, %d removed, %d already up to date\n", dryRun ? "would be: " : "",
                tally.copied, tally.updated, tally.kept, tally.removed, tally.same);
    return kDone;
}

}  // namespace tarn::cli
