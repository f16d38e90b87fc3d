// tarnhud check as a library: what a game folder's settings and texture
// dictionaries really do, as findings a command line or a page can show.
// Settings are read with the plugin's own reader and conversions, so every
// value a finding names is the value the plugin uses.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "plugin/settings/hud_layout.h"

namespace tarn::check {

// note: worth knowing, harmless; warning: the file does not do what it
// seems to; error: the folder cannot be checked at all.
enum class Level { note, warning, error };

struct Finding {
    std::string file;  // relative to the game folder, with '/': "tarn_hud_zarvel/TARNWEXOHUD_DOVRA.ini"
    int line = 0;      // from 1; 0 for the file as a whole
    Level level = Level::warning;
    std::string code;  // a stable name of the kind of finding, e.g. "unknown-key" (docs/check.md)
    std::string key;   // the settings key or texture name concerned; may be empty
    std::string message;
};

struct Report {
    std::filesystem::path game_dir;
    bool game_folder = false;       // false: not a game folder, nothing else was checked
    std::vector<Finding> findings;  // by file, then by line
    tarn::HudLayout in_force{};     // the record the plugin reads from this folder
};

// Checks the layout file, the colour preset that its RADAR_TYPE selects and
// the four texture dictionaries under `gameDir`. When `defaults` names the
// default game folder, the presets RADAR_TYPE does not pick are compared
// with its own: edits there are not read (a note). When `plugin` names the
// plugin module, the demo is run with it to find the elements the layout
// moves off a screen or onto another (under a second on a quiet machine).
// Never throws; reads only.
Report checkGameFolder(const std::filesystem::path& gameDir, const std::filesystem::path& defaults = {},
                       const std::filesystem::path& plugin = {});

// The finding for a folder that holds no asset folder (looking at folders
// only, reading no file); none for a game folder.
std::optional<Finding> notAGameFolder(const std::filesystem::path& gameDir);

// Checks one dictionary file as the HUD would use it under the name
// `asName` ("weaps.txd", ...): readable, holds every name the HUD looks up
// (with `radarType` choosing the radar frame's names), and, when
// `defaults` names a dictionary file, sizes that differ from it (notes).
// `shownAs` is the file name findings carry.
std::vector<Finding> checkDictionary(const std::filesystem::path& file, const std::string& asName,
                                     std::int32_t radarType, const std::filesystem::path& defaults,
                                     const std::string& shownAs);

// True for the four file names of the HUD's dictionaries.
bool isHudDictionary(const std::string& fileName);

// The count of warnings and errors (notes do not count).
int problemCount(const std::vector<Finding>& findings);
// 0 no warnings, 1 warnings, 2 not a game folder.
int exitCode(const Report& report);

const char* levelName(Level level);
// "FILE:LINE: level: message" (no LINE for a whole file), FILE under `gameDir`.
std::string formatFinding(const Finding& finding, const std::filesystem::path& gameDir);
// The report as one JSON document (docs/check.md).
std::string reportJson(const Report& report);

}  // namespace tarn::check
