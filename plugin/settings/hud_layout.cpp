// Layout settings: the layout file's keys, the colour preset that RADAR_TYPE
// selects, and the record they fill.
#include "plugin/settings/hud_layout.h"

#include <array>
#include <iterator>

#include "plugin/settings/key_table.h"
#include "plugin/settings/settings_bytes.h"
#include "plugin/settings/settings_scan.h"

namespace tarn {

namespace {

constexpr LayoutRow floatKey(std::string_view key, float HudLayout::*field, float fallback) {
    return {key, field, nullptr, {fallback, 0.0f}};
}
constexpr LayoutRow pairKey(std::string_view key, FloatPair HudLayout::*field, float first, float second) {
    return {key, nullptr, field, {first, second}};
}

// Layout keys in file-reading order, with their defaults.
constexpr LayoutRow kLayoutRows[] = {
    pairKey("HUD_SCALE", &HudLayout::HUD_SCALE, 0.44f, 0.859f),
    pairKey("AMMO_SCALE", &HudLayout::AMMO_SCALE, 0.4263f, 0.82f),
    pairKey("BIGTEXT_SCALE", &HudLayout::BIGTEXT_SCALE, 0.45f, 1.0f),
    pairKey("SUBTEXT_SCALE", &HudLayout::SUBTEXT_SCALE, 0.3739f, 0.7245f),
    floatKey("ZONE_BOTTOM", &HudLayout::ZONE_BOTTOM, 40.0f),
    floatKey("ZONE_RIGHT", &HudLayout::ZONE_RIGHT, 32.0f),
    floatKey("VEHICLE_BOTTOM", &HudLayout::VEHICLE_BOTTOM, 60.0f),
    floatKey("VEHICLE_RIGHT", &HudLayout::VEHICLE_RIGHT, 32.0f),
    floatKey("MISSION_BOTTOM", &HudLayout::MISSION_BOTTOM, 40.0f),
    floatKey("MISSION_RIGHT", &HudLayout::MISSION_RIGHT, 20.0f),
    floatKey("CLOCK_SLANT", &HudLayout::CLOCK_SLANT, 4.0f),
    pairKey("CLOCK_SCALE", &HudLayout::CLOCK_SCALE, 0.31f, 0.6f),
    floatKey("SUBTITLE_BOTTOM", &HudLayout::SUBTITLE_BOTTOM, 50.0f),
    floatKey("ODDJOB_CENTRE", &HudLayout::ODDJOB_CENTRE, 40.0f),
    floatKey("ODDJOB_RESULT_CENTRE", &HudLayout::ODDJOB_RESULT_CENTRE, 20.0f),
    floatKey("WEAPON_AMMO_POS_TOP", &HudLayout::WEAPON_AMMO_POS_TOP, 75.0f),
    floatKey("WEAPON_AMMO_POS_RIGHT", &HudLayout::WEAPON_AMMO_POS_RIGHT, 32.0f),
    floatKey("WEAPON_ICON_POS_TOP", &HudLayout::WEAPON_ICON_POS_TOP, 60.0f),
    floatKey("WEAPON_ICON_POS_RIGHT", &HudLayout::WEAPON_ICON_POS_RIGHT, 25.0f),
    floatKey("WEAPON_ICON_SCALE", &HudLayout::WEAPON_ICON_SCALE, 114.0f),
    floatKey("WEAPON_AMMO_TRANSITION_GAP", &HudLayout::WEAPON_AMMO_TRANSITION_GAP, 20.0f),
    floatKey("MONEY_POS_TOP", &HudLayout::MONEY_POS_TOP, 30.0f),
    floatKey("MONEY_POS_RIGHT", &HudLayout::MONEY_POS_RIGHT, 33.0f),
    floatKey("WANTED_POS_TOP", &HudLayout::WANTED_POS_TOP, 40.0f),
    floatKey("WANTED_POS_RIGHT", &HudLayout::WANTED_POS_RIGHT, 62.0f),
    pairKey("WANTED_STAR_SCALE", &HudLayout::WANTED_STAR_SCALE, 33.33f, 33.33f),
    floatKey("WANTED_STAR_SPACE", &HudLayout::WANTED_STAR_SPACE, 30.0f),
    floatKey("RADIO_ICON_SPACE", &HudLayout::RADIO_ICON_SPACE, 10.0f),
    floatKey("TEXT_BOX_WIDTH", &HudLayout::TEXT_BOX_WIDTH, 50.0f),
    pairKey("TEXT_BOX_TEXT_SCALE", &HudLayout::TEXT_BOX_TEXT_SCALE, 0.3739f, 0.7245f),
    floatKey("MISSIONTIMERS_POS_BOTTOM", &HudLayout::MISSIONTIMERS_POS_BOTTOM, 115.0f),
    floatKey("MISSIONTIMERS_POS_RIGHT", &HudLayout::MISSIONTIMERS_POS_RIGHT, 65.0f),
    floatKey("MISSIONTIMERS_SLANT", &HudLayout::MISSIONTIMERS_SLANT, 2.0f),
    pairKey("MISSIONTIMERS_SCALE", &HudLayout::MISSIONTIMERS_SCALE, 0.31f, 0.6f),
};

constexpr std::int32_t kDefaultRadarType = 4;
// RELOAD_SETTINGS written as a set, true value without a number: reload on
// every frameProcess.
constexpr std::int32_t kReloadEveryFrame = -1;

// Colour keys in file-reading order, with their defaults.
constexpr PaletteRow kPaletteRows[] = {
    {"MONEY_COLOR", &HudPalette::MONEY_COLOR, make_colour(89, 115, 150, 255)},
    {"AMMO_COLOR", &HudPalette::AMMO_COLOR, make_colour(255, 255, 255, 255)},
    {"AMMO_CLIP_COLOR", &HudPalette::AMMO_CLIP_COLOR, make_colour(100, 100, 100, 255)},
    {"WANTED_COLOR", &HudPalette::WANTED_COLOR, make_colour(193, 164, 120, 255)},
    {"ZONE_COLOR", &HudPalette::ZONE_COLOR, make_colour(152, 154, 82, 255)},
    {"VEHICLE_COLOR", &HudPalette::VEHICLE_COLOR, make_colour(194, 165, 120, 255)},
    {"CLOCK_COLOR", &HudPalette::CLOCK_COLOR, make_colour(194, 165, 120, 255)},
    {"TIMER_COLOR", &HudPalette::TIMER_COLOR, make_colour(186, 101, 50, 255)},
    {"COUNTER_COLOR", &HudPalette::COUNTER_COLOR, make_colour(0, 106, 164, 255)},
    {"RADAR_HEALTH_COLOR", &HudPalette::RADAR_HEALTH_COLOR, make_colour(186, 101, 50, 255)},
    {"RADAR_ARMOR_COLOR", &HudPalette::RADAR_ARMOR_COLOR, make_colour(124, 140, 95, 255)},
    {"BIGMESSAGE_COLOR", &HudPalette::BIGMESSAGE_COLOR, make_colour(85, 119, 133, 255)},
    {"ODDJOB_COLOR", &HudPalette::ODDJOB_COLOR, make_colour(89, 115, 150, 255)},
    {"ODDJOB2_COLOR", &HudPalette::ODDJOB2_COLOR, make_colour(156, 91, 40, 255)},
    {"MISSIONTITLE_COLOR", &HudPalette::MISSIONTITLE_COLOR, make_colour(220, 172, 2, 255)},
};

constexpr std::size_t kRowCount = std::size(kLayoutRows);
constexpr std::size_t kPaletteCount = std::size(kPaletteRows);

// The layout keys beyond the float and pair rows, numbered after them.
enum ExtraKey : std::size_t { kRadarType = kRowCount, kClassicAxis, kReloadSettings, kLayoutKeyCount };

constexpr std::array<std::string_view, kLayoutKeyCount> layoutKeys() {
    std::array<std::string_view, kLayoutKeyCount> keys{};
    for (std::size_t i = 0; i < kRowCount; ++i) keys[i] = kLayoutRows[i].key;
    keys[kRadarType] = "RADAR_TYPE";
    keys[kClassicAxis] = "USING_CLASSIC_AXIS";
    keys[kReloadSettings] = "RELOAD_SETTINGS";
    return keys;
}

constexpr std::array<std::string_view, kPaletteCount> paletteKeys() {
    std::array<std::string_view, kPaletteCount> keys{};
    for (std::size_t i = 0; i < kPaletteCount; ++i) keys[i] = kPaletteRows[i].key;
    return keys;
}

constexpr KeyTable<kLayoutKeyCount> kLayoutKeys{layoutKeys()};
constexpr KeyTable<kPaletteCount> kPaletteKeys{paletteKeys()};

// The value of each key of `keys` as the first line with that key in `text`
// gives it; empty for a key no line has, which every conversion reads as it
// reads a missing entry.
template <std::size_t N>
std::array<std::string_view, N> firstValues(std::string_view text, const KeyTable<N>& keys) {
    std::array<std::string_view, N> values{};
    std::array<bool, N> seen{};
    SettingsScanner scanner(text);
    SettingsLine line{};
    while (scanner.next(line)) {
        const std::size_t k = keys.find(line.key);
        if (k == KeyTable<N>::kNone || seen[k]) continue;
        seen[k] = true;
        values[k] = line.value;
    }
    return values;
}

// Set and true, as asBool reads it.
bool switchedOn(std::string_view value) {
    const BoolSetting b = valueAsBool(value);
    return b.set && b.value;
}


}  // namespace

std::span<const LayoutRow> layoutRows() { return kLayoutRows; }
std::span<const PaletteRow> paletteRows() { return kPaletteRows; }

std::size_t presetIndexFor(std::int32_t radarType) {
    return assets::radarStyleIndex(radarType);
}

const char* presetFileFor(std::int32_t radarType) { return presetFile(presetIndexFor(radarType)); }

const char* presetFile(std::size_t index) { return assets::kRadarStyles[index].preset; }

HudLayout layoutFromText(std::string_view layoutText) {
    const std::array<std::string_view, kLayoutKeyCount> values = firstValues(layoutText, kLayoutKeys);
    HudLayout layout{};
    for (std::size_t i = 0; i < kRowCount; ++i) {
        const LayoutRow& row = kLayoutRows[i];
        if (row.pair != nullptr) {
            layout.*row.pair = valueAsFloatPair(values[i], row.fallback.x, row.fallback.y);
        } else {
            layout.*row.single = valueAsFloat(values[i], row.fallback.x);
        }
    }
    layout.RADAR_TYPE = valueAsInt(values[kRadarType], kDefaultRadarType);
    layout.USING_CLASSIC_AXIS = switchedOn(values[kClassicAxis]);
    const std::string_view reload = values[kReloadSettings];
    layout.RELOAD_SETTINGS = switchedOn(reload) ? valueAsInt(reload, kReloadEveryFrame) : 0;
    return layout;
}

HudPalette paletteFromText(std::string_view presetText) {
    const std::array<std::string_view, kPaletteCount> values = firstValues(presetText, kPaletteKeys);
    HudPalette palette{};
    for (std::size_t i = 0; i < kPaletteCount; ++i) {
        const PaletteRow& row = kPaletteRows[i];
        palette.*row.field = valueAsColour(values[i], row.fallback);
    }
    return palette;
}

HudLayout readSettings(const std::function<std::string(std::string_view)>& fullPath) {
    FileBytes file;
    readSettingsFile(fullPath(kLayoutFile), file);
    HudLayout layout = layoutFromText(file.text());
    readSettingsFile(fullPath(presetFileFor(layout.RADAR_TYPE)), file);
    layout.colours = paletteFromText(file.text());
    return layout;
}

}  // namespace tarn
