// The findings of a check as text lines and as JSON.
#include <nlohmann/json.hpp>

#include "simhost/files/utf8_path.h"
#include "tools/check/check.h"

namespace tarn::check {

// Turns a finished check into its outputs: a problem count, an exit code, one text line per
// finding and one JSON document. Notes are left out of problemCount, and both exitCode and the
// "warnings" field of reportJson go through it, so the two agree on what counts; errors are part
// of that field too.
int problemCount(const std::vector<Finding>& findings) {
    int n = 0;
    for (const Finding& f : findings) n += f.level != Level::note;
    return n;
}

int exitCode(const Report& report) {
    // Tested first, because a folder that is not a game folder carries an error finding, which the
    // count below would turn into 1.
    if (!report.game_folder) return 2;
    return problemCount(report.findings) > 0 ? 1 : 0;
}

const char* levelName(Level level) {
    switch (level) {
        case Level::note: return "note";
        case Level::warning: return "warning";
        case Level::error: return "error";
    }
    return "";
}

std::string formatFinding(const Finding& f, const std::filesystem::path& gameDir) {
    std::string text;
    // A finding without a file, such as the one for a folder that is not a game folder, starts
    // straight with its level.
    if (!f.file.empty()) {
        // Under the current folder the file is named as it is from there.
        const bool here = gameDir.empty() || gameDir.lexically_normal() == ".";
        const std::filesystem::path file = tarn::simhost::pathFromUtf8(f.file);
        std::filesystem::path shown = here ? file : gameDir / file;
        text = shown.make_preferred().string() + ":";
        if (f.line > 0) text += std::to_string(f.line) + ":";
        text += " ";
    }
    return text + levelName(f.level) + ": " + f.message;
}

std::string reportJson(const Report& report) {
    nlohmann::ordered_json findings = nlohmann::ordered_json::array();
    for (const Finding& f : report.findings) {
        findings.push_back({{"file", f.file},
                            {"line", f.line},
                            {"level", levelName(f.level)},
                            {"code", f.code},
                            {"key", f.key},
                            {"message", f.message}});
    }
    const nlohmann::ordered_json doc = {{"game_dir", report.game_dir.string()},
                                        {"game_folder", report.game_folder},
                                        {"warnings", problemCount(report.findings)},
                                        {"findings", findings}};
    // Keys and values of a broken file may hold any byte: replaced, never thrown.
    return doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

}  // namespace tarn::check
