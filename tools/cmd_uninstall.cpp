// tarnhud uninstall GAME_DIR [--dry-run]: removes from a game folder what
// tarnhud install put there (its record, tools/install_record.h), keeping
// every file changed since it was installed, then the record and the
// folders left empty.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "boundary/host_game.h"
#include "simhost/files/utf8_path.h"
#include "tools/cli.h"
#include "tools/install_record.h"
#include "tools/sha256.h"

namespace tarn::cli {

namespace {

namespace fs = std::filesystem;

// Undoes an install by following its record: runUninstall reads the record and hands it to
// removeRecorded, which compares each file's SHA-256 with the recorded one. The record itself goes
// after the recorded files, so a failure among them leaves it in place for another run. The
// emptied folders come last. The dryRun flag reaches both removal steps, which then print and
// count without touching the disk.
struct Tally {
    int removed = 0, kept = 0;
};

bool removeFile(const fs::path& file, bool dryRun, std::string& problem) {
    std::error_code ec;
    // The short circuit keeps fs::remove from running in a dry run, which counts as success.
    if (dryRun || fs::remove(file, ec)) return true;
    problem = tarn::simhost::utf8Path(file) + ": cannot remove it: " + ec.message();
    return false;
}

// Each recorded file: removed when it still holds what install wrote.
bool removeRecorded(const fs::path& gameDir, const InstallRecord& record, bool dryRun, Tally& tally,
                    std::string& problem) {
    for (const auto& [relative, digest] : record.digests) {
        const fs::path file = recordedFile(gameDir, relative);
        bool found = false;
        std::string bytes;
        if (!readPresent(file, found, bytes, problem)) return false;
        // A file already gone counts as neither removed nor kept, so a run repeated after a
        // failure passes over what the earlier one deleted.
        if (!found) continue;
        const std::string name = tarn::simhost::utf8Path(file);
        // The digest covers the raw bytes, so even a changed line ending keeps the file.
        if (sha256Hex(bytes) != digest) {
            std::printf("%-13s %s (changed since it was installed)\n", dryRun ? "would keep" : "kept", name.c_str());
            ++tally.kept;
            continue;
        }
        if (!removeFile(file, dryRun, problem)) return false;
        std::printf("%-13s %s\n", dryRun ? "would remove" : "removed", name.c_str());
        ++tally.removed;
    }
    return true;
}

// The folders of the recorded files, deepest first, removed when empty;
// never the game folder itself.
void removeEmptyFolders(const fs::path& gameDir, const InstallRecord& record) {
    std::vector<fs::path> folders;
    for (const auto& entry : record.digests) {
        // For game/a/b/x.ini this collects game/a/b, then game/a, and ends at game.
        // has_relative_path also ends the walk at a filesystem root, whose parent_path is itself.
        for (fs::path f = recordedFile(gameDir, entry.first).parent_path(); f != gameDir && f.has_relative_path();
             f = f.parent_path()) {
            folders.push_back(f);
        }
    }
    // A parent can become empty only after its subfolders are gone, so a/b has to come before a.
    std::sort(folders.begin(), folders.end(), [](const fs::path& a, const fs::path& b) {
        return std::distance(a.begin(), a.end()) > std::distance(b.begin(), b.end());
    });
    for (const fs::path& f : folders) {
        std::error_code ec;
        // A folder with several recorded files is listed once for each; after its removal
        // is_directory is false for the repeats. Errors land in ec and are dropped, so a folder
        // that cannot be removed stays.
        if (fs::is_directory(f, ec) && fs::is_empty(f, ec)) fs::remove(f, ec);
    }
}

}  // namespace

int runUninstall(const Args& args) {
    std::string gameDirText;
    bool dryRun = false;
    CLI::App app{
        "Removes from a game folder what tarnhud install put there, keeping the files changed since they "
        "were installed.",
        "tarnhud uninstall"};
    app.add_option("GAME_DIR", gameDirText, "The game folder tarnhud install wrote into")->required()->type_name("DIR");
    app.add_flag("--dry-run", dryRun, "Say what would be removed, and remove nothing");
    if (const auto code = parseArgs(app, args)) return *code;

    const fs::path gameDir = tarn::simhost::pathFromUtf8(gameDirText);
    std::error_code ec;
    if (!fs::is_directory(gameDir, ec)) return fail("uninstall", gameDirText + ": not a folder");
    InstallRecord record;
    std::string bytes, problem;
    bool found = false;
    if (!readInstallRecord(gameDir, record, bytes, found, problem)) return fail("uninstall", problem);
    if (!found) {
        return fail("uninstall", tarn::simhost::utf8Path(installRecordFile(gameDir)) +
                                     ": no record of an install here, so nothing is known to be install's; "
                                     "nothing removed");
    }
    if (dryRun) std::printf("dry run: nothing is removed\n");
    Tally tally;
    if (!removeRecorded(gameDir, record, dryRun, tally, problem) ||
        !removeFile(installRecordFile(gameDir), dryRun, problem)) {
        return fail("uninstall", problem);
    }
    if (!dryRun) removeEmptyFolders(gameDir, record);
    std::printf("%s%d removed, %d kept\n", dryRun ? "would be: " : "", tally.removed, tally.kept);
    return kDone;
}

}  // namespace tarn::cli
