// The check's findings for the page, with the file each one is in named as
// the page names it when it is one of the two the page shows.
#include "tools/serve/findings.h"

#include "simhost/scenario/scenario_run.h"
#include "tools/check/check.h"

namespace tarn::serve {

nlohmann::json findingsJson(const GameFiles& files) {
    const tarn::check::Report report =
        tarn::check::checkGameFolder(files.root, tarn::simhost::defaultRunOptions().game_dir);
    const std::string layout = std::filesystem::relative(files.layoutPath(), files.root).generic_string();
    const std::string preset =
        std::filesystem::relative(files.presetPath(report.in_force), files.root).generic_string();
    nlohmann::json list = nlohmann::json::array();
    for (const tarn::check::Finding& f : report.findings) {
        const char* shown = f.file == layout ? "layout" : f.file == preset ? "preset" : "";
        list.push_back({{"file", f.file},
                        {"shown", shown},
                        {"line", f.line},
                        {"severity", tarn::check::levelName(f.level)},
                        {"code", f.code},
                        {"key", f.key},
                        {"message", f.message}});
    }
    return nlohmann::json{{"findings", list}};
}

}  // namespace tarn::serve
