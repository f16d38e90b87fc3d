// tarnhud with no arguments on a console of its own, as a double-click on
// tarnhud.exe in Explorer starts it: that window closes as the process
// ends, so the usage alone would flash by. Inside a game folder it serves
// the live page of that folder and opens it in the default browser;
// anywhere else it says what to do and waits for Enter.
#include <cstdio>
#include <filesystem>

#include "simhost/system.h"
#include "simhost/files/utf8_path.h"
#include "tools/check/check.h"
#include "tools/cli.h"

namespace tarn::cli {

namespace {

constexpr const char* kWhatToDo =
    "tarnhud installs, checks and previews the HUD; it runs in a command prompt.\n"
    "\n"
    "To install the HUD into your game, open a command prompt in this folder\n"
    "(type cmd in Explorer's address bar) and type:\n"
    "\n"
    "    tarnhud install \"C:\\path\\to\\the game\"\n"
    "\n"
    "'tarnhud help' lists every command. Copied into a game folder, tarnhud.exe\n"
    "opens the live page of that folder when double-clicked. players-guide.txt\n"
    "tells the rest.\n"
    "\n"
    "Press Enter to close this window.\n";

}  // namespace

int runStartedAlone() {
    const std::filesystem::path folder = tarn::simhost::sys::executableFolder();
    if (!folder.empty() && !tarn::check::notAGameFolder(folder))
        return runServe({tarn::simhost::utf8Path(folder), "--open"});
    std::fputs(kWhatToDo, stdout);
    std::fflush(stdout);
    for (int c = std::getchar(); c != '\n' && c != EOF; c = std::getchar()) {}
    return kDone;
}

}  // namespace tarn::cli
