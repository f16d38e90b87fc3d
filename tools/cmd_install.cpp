// tarnhud install GAME_DIR [--force]: copies the default asset folder that
// stands beside the tarnhud executable, and the plugin module for the game
// once one is built, into a game folder. Settings files and dictionaries
// the player changed are kept unless --force is given.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "boundary/host_game.h"
#include "simhost/file_read.h"
#include "simhost/safe_write.h"
#include "simhost/system.h"
#include "simhost/utf8_path.h"
#include "tools/cli.h"

namespace tarncli {

namespace {

namespace fs = std::filesystem;

constexpr const char* kAssetFolder = tarn::asset_path::kFolder;
constexpr const char* kModuleName = "tarnhud-plugin.dll";
// Where a build for the game leaves the module, from the folder of tarnhud
// (build/out): beside it, or in the Windows build's output.
constexpr const char* kModulePlaces[] = {".", "../../build-windows/out"};

int refuse(const fs::path& file, const std::string& problem) { return fail("install", file.string() + ": " + problem); }

bool readBytes(const fs::path& file, std::string& bytes, std::string& problem) {
    return tarnhost::readRegularFile(file, tarnhost::kMaxDictionaryBytes, bytes, problem);
}

// Files the player edits: kept when they differ from what would be installed.
bool isPlayersFile(const fs::path& p) { return p.extension() == ".ini" || p.extension() == ".txd"; }

struct Tally {
    int copied = 0, kept = 0, same = 0;
};

// Copies one file, keeping a changed file of the player's unless `force`.
bool installFile(const fs::path& from, const fs::path& to, bool force, Tally& tally, std::string& problem) {
    std::string bytes, present;
    if (!readBytes(from, bytes, problem)) return false;
    std::error_code ec;
    // Replaced only as read: a change made meanwhile is not written over.
    tarnhost::WriteExpectation expect{tarnhost::WriteExpectation::Kind::absent, {}};
    if (fs::exists(to, ec)) {
        // What stands there must be a file the player could have changed.
        if (!readBytes(to, present, problem)) return false;
        expect = {tarnhost::WriteExpectation::Kind::bytes, present};
        if (present == bytes) {
            ++tally.same;
            return true;
        }
        if (!force && isPlayersFile(to)) {
            std::printf("kept      %s (changed since it was installed; --force replaces it)\n", to.string().c_str());
            ++tally.kept;
            return true;
        }
    }
    if (const tarnhost::WriteOutcome w = tarnhost::writeFileSafely(to, bytes, expect);
        w.status != tarnhost::WriteStatus::written) {
        problem = w.reason;
        return false;
    }
    std::printf("copied    %s\n", to.string().c_str());
    ++tally.copied;
    return true;
}

// The files and folders under `source`, in the order of their names: the
// same on every system and file system.
bool sortedEntries(const fs::path& source, std::vector<fs::directory_entry>& entries, std::string& problem) {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(source, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        entries.push_back(*it);
    }
    if (ec) problem = source.string() + ": cannot read the folder: " + ec.message();
    std::sort(entries.begin(), entries.end());
    return !ec;
}

bool installFolder(const fs::path& source, const fs::path& target, bool force, Tally& tally, std::string& problem) {
    std::vector<fs::directory_entry> entries;
    if (!sortedEntries(source, entries, problem)) return false;
    std::error_code ec;
    for (const fs::directory_entry& entry : entries) {
        const fs::path to = target / fs::relative(entry.path(), source, ec);
        if (ec) {
            problem = entry.path().string() + ": " + ec.message();
            return false;
        }
        if (entry.is_directory(ec)) {
            fs::create_directories(to, ec);
            if (ec) {
                problem = to.string() + ": cannot make the folder: " + ec.message();
                return false;
            }
            continue;
        }
        if (!entry.is_regular_file(ec)) continue;
        fs::create_directories(to.parent_path(), ec);
        if (!installFile(entry.path(), to, force, tally, problem)) return false;
    }
    return true;
}

std::optional<fs::path> builtModule(const fs::path& toolDir, const std::string& given) {
    std::error_code ec;
    if (!given.empty()) return tarnhost::pathFromUtf8(given);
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
    return withoutTrailingSlash(dir).filename() == kAssetFolder || fs::exists(dir / tarn::asset_path::kLayoutName, ec) ||
           fs::is_directory(dir / tarn::asset_path::kPresetFolderName, ec);
}

}  // namespace

int runInstall(const Args& args) {
    std::string gameDirText, moduleText;
    bool force = false;
    CLI::App app{"Copies the HUD's asset folder (tarn_hud_zarvel) and, once a build for the game exists, "
                           "the plugin module into a game folder. Settings files and texture dictionaries that "
                           "differ from the ones shipped (the player's edits) are kept unless --force is given.", "tarnhud install"};
    app.add_option("GAME_DIR", gameDirText, "The game folder: the folder of the game's executable")
        ->required()
        ->type_name("DIR");
    app.add_flag("--force", force, "Replace changed settings files and dictionaries too");
    app.add_option("--module", moduleText, std::string("The plugin module to install (default: ") + kModuleName +
                                               " of a Windows build, when there is one)")
        ->type_name("FILE");
    if (const auto code = parseArgs(app, args)) return *code;

    const fs::path gameDir = tarnhost::pathFromUtf8(gameDirText);
    std::error_code ec;
    if (!fs::is_directory(gameDir, ec)) return refuse(gameDir, "not a folder");
    if (isAssetFolder(gameDir)) {
        const fs::path above = withoutTrailingSlash(fs::absolute(gameDir, ec));
        return refuse(gameDir, std::string("this is an asset folder, not a game folder; install into the folder "
                                           "above it, which holds the game's executable: tarnhud install ") +
                                   above.parent_path().string());
    }
    const fs::path toolDir = tarnhost::sys::executableFolder();
    if (toolDir.empty()) return fail("install", "cannot find the folder of the tarnhud executable");
    const fs::path source = toolDir / "gamefiles" / kAssetFolder;
    if (!fs::is_directory(source, ec)) return refuse(source, "the default asset folder is missing");

    Tally tally;
    std::string problem;
    if (!installFolder(source, gameDir / kAssetFolder, force, tally, problem)) return fail("install", problem);
    const std::optional<fs::path> module = builtModule(toolDir, moduleText);
    if (!module) {
        std::printf("skipped   the plugin module: no %s built for the game yet\n", kModuleName);
    } else if (!fs::is_regular_file(*module, ec)) {
        return refuse(*module, "no such file");
    } else if (!installFile(*module, gameDir / module->filename(), true, tally, problem)) {
        return fail("install", problem);
    }
    std::printf("%d copied, %d kept, %d already up to date\n", tally.copied, tally.kept, tally.same);
    return kDone;
}

}  // namespace tarncli
