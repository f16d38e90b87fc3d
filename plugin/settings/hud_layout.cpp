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

using E = HudElement;

// Schemas by what a key is; the kind is the row's.
constexpr KeySchema textScale(Elements elements, std::string_view description) {
    // The members are given by position, so the order must follow KeySchema's declaration. No
    // anchor applies because a scale is a size, not a distance from an edge.
    return {KeyKind::pair, KeyUnit::virtual640, KeyAnchor::none, true, AtOrBelowZero::nothingShown,
            elements,      description};
}
// Shorthand for a scale that one element uses. BIGTEXT_SCALE, shared by six elements, calls the
// overload above with a joined set instead.
constexpr KeySchema textScale(HudElement element, std::string_view description) {
    return textScale(only(element), description);
}
// The unit is a parameter because not every element measures in the same one: the wanted star
// offsets count 1080-line units and are drawn through sMin, while the money offsets count virtual
// units and go through sx and sy. The unit named here must agree with the conversion the drawing
// code applies. A negative offset is a usable value: drawMoney subtracts MONEY_POS_RIGHT from the
// screen width, so -5 places the text beyond the right edge.
constexpr KeySchema offset(KeyAnchor anchor, KeyUnit unit, Elements elements, std::string_view description) {
    return {KeyKind::number, unit, anchor, false, AtOrBelowZero::pastAnchor, elements, description};
}
// Fixes the unit to virtual units for a single element; a key in 1080-line units has to use the
// overload above and name its unit.
constexpr KeySchema offset(KeyAnchor anchor, HudElement element, std::string_view description) {
    return offset(anchor, KeyUnit::virtual640, only(element), description);
}
// Zero is an ordinary value here and leaves the text level, while a negative angle turns it the
// other way from a positive one.
constexpr KeySchema slant(HudElement element, std::string_view description) {
    return {KeyKind::number,         KeyUnit::degrees, KeyAnchor::none, false,
            AtOrBelowZero::otherWay, only(element),    description};
}
// Palette rows store this schema as it stands, with no helper in between that sets the kind as
// floatKey and pairKey do, so the colour kind has to be given here.
constexpr KeySchema colour(HudElement element, std::string_view description) {
    return {KeyKind::colour,        KeyUnit::channel, KeyAnchor::none, false,
            AtOrBelowZero::lowBits, only(element),    description};
}

// Builds a row for a single float. The pair pointer stays null, and layoutFromText tells the two
// sorts of row apart by that alone, so a row must carry exactly one of the two field pointers.
constexpr LayoutRow floatKey(std::string_view key, float HudLayout::*field, float fallback, KeySchema schema) {
    // The schema came in by value, so setting the kind changes this row's copy only. It keeps the
    // kind in step with the field pointer whatever the schema helper put there.
    schema.kind = KeyKind::number;
    // The second fallback number is filler: for a single float layoutFromText reads fallback.x and
    // nothing else.
    return {key, field, nullptr, {fallback, 0.0f}, schema};
}
// The counterpart for two floats, with the single pointer null and both fallback numbers in use.
// HUD_SCALE, for example, keeps 0.44 as fallback.x for the width and 0.859 as fallback.y for the
// height.
constexpr LayoutRow pairKey(std::string_view key, FloatPair HudLayout::*field, float first, float second,
                            KeySchema schema) {
    schema.kind = KeyKind::pair;
    return {key, nullptr, field, {first, second}, schema};
}

// Short names that keep the rows below readable; they add no meaning of their own.
constexpr KeyAnchor kRight = KeyAnchor::right;
constexpr KeyAnchor kTop = KeyAnchor::top;
constexpr KeyAnchor kBottom = KeyAnchor::bottom;
constexpr KeyUnit kLines = KeyUnit::lines1080;

// Layout keys in file-reading order, with their defaults and what each does.
constexpr LayoutRow kLayoutRows[] = {
    pairKey("HUD_SCALE", &HudLayout::HUD_SCALE, 0.44f, 0.859f,
            textScale(E::money, "Money readout text scale, across and down.")),
    pairKey("AMMO_SCALE", &HudLayout::AMMO_SCALE, 0.4263f, 0.82f,
            textScale(E::ammo, "Ammunition count text scale, across and down.")),
    pairKey(
        "BIGTEXT_SCALE", &HudLayout::BIGTEXT_SCALE, 0.45f, 1.0f,
        textScale(E::zoneName | E::vehicleName | E::bigMessage | E::missionTitle | E::oddjobMessages | E::oddjobResult,
                  "Text scale of the zone and vehicle names, the big message, the mission title and the odd-job "
                  "texts, across and down; some host modes narrow or replace it.")),
    pairKey("SUBTEXT_SCALE", &HudLayout::SUBTEXT_SCALE, 0.3739f, 0.7245f,
            textScale(E::subtitle, "Subtitle text scale, across and down.")),
    floatKey("ZONE_BOTTOM", &HudLayout::ZONE_BOTTOM, 40.0f,
             offset(kBottom, E::zoneName, "Zone name: height of its line above the bottom edge.")),
    floatKey("ZONE_RIGHT", &HudLayout::ZONE_RIGHT, 32.0f,
             offset(kRight, E::zoneName, "Zone name: distance of its right end from the right edge.")),
    floatKey("VEHICLE_BOTTOM", &HudLayout::VEHICLE_BOTTOM, 60.0f,
             offset(kBottom, E::vehicleName, "Vehicle name: height of its line above the bottom edge.")),
    floatKey("VEHICLE_RIGHT", &HudLayout::VEHICLE_RIGHT, 32.0f,
             offset(kRight, E::vehicleName, "Vehicle name: distance of its right end from the right edge.")),
    floatKey("MISSION_BOTTOM", &HudLayout::MISSION_BOTTOM, 40.0f,
             offset(kBottom, E::missionTitle, "Mission title: height of its line above the bottom edge.")),
    floatKey("MISSION_RIGHT", &HudLayout::MISSION_RIGHT, 20.0f,
             offset(kRight, E::missionTitle, "Mission title: distance of its right end from the right edge.")),
    floatKey("CLOCK_SLANT", &HudLayout::CLOCK_SLANT, 4.0f,
             slant(E::phoneClock, "Phone clock: rotation of its text about its right end.")),
    pairKey("CLOCK_SCALE", &HudLayout::CLOCK_SCALE, 0.31f, 0.6f,
            textScale(E::phoneClock, "Phone clock text scale, across and down.")),
    floatKey("SUBTITLE_BOTTOM", &HudLayout::SUBTITLE_BOTTOM, 50.0f,
             offset(kBottom, E::subtitle, "Subtitle: height above the bottom edge; its line sits 3 units below it.")),
    floatKey("ODDJOB_CENTRE", &HudLayout::ODDJOB_CENTRE, 40.0f,
             offset(KeyAnchor::aboveOddjobRow, E::oddjobMessages,
                    "First odd-job message: how far it is raised above the odd-job row, 140 units below the top "
                    "edge, where the second one stays.")),
    floatKey("ODDJOB_RESULT_CENTRE", &HudLayout::ODDJOB_RESULT_CENTRE, 20.0f,
             offset(KeyAnchor::aboveMiddle, E::oddjobResult,
                    "Odd-job result: how far it is raised above the middle of the screen.")),
    floatKey("WEAPON_AMMO_POS_TOP", &HudLayout::WEAPON_AMMO_POS_TOP, 75.0f,
             offset(kTop, E::ammo, "Ammunition count: distance of its line from the top edge.")),
    floatKey("WEAPON_AMMO_POS_RIGHT", &HudLayout::WEAPON_AMMO_POS_RIGHT, 32.0f,
             offset(kRight, E::ammo, "Ammunition count: distance of its right end from the right edge.")),
    floatKey("WEAPON_ICON_POS_TOP", &HudLayout::WEAPON_ICON_POS_TOP, 60.0f,
             offset(kTop, E::weaponIcon,
                    "Weapon icon: distance of its top from the top edge; all but weapon types 0 and 6 sit 15 units "
                    "lower.")),
    floatKey("WEAPON_ICON_POS_RIGHT", &HudLayout::WEAPON_ICON_POS_RIGHT, 25.0f,
             offset(kRight, E::weaponIcon, "Weapon icon: distance of its right side from the right edge.")),
    floatKey("WEAPON_ICON_SCALE", &HudLayout::WEAPON_ICON_SCALE, 114.0f,
             {KeyKind::number, KeyUnit::virtual640, KeyAnchor::none, true, AtOrBelowZero::flipped, only(E::weaponIcon),
              "Weapon icon: its width and height, leftwards and down from its corner."}),
    floatKey(
        "WEAPON_AMMO_TRANSITION_GAP", &HudLayout::WEAPON_AMMO_TRANSITION_GAP, 20.0f,
        {KeyKind::number, KeyUnit::virtual640, KeyAnchor::none, false, AtOrBelowZero::otherWay, E::weaponIcon | E::ammo,
         "Weapon icon and ammunition count: how far they move up while the money is hidden."}),
    floatKey("MONEY_POS_TOP", &HudLayout::MONEY_POS_TOP, 30.0f,
             offset(kTop, E::money, "Money readout: distance of its line from the top edge.")),
    floatKey("MONEY_POS_RIGHT", &HudLayout::MONEY_POS_RIGHT, 33.0f,
             offset(kRight, E::money, "Money readout: distance of its right end from the right edge.")),
    floatKey("WANTED_POS_TOP", &HudLayout::WANTED_POS_TOP, 40.0f,
             offset(kTop, kLines, only(E::wantedStars), "Wanted stars: distance of their top from the top edge.")),
    floatKey("WANTED_POS_RIGHT", &HudLayout::WANTED_POS_RIGHT, 62.0f,
             offset(kRight, kLines, only(E::wantedStars),
                    "Wanted stars: distance of the first star's right side from the right edge.")),
    pairKey("WANTED_STAR_SCALE", &HudLayout::WANTED_STAR_SCALE, 33.33f, 33.33f,
            {KeyKind::pair, kLines, KeyAnchor::none, true, AtOrBelowZero::flipped, only(E::wantedStars),
             "Wanted star size: width leftwards and height down from its corner."}),
    floatKey("WANTED_STAR_SPACE", &HudLayout::WANTED_STAR_SPACE, 30.0f,
             {KeyKind::number, kLines, KeyAnchor::none, false, AtOrBelowZero::stacked, only(E::wantedStars),
              "Wanted stars: distance from one star's right side to the next one's; the row runs leftwards."}),
    floatKey("RADIO_ICON_SPACE", &HudLayout::RADIO_ICON_SPACE, 10.0f,
             {KeyKind::number, KeyUnit::heightDivisor, KeyAnchor::none, false, AtOrBelowZero::sideIconsAway,
              only(E::radioIcons),
              "Radio station icons: the screen height divided by twice this is the distance between neighbouring "
              "icons."}),
    floatKey("TEXT_BOX_WIDTH", &HudLayout::TEXT_BOX_WIDTH, 50.0f,
             {KeyKind::number, KeyUnit::virtual640, KeyAnchor::none, true, AtOrBelowZero::narrower, only(E::textBox),
              "Text box: width added to its base; its text wraps at 196 units plus this from "
              "the left edge."}),
    pairKey("TEXT_BOX_TEXT_SCALE", &HudLayout::TEXT_BOX_TEXT_SCALE, 0.3739f, 0.7245f,
            textScale(E::textBox, "Text box text scale, across and down; 0.85 of it for a small message.")),
    floatKey("MISSIONTIMERS_POS_BOTTOM", &HudLayout::MISSIONTIMERS_POS_BOTTOM, 115.0f,
             offset(kBottom, E::missionTimers,
                    "Mission timer: height of its line above the bottom edge with the phone up; the counters one "
                    "row of 15 units lower.")),
    floatKey("MISSIONTIMERS_POS_RIGHT", &HudLayout::MISSIONTIMERS_POS_RIGHT, 65.0f,
             offset(kRight, E::missionTimers,
                    "Mission timer and counters: distance of their right end from the right edge.")),
    floatKey("MISSIONTIMERS_SLANT", &HudLayout::MISSIONTIMERS_SLANT, 2.0f,
             slant(E::missionTimers, "Mission timer and counters: rotation of their text about its right end.")),
    pairKey("MISSIONTIMERS_SCALE", &HudLayout::MISSIONTIMERS_SCALE, 0.31f, 0.6f,
            textScale(E::missionTimers, "Mission timer and counters text scale, across and down.")),
};

// Stands in when the layout file gives no RADAR_TYPE. The option rows have no fallback member, so
// their defaults live in this constant and in layoutFromText.
constexpr std::int32_t kDefaultRadarType = 4;
// RELOAD_SETTINGS written as a set, true value without a number: reload on
// every frameProcess.
constexpr std::int32_t kReloadEveryFrame = -1;

// The layout file's other keys, in reading order.
constexpr OptionRow kOptionRows[] = {
    {"RADAR_TYPE",
     &HudLayout::RADAR_TYPE,
     nullptr,
     {KeyKind::integer, KeyUnit::choice, KeyAnchor::none, false, AtOrBelowZero::likeFour, only(E::radar),
      "Radar frame style and colour preset: 1 Tarn, 2 Sorv, 3 Pralo, 4 Dovra; any other number as 4."}},
    {"USING_CLASSIC_AXIS",
     nullptr,
     &HudLayout::USING_CLASSIC_AXIS,
     {KeyKind::boolean, KeyUnit::truth, KeyAnchor::none, false, AtOrBelowZero::trueUnlessZero, only(E::sights),
      "Weapon sights: true keeps the free-aim crosshair off screen until the right mouse button is held."}},
    {"RELOAD_SETTINGS",
     &HudLayout::RELOAD_SETTINGS,
     nullptr,
     {KeyKind::integer,
      KeyUnit::keyCode,
      KeyAnchor::none,
      false,
      AtOrBelowZero::keyOff,
      {},
      "Reads the settings again at the host's frame step while this key is down: 0 off, -1 at every step, else "
      "a virtual-key code (116 is F5); taken when the renderer starts."}},
};

// Colour keys in file-reading order, with their defaults.
constexpr PaletteRow kPaletteRows[] = {
    {"MONEY_COLOR", &HudPalette::MONEY_COLOR, make_colour(89, 115, 150, 255),
     colour(E::money, "Money readout colour, its green and blue taken crossed; alpha from the money's fade.")},
    {"AMMO_COLOR", &HudPalette::AMMO_COLOR, make_colour(255, 255, 255, 255),
     colour(E::ammo, "Ammunition count colour; alpha from the weapon readout's fade.")},
    {"AMMO_CLIP_COLOR", &HudPalette::AMMO_CLIP_COLOR, make_colour(100, 100, 100, 255),
     colour(E::ammo, "Colour of the clip count printed over the ammunition count's end; alpha from the fade.")},
    {"WANTED_COLOR", &HudPalette::WANTED_COLOR, make_colour(193, 164, 120, 255),
     colour(E::wantedStars, "Colour of the lit wanted stars.")},
    {"ZONE_COLOR", &HudPalette::ZONE_COLOR, make_colour(152, 154, 82, 255),
     colour(E::zoneName, "Zone name colour; alpha from its fade.")},
    {"VEHICLE_COLOR", &HudPalette::VEHICLE_COLOR, make_colour(194, 165, 120, 255),
     colour(E::vehicleName, "Vehicle name colour; alpha from its fade.")},
    {"CLOCK_COLOR", &HudPalette::CLOCK_COLOR, make_colour(194, 165, 120, 255),
     colour(E::phoneClock, "Phone clock colour, over a black shadow.")},
    {"TIMER_COLOR", &HudPalette::TIMER_COLOR, make_colour(186, 101, 50, 255),
     colour(E::missionTimers, "Mission timer colour, and its label's.")},
    {"COUNTER_COLOR", &HudPalette::COUNTER_COLOR, make_colour(0, 106, 164, 255),
     colour(E::missionTimers, "Mission counters' colour, and their labels'.")},
    {"RADAR_HEALTH_COLOR", &HudPalette::RADAR_HEALTH_COLOR, make_colour(186, 101, 50, 255),
     colour(E::radar, "Health half-ring colour, the radar's left half.")},
    {"RADAR_ARMOR_COLOR", &HudPalette::RADAR_ARMOR_COLOR, make_colour(124, 140, 95, 255),
     colour(E::radar, "Armour half-ring colour, the radar's right half.")},
    {"BIGMESSAGE_COLOR", &HudPalette::BIGMESSAGE_COLOR, make_colour(85, 119, 133, 255),
     colour(E::bigMessage, "Big message colour; alpha from its fade.")},
    {"ODDJOB_COLOR", &HudPalette::ODDJOB_COLOR, make_colour(89, 115, 150, 255),
     colour(E::oddjobMessages, "Odd-job messages' colour.")},
    {"ODDJOB2_COLOR", &HudPalette::ODDJOB2_COLOR, make_colour(156, 91, 40, 255),
     colour(E::oddjobResult, "Odd-job result colour.")},
    {"MISSIONTITLE_COLOR", &HudPalette::MISSIONTITLE_COLOR, make_colour(220, 172, 2, 255),
     colour(E::missionTitle, "Mission title colour; alpha from its fade.")},
};

// Taken from the table itself, so a new row in kLayoutRows moves the option keys up without
// further edits. With the present 34 rows the float and pair keys have indices 0 to 33, RADAR_TYPE
// has 34, USING_CLASSIC_AXIS 35 and RELOAD_SETTINGS 36, which makes kLayoutKeyCount 37.
constexpr std::size_t kRowCount = std::size(kLayoutRows);
constexpr std::size_t kPaletteCount = std::size(kPaletteRows);

// The layout keys beyond the float and pair rows, the option rows in their
// order, numbered after them.
enum ExtraKey : std::size_t { kRadarType = kRowCount, kClassicAxis, kReloadSettings, kLayoutKeyCount };
// Stops the build when an option row is added without its enumerator or the other way round. A new
// option also needs its own line in layoutFromText, which no assertion checks.
static_assert(kLayoutKeyCount - kRowCount == std::size(kOptionRows));
// This and the next two assertions tie each enumerator to the row that describes the same field.
// Without them, swapping two option rows would compile and one key's text would be read into
// another key's field.
static_assert(kOptionRows[kRadarType - kRowCount].integer == &HudLayout::RADAR_TYPE);
static_assert(kOptionRows[kClassicAxis - kRowCount].boolean == &HudLayout::USING_CLASSIC_AXIS);
static_assert(kOptionRows[kReloadSettings - kRowCount].integer == &HudLayout::RELOAD_SETTINGS);

// Joins both tables into one key list whose positions are the row indices. The same index then
// serves the key table, the values found in the file and the row holding the field, so the order
// must be kept.
constexpr std::array<std::string_view, kLayoutKeyCount> layoutKeys() {
    std::array<std::string_view, kLayoutKeyCount> keys{};
    for (std::size_t i = 0; i < kRowCount; ++i) keys[i] = kLayoutRows[i].key;
    // Option keys follow the layout rows, so the row number is the index less kRowCount: index 35
    // takes kOptionRows[1], which is USING_CLASSIC_AXIS.
    for (std::size_t i = kRowCount; i < kLayoutKeyCount; ++i) keys[i] = kOptionRows[i - kRowCount].key;
    return keys;
}

// Palette keys need no offset, since a single table supplies them and index i is simply row i.
constexpr std::array<std::string_view, kPaletteCount> paletteKeys() {
    std::array<std::string_view, kPaletteCount> keys{};
    for (std::size_t i = 0; i < kPaletteCount; ++i) keys[i] = kPaletteRows[i].key;
    return keys;
}

// Both tables are built at compile time, so reading the settings again does not rebuild them.
constexpr KeyTable<kLayoutKeyCount> kLayoutKeys{layoutKeys()};
constexpr KeyTable<kPaletteCount> kPaletteKeys{paletteKeys()};

// The value of each key of `keys` as the first line with that key in `text`
// gives it; empty for a key no line has, which every conversion reads as it
// reads a missing entry.
template <std::size_t N>
std::array<std::string_view, N> firstValues(std::string_view text, const KeyTable<N>& keys) {
    // These are views and own no characters, so the text they come from has to stay in place until
    // the values have been converted.
    std::array<std::string_view, N> values{};
    // Kept apart from the values because an empty value cannot tell a key not yet met from one
    // whose first line has nothing after it. In the second case a later line with the same key
    // must still be ignored.
    std::array<bool, N> seen{};
    SettingsScanner scanner(text);
    SettingsLine line{};
    while (scanner.next(line)) {
        const std::size_t k = keys.find(line.key);
        // Unknown keys are passed over, and so are repeats: with ZONE_RIGHT given as 32 and
        // further down as 50, the 32 stays. The test for kNone has to come first, because kNone is
        // not an index into seen.
        if (k == KeyTable<N>::kNone || seen[k]) continue;
        seen[k] = true;
        values[k] = line.value;
    }
    return values;
}

// Set and true, as asBool reads it.
bool switchedOn(std::string_view value) {
    // A missing entry and one written as false both count as off, so USING_CLASSIC_AXIS is false
    // unless the file turns it on.
    const BoolSetting b = valueAsBool(value);
    return b.set && b.value;
}

}  // namespace

// The three tables have static storage, so the returned spans stay valid for the whole run and
// callers need no copy.
std::span<const LayoutRow> layoutRows() { return kLayoutRows; }
std::span<const OptionRow> optionRows() { return kOptionRows; }
std::span<const PaletteRow> paletteRows() { return kPaletteRows; }

// Turns the number written in the settings into a position in the style table. The two are
// different things, and presetFile takes the position, not the number.
std::size_t presetIndexFor(std::int32_t radarType) { return assets::radarStyleIndex(radarType); }

const char* presetFileFor(std::int32_t radarType) { return presetFile(presetIndexFor(radarType)); }

// The index is used as given, so it must lie inside kRadarStyles. From a RADAR_TYPE number, go
// through presetFileFor instead.
const char* presetFile(std::size_t index) { return assets::kRadarStyles[index].preset; }

// Converts the text of the layout file into a record without reading any file. The colours are not
// filled here; they stay as HudLayout's own initialisation leaves them until readSettings assigns
// them.
HudLayout layoutFromText(std::string_view layoutText) {
    const std::array<std::string_view, kLayoutKeyCount> values = firstValues(layoutText, kLayoutKeys);
    HudLayout layout{};
    for (std::size_t i = 0; i < kRowCount; ++i) {
        const LayoutRow& row = kLayoutRows[i];
        if (row.pair != nullptr) {
            // Member access binds tighter than the pointer-to-member operator, so this reads
            // row.pair first and then writes the layout field it points to.
            layout.*row.pair = valueAsFloatPair(values[i], row.fallback.x, row.fallback.y);
        } else {
            layout.*row.single = valueAsFloat(values[i], row.fallback.x);
        }
    }
    // The number is stored as written, even one outside 1 to 4; it is mapped to a style only when
    // presetIndexFor is called.
    layout.RADAR_TYPE = valueAsInt(values[kRadarType], kDefaultRadarType);
    layout.USING_CLASSIC_AXIS = switchedOn(values[kClassicAxis]);
    const std::string_view reload = values[kReloadSettings];
    // The switch is tested before the number because valueAsInt's fallback here means reloading at
    // every step, which a missing key must not cause. A missing key or a 0 gives 0, a plain true
    // gives -1, and 116 stays 116 as a key code.
    layout.RELOAD_SETTINGS = switchedOn(reload) ? valueAsInt(reload, kReloadEveryFrame) : 0;
    return layout;
}

// Works like layoutFromText, but each row has one kind of field, so no case has to be chosen. A
// colour the preset does not give takes its row's fallback, so a preset may list only some of the
// keys.
HudPalette paletteFromText(std::string_view presetText) {
    const std::array<std::string_view, kPaletteCount> values = firstValues(presetText, kPaletteKeys);
    HudPalette palette{};
    for (std::size_t i = 0; i < kPaletteCount; ++i) {
        const PaletteRow& row = kPaletteRows[i];
        palette.*row.field = valueAsColour(values[i], row.fallback);
    }
    return palette;
}

// Reads the layout file and then the colour preset it selects, and returns a complete record. It
// does not touch g_layout, so putting the result into use is up to the caller.
HudLayout readSettings(const std::function<std::string(std::string_view)>& fullPath) {
    FileBytes file;
    readSettingsFile(fullPath(kLayoutFile), file);
    HudLayout layout = layoutFromText(file.text());
    // This must come after the layout is converted, since RADAR_TYPE decides which preset to open.
    // The buffer can be used again because the layout by now holds numbers and no views into the
    // first file's text.
    readSettingsFile(fullPath(presetFileFor(layout.RADAR_TYPE)), file);
    // Replaces the whole palette at once, so no colour from an earlier preset is carried over when
    // the settings are read again.
    layout.colours = paletteFromText(file.text());
    return layout;
}

}  // namespace tarn
