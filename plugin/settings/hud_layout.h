// The layout settings record and its colour block, rewritten whole by
// loadSettings at the start of every frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "boundary/host_game.h"
#include "plugin/assets/asset_manifest.h"
#include "plugin/settings/key_schema.h"
#include "plugin/settings/settings_file.h"

namespace tarn {

// Element colours, one per colour key of the preset files.
struct HudPalette {
    Rgba MONEY_COLOR;
    Rgba AMMO_COLOR;
    Rgba AMMO_CLIP_COLOR;
    Rgba WANTED_COLOR;
    Rgba ZONE_COLOR;
    Rgba VEHICLE_COLOR;
    Rgba CLOCK_COLOR;
    Rgba TIMER_COLOR;
    Rgba COUNTER_COLOR;
    Rgba RADAR_HEALTH_COLOR;
    Rgba RADAR_ARMOR_COLOR;
    Rgba BIGMESSAGE_COLOR;
    Rgba ODDJOB_COLOR;
    Rgba ODDJOB2_COLOR;
    Rgba MISSIONTITLE_COLOR;
    friend bool operator==(const HudPalette&, const HudPalette&) = default;
};

// One field per layout key. Positions and sizes are in 640 x 448 virtual
// units, the wanted stars' in 1080-line units; slants in degrees.
struct HudLayout {
    FloatPair HUD_SCALE;
    FloatPair AMMO_SCALE;
    FloatPair BIGTEXT_SCALE;
    FloatPair SUBTEXT_SCALE;
    float ZONE_BOTTOM;
    float ZONE_RIGHT;
    float VEHICLE_BOTTOM;
    float VEHICLE_RIGHT;
    float MISSION_BOTTOM;
    float MISSION_RIGHT;
    float CLOCK_SLANT;
    FloatPair CLOCK_SCALE;
    float SUBTITLE_BOTTOM;
    float ODDJOB_CENTRE;
    float ODDJOB_RESULT_CENTRE;
    float WEAPON_AMMO_POS_TOP;
    float WEAPON_AMMO_POS_RIGHT;
    float WEAPON_ICON_POS_TOP;
    float WEAPON_ICON_POS_RIGHT;
    float WEAPON_ICON_SCALE;
    float WEAPON_AMMO_TRANSITION_GAP;
    float MONEY_POS_TOP;
    float MONEY_POS_RIGHT;
    float WANTED_POS_TOP;
    float WANTED_POS_RIGHT;
    FloatPair WANTED_STAR_SCALE;
    float WANTED_STAR_SPACE;
    float RADIO_ICON_SPACE;
    float TEXT_BOX_WIDTH;
    FloatPair TEXT_BOX_TEXT_SCALE;
    float MISSIONTIMERS_POS_BOTTOM;
    float MISSIONTIMERS_POS_RIGHT;
    float MISSIONTIMERS_SLANT;
    FloatPair MISSIONTIMERS_SCALE;
    std::int32_t RADAR_TYPE;
    bool USING_CLASSIC_AXIS;
    HudPalette colours;
    std::int32_t RELOAD_SETTINGS;  // 0 off, -1 every frameProcess, else a virtual-key code
    friend bool operator==(const HudLayout&, const HudLayout&) = default;
};

// One float or pair key of the layout file: exactly one of the two fields
// is set; a float key uses only the first default.
struct LayoutRow {
    std::string_view key;
    float HudLayout::*single;
    FloatPair HudLayout::*pair;
    FloatPair fallback;
    KeySchema schema;
};

// One of the layout file's other keys: an integer or a boolean field.
struct OptionRow {
    std::string_view key;
    std::int32_t HudLayout::*integer;
    bool HudLayout::*boolean;
    KeySchema schema;
};

// One colour key of a preset file with its default.
struct PaletteRow {
    std::string_view key;
    Rgba HudPalette::*field;
    Rgba fallback;
    KeySchema schema;
};

// The float and pair keys of the layout file, its other keys and the colour
// keys of the presets, each in file-reading order, with their defaults and
// schemas.
std::span<const LayoutRow> layoutRows();
std::span<const OptionRow> optionRows();
std::span<const PaletteRow> paletteRows();

// Settings relative to the host game's folder.
constexpr const char* kLayoutFile = asset_path::kLayout.text;

// The colour preset files, one for each of RADAR_TYPE 1, 2 and 3 and one
// for any other value.
constexpr std::size_t kPresetFileCount = std::size(assets::kRadarStyles);
// Which of them a RADAR_TYPE selects, and its path relative to the host
// game's folder.
std::size_t presetIndexFor(std::int32_t radarType);
const char* presetFile(std::size_t index);
const char* presetFileFor(std::int32_t radarType);

// Every field of the record but the colours, from the layout file's bytes.
HudLayout layoutFromText(std::string_view layoutText);
// The colour block from a preset file's bytes.
HudPalette paletteFromText(std::string_view presetText);

// The whole record read from the layout file and the colour preset it
// selects; `fullPath` turns a path relative to the host game's folder
// (written with `\`) into one that can be opened.
HudLayout readSettings(const std::function<std::string(std::string_view)>& fullPath);

// For the process: the one settings record. All zero until the first load,
// then rewritten whole at the start of every frame.
extern HudLayout g_layout;

// Re-reads the layout file and the colour preset it selects into g_layout,
// every field of it. Both files are read whole every time; a file whose
// bytes are those of the last read is not parsed again.
void loadSettings();

}  // namespace tarn
