// The check's findings for the page, with the file each one is in named as
// the page names it when it is one of the two the page shows.
#include "tools/serve/findings.h"

#include "simhost/scenario_run.h"
#include "tools/check/check.h"

namespace tarnserve {

nlohmann::json findingsJson(const GameFiles& files) {
    const tarncheck::Report report = tarncheck::checkGameFolder(files.root, tarnhost::defaultRunOptions().game_dir);
    const std::string layout = std::filesystem::relative(files.layoutPath(), files.root).generic_string();
    const std::string preset =
        std::filesystem::relative(files.presetPath(report.in_force), files.root).generic_string();
    nlohmann::json list = nlohmann::json::array();
    for (const tarncheck::Finding& f : report.findings) {
        const char* shown = f.file == layout ? "layout" : f.file == preset ? "preset" : "";
        list.push_back({{"file", f.file},
                        {"shown", shown},
                        {"line", f.line},
                        {"severity", tarncheck::levelName(f.level)},
                        {"code", f.code},
                        {"key", f.key},
                        {"message", f.message}});
    }
    return nlohmann::json{{"findings", list}};
}

}  // namespace tarnserve
