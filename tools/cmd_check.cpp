// tarnhud check [GAME_DIR]: what the game folder's settings and texture
// dictionaries really do, one finding a line, compiler style, or as JSON.
#include <cstdio>

#include "simhost/scenario/scenario_run.h"
#include "simhost/files/utf8_path.h"
#include "tools/check/check.h"
#include "tools/cli.h"

namespace tarn::cli {

int runCheck(const Args& args) {
    std::string gameDir = ".";
    bool json = false;
    CLI::App app{
        "Reads the layout file and the colour preset its RADAR_TYPE picks, with the plugin's own "
        "reader, and the texture dictionaries, and tells what the plugin really does with them: "
        "unknown keys, values read in part or not at all, keys that hide, colours that wrap, "
        "positions off screen, missing textures (docs/check.md).\n"
        "Exit code: 0 no warnings, 1 warnings, 2 not a game folder.",
        "tarnhud check"};
    app.add_option("GAME_DIR", gameDir, "The game folder, which holds tarn_hud_zarvel (default: the current folder)")
        ->type_name("DIR");
    app.add_flag("--json", json, "Print the findings as one JSON document");
    if (const auto code = parseArgs(app, args)) return *code;

    // The default game folder beside tarnhud, for the presets not picked, and
    // the plugin beside it, to see where the layout puts the elements.
    const tarn::simhost::RunOptions beside = tarn::simhost::defaultRunOptions();
    const tarn::check::Report report =
        tarn::check::checkGameFolder(tarn::simhost::pathFromUtf8(gameDir), beside.game_dir, beside.plugin);
    if (json) {
        std::fputs(tarn::check::reportJson(report).c_str(), stdout);
    } else if (!report.game_folder) {
        for (const tarn::check::Finding& f : report.findings) fail("check", f.message);
    } else {
        for (const tarn::check::Finding& f : report.findings) {
            std::printf("%s\n", tarn::check::formatFinding(f, report.game_dir).c_str());
        }
    }
    return tarn::check::exitCode(report);
}

}  // namespace tarn::cli
