// tarnhud install GAME_DIR [--force]: copies the default asset folder that
// stands beside the tarnhud executable into a game folder. Settings files
// already there hold the user's edits and are kept unless --force is given;
// every other file is replaced.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "boundary/host_game.h"
#include "simhost/png_file.h"
#include "tools/commands.h"

namespace tarncli {

namespace {

namespace fs = std::filesystem;

constexpr int kBadInput = 2;
constexpr const char* kAssetFolder = tarn::asset_path::kFolder;

int fail(const fs::path& file, const std::string& problem) {
    std::fprintf(stderr, "tarnhud install: %s: %s\n", file.c_str(), problem.c_str());
    return kBadInput;
}

bool isSettingsFile(const fs::path& p) { return p.extension() == ".ini"; }

bool copyWhole(const fs::path& from, const fs::path& to, std::string& problem) {
    std::ifstream in(from, std::ios::binary);
    if (!in) {
        problem = "cannot open for reading";
        return false;
    }
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        problem = "read error";
        return false;
    }
    return tarnhost::writeFileWhole(to, bytes, problem);
}

}  // namespace

int runInstall(const Args& args) {
    bool force = false;
    std::vector<std::string> positional;
    for (const std::string& a : args) {
        if (a == "--force") {
            force = true;
        } else {
            positional.push_back(a);
        }
    }
    if (positional.size() != 1) {
        std::fputs("usage: tarnhud install GAME_DIR [--force]\n", stderr);
        return kBadInput;
    }
    const fs::path gameDir = positional[0];
    std::error_code ec;
    if (!fs::is_directory(gameDir, ec)) return fail(gameDir, "not a folder");

    const fs::path executable = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return fail("/proc/self/exe", "cannot find the tarnhud executable: " + ec.message());
    const fs::path source = executable.parent_path() / "gamefiles" / kAssetFolder;
    if (!fs::is_directory(source, ec)) return fail(source, "the default asset folder is missing");

    const fs::path target = gameDir / kAssetFolder;
    for (auto it = fs::recursive_directory_iterator(source, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const fs::path relative = fs::relative(it->path(), source, ec);
        if (ec) break;
        const fs::path to = target / relative;
        if (it->is_directory(ec)) {
            fs::create_directories(to, ec);
            if (ec) return fail(to, "cannot make the folder: " + ec.message());
            continue;
        }
        if (!it->is_regular_file(ec)) continue;
        fs::create_directories(to.parent_path(), ec);
        if (ec) return fail(to.parent_path(), "cannot make the folder: " + ec.message());
        if (!force && isSettingsFile(to) && fs::exists(to, ec)) {
            std::printf("kept      %s (use --force to replace it)\n", to.c_str());
            continue;
        }
        std::string problem;
        if (!copyWhole(it->path(), to, problem)) return fail(to, problem);
        std::printf("installed %s\n", to.c_str());
    }
    if (ec) return fail(source, "cannot read the folder: " + ec.message());
    return 0;
}

}  // namespace tarncli
