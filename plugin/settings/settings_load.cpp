// The frame's settings load: both files read whole into storage kept for
// the process, each parsed only when its bytes differ from the last read.
#include <array>
#include <string>
#include <utility>

#include "platform/platform.h"
#include "plugin/settings/hud_layout.h"
#include "plugin/settings/settings_bytes.h"

namespace tarn {

HudLayout g_layout{};

namespace {

// What the loads of one process keep between frames.
struct SettingsReads {
    bool pathsMade = false;
    std::string layoutPath;
    std::array<std::string, kPresetFileCount> presetPaths;
    // This frame's reads, and the reads the record was made from.
    FileBytes layout, preset;
    FileBytes layoutMadeFrom, presetMadeFrom;
    bool made = false;
    HudLayout record{};
};

SettingsReads g_reads;

void makePaths(SettingsReads& r) {
    r.layoutPath = platform::gameFolderPath(kLayoutFile);
    for (std::size_t i = 0; i < kPresetFileCount; ++i) r.presetPaths[i] = platform::gameFolderPath(presetFile(i));
    r.pathsMade = true;
}

// Reads one file; true when its bytes are new, which are then in `madeFrom`.
bool readChanged(const std::string& path, FileBytes& read, FileBytes& madeFrom, bool made) {
    readSettingsFile(path, read);
    if (made && read.sameAs(madeFrom)) return false;
    std::swap(read, madeFrom);
    return true;
}

}  // namespace

void loadSettings() {
    SettingsReads& r = g_reads;
    if (!r.pathsMade) makePaths(r);
    if (readChanged(r.layoutPath, r.layout, r.layoutMadeFrom, r.made)) {
        const HudPalette colours = r.record.colours;
        r.record = layoutFromText(r.layoutMadeFrom.text());
        r.record.colours = colours;
    }
    const std::string& presetPath = r.presetPaths[presetIndexFor(r.record.RADAR_TYPE)];
    if (readChanged(presetPath, r.preset, r.presetMadeFrom, r.made)) {
        r.record.colours = paletteFromText(r.presetMadeFrom.text());
    }
    r.made = true;
    g_layout = r.record;
}

}  // namespace tarn
