// tarnhud check over a whole game folder: the layout file, the colour
// preset it selects, the texture dictionaries.
#include <cctype>

#include "tools/check/check.h"
#include "tools/check/ini_reading.h"
#include "tools/check/placement_check.h"
#include "tools/check/settings_check.h"
#include "tools/check/texture_names.h"

namespace tarn::check {

namespace fs = std::filesystem;

namespace {

// Runs every check on a folder and gathers the findings in one report. checkGameFolder stops early
// when the asset folder is absent; otherwise it first reads the plugin's settings record into the
// report, then looks at the layout, the selected preset, the other presets and the dictionaries.
// That order matters, because the later steps take RADAR_TYPE from the record and not from the
// text of the layout file. A missing or unreadable settings file does not stop the steps after it.
constexpr const char* kAssetFolder = tarn::asset_path::kFolder;

// A path the plugin writes with '\', as the check names it: with '/'.
std::string shown(std::string_view relative) {
    std::string s(relative);
    for (char& c : s) {
        if (c == '\\') c = '/';
    }
    return s;
}

// Taken by value, so a caller can hand over a temporary or a moved list; the findings keep their
// order.
void append(std::vector<Finding>& to, std::vector<Finding> from) {
    to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
}

int lineOf(const IniFile& file, std::string_view key) {
    // The first entry with exactly this key is taken; 0 means no line holds it, which a finding
    // shows as the file as a whole.
    for (const IniLine& line : file.lines) {
        if (line.has_entry && line.key == key) return line.number;
    }
    return 0;
}

std::string lowered(std::string s) {
    // Without the cast to unsigned char, a byte above 127 could reach std::tolower as a negative
    // value, which is undefined.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// For a missing file: a file beside it named nearly so (another letter case,
// an extension added, as a hidden ".txt"), which the plugin does not open.
std::string alikeFile(const fs::path& file) {
    // Only the stem is compared, as a prefix: for a missing "Colors.ini" both "colors.ini" and
    // "Colors.ini.txt" match, and so does any longer name that begins the same. The first match in
    // directory order, which is unspecified, is the one named.
    const std::string wanted = lowered(file.stem().string());
    // With an error code, a folder that is missing or cannot be listed ends the loop and leaves
    // the hint empty instead of throwing.
    std::error_code ec;
    for (auto it = fs::directory_iterator(file.parent_path(), ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!lowered(name).starts_with(wanted)) continue;
        if (lowered(name) == lowered(file.filename().string())) {
            // Windows finds a file whatever the letter case of its name.
            return "; the folder holds " + name +
                   ", named in another letter case: the game on Windows opens it, the workbench on a system with "
                   "case-sensitive names does not";
        }
        return "; the folder holds " + name + ", but the plugin opens only the name " + file.filename().string();
    }
    return {};
}

void checkLayout(const Report& r, const IniFile& layout, const fs::path& plugin, std::vector<Finding>& out) {
    const std::string name = shown(tarn::kLayoutFile);
    if (!layout.exists) {
        out.push_back(Finding{name, 0, Level::warning, "missing-file", "",
                              "no layout file: every layout default is in force, and RADAR_TYPE 4 picks "
                              "DovraColors.ini" +
                                  alikeFile(r.game_dir / name)});
        return;
    }
    if (!layout.readable) {
        out.push_back(Finding{name, 0, Level::warning, "unreadable-file", "",
                              "cannot be read (" + layout.problem + "): every layout default is in force"});
        return;
    }
    append(out, checkSettingsFile(layout, Owner::layout, name, r.in_force));
    // Comes only with a plugin path, and gets the parsed lines so that a finding can point at the
    // key that moved the element.
    if (!plugin.empty()) append(out, checkPlacement(layout, name, r.in_force, r.game_dir, plugin));
}

void checkPreset(const Report& r, const IniFile& layout, std::vector<Finding>& out) {
    // Chosen from the record in force, so a preset is still picked and checked when the layout
    // file is missing.
    const std::string name = shown(tarn::presetFileFor(r.in_force.RADAR_TYPE));
    const IniFile preset = readIni(r.game_dir / name);
    if (!preset.exists || !preset.readable) {
        // The finding points at the RADAR_TYPE line, where the choice is made. When the layout has
        // no such entry, the line is 0 and the preset itself is named.
        const int line = lineOf(layout, "RADAR_TYPE");
        out.push_back(Finding{line > 0 ? shown(tarn::kLayoutFile) : name, line, Level::warning, "missing-preset", "",
                              "RADAR_TYPE " + std::to_string(r.in_force.RADAR_TYPE) + " picks " + name + ", which " +
                                  (preset.exists ? "cannot be read (" + preset.problem + ")" : "does not exist") +
                                  ": the built-in colours are in force" +
                                  (preset.exists ? std::string() : alikeFile(r.game_dir / name))});
        return;
    }
    append(out, checkSettingsFile(preset, Owner::preset, name, r.in_force));
}

// Edits to a preset RADAR_TYPE does not pick are never read: the presets
// that differ from the default folder's.
void checkUnreadPresets(const Report& r, const fs::path& defaults, std::vector<Finding>& out) {
    const std::string picked = shown(tarn::presetFileFor(r.in_force.RADAR_TYPE));
    for (std::size_t index = 0; index < tarn::kPresetFileCount; ++index) {
        // The presets are those of RADAR_TYPE 1 to 4, in order.
        const std::int32_t radarType = static_cast<std::int32_t>(index) + 1;
        const std::string name = shown(tarn::presetFile(index));
        if (name == picked) continue;
        const IniFile preset = readIni(r.game_dir / name), shipped = readIni(defaults / name);
        // Compared byte for byte, so a changed comment or line ending counts as a difference too.
        // A file absent on either side is skipped here, since readable stays false for it.
        if (!preset.readable || !shipped.readable || preset.bytes == shipped.bytes) continue;
        // The picked preset is named without its folder: the text after the last '/'. With no '/'
        // at all, npos + 1 wraps to 0 and the whole name is shown.
        out.push_back(Finding{
            name, 0, Level::note, "unread-preset", "",
            "differs from the default pack's, but RADAR_TYPE " + std::to_string(r.in_force.RADAR_TYPE) + " picks " +
                picked.substr(picked.find_last_of('/') + 1) +
                ", so the colours of this file are not read; RADAR_TYPE " + std::to_string(radarType) + " picks it"});
    }
}

void checkDictionaries(const Report& r, std::vector<Finding>& out) {
    for (const char* file : dictionaryFiles()) {
        const std::string name = std::string(kAssetFolder) + "/" + file;
        std::vector<Finding> found = checkDictionary(r.game_dir / name, file, r.in_force.RADAR_TYPE, {}, name);
        for (Finding& f : found) {
            // The hint is tied to the finding's code, so renaming that code in checkDictionary
            // would silently drop it.
            if (f.code == "missing-dictionary") f.message += alikeFile(r.game_dir / name);
        }
        append(out, std::move(found));
    }
}

// The plugin's own record, read from the folder's files.
tarn::HudLayout readInForce(const fs::path& gameDir) {
    // The plugin's relative names pass through shown first, because '\' is an ordinary character
    // in file names outside Windows and the joined path would not be found.
    return tarn::readSettings([&](std::string_view relative) { return (gameDir / shown(relative)).string(); });
}

}  // namespace

std::optional<Finding> notAGameFolder(const fs::path& gameDir) {
    std::error_code ec;
    if (fs::is_directory(gameDir / kAssetFolder, ec)) return std::nullopt;
    // Two signs are tried, because a path such as "." does not end in the asset folder's name even
    // when it is that folder; the preset folder directly inside it then tells.
    const bool tooDeep =
        gameDir.filename() == kAssetFolder || fs::is_directory(gameDir / tarn::asset_path::kPresetFolderName, ec);
    return Finding{"",
                   0,
                   Level::error,
                   "not-a-game-folder",
                   "",
                   gameDir.string() + ": not a game folder, it holds no " + kAssetFolder + " folder" +
                       (tooDeep ? "; this looks like the asset folder itself: check the folder above it" : "")};
}

Report checkGameFolder(const fs::path& gameDir, const fs::path& defaults, const fs::path& plugin) {
    Report r;
    r.game_dir = gameDir;
    if (auto notOne = notAGameFolder(gameDir)) {
        // game_folder stays false and in_force keeps its initial values, so exitCode gives 2 for
        // this report.
        r.findings.push_back(std::move(*notOne));
        return r;
    }
    r.game_folder = true;
    r.in_force = readInForce(gameDir);
    const IniFile layout = readIni(gameDir / shown(tarn::kLayoutFile));
    // r and r.findings are the same report passed twice: the checks read the record through r and
    // only append through the list.
    checkLayout(r, layout, plugin, r.findings);
    checkPreset(r, layout, r.findings);
    // An empty path must not get through: joined with a preset's name it would mean a file
    // relative to the current folder.
    if (!defaults.empty()) checkUnreadPresets(r, defaults, r.findings);
    checkDictionaries(r, r.findings);
    return r;
}

}  // namespace tarn::check
