// The keys of the layout file and of the colour presets, for the check.
#include "tools/check/settings_keys.h"

#include <charconv>

namespace tarncheck {

namespace {

using tarn::HudLayout;
using tarn::HudPalette;

constexpr KeyInfo number(std::string_view key, float HudLayout::*field, Anchor anchor = Anchor::none,
                         Units units = Units::virtual640) {
    return {key, Kind::number, Owner::layout, field, nullptr, nullptr, anchor, units, false};
}
constexpr KeyInfo size(std::string_view key, float HudLayout::*field) {
    return {key, Kind::number, Owner::layout, field, nullptr, nullptr, Anchor::none, Units::virtual640, true};
}
constexpr KeyInfo pair(std::string_view key, tarn::FloatPair HudLayout::*field) {
    return {key, Kind::pair, Owner::layout, nullptr, field, nullptr, Anchor::none, Units::virtual640, true};
}
constexpr KeyInfo special(std::string_view key, Kind kind) { return {key, kind, Owner::layout}; }
constexpr KeyInfo colour(std::string_view key, tarn::Rgba HudPalette::*field) {
    return {key, Kind::colour, Owner::preset, nullptr, nullptr, field};
}

constexpr KeyInfo kKeys[] = {
    pair("HUD_SCALE", &HudLayout::HUD_SCALE),
    pair("AMMO_SCALE", &HudLayout::AMMO_SCALE),
    pair("BIGTEXT_SCALE", &HudLayout::BIGTEXT_SCALE),
    pair("SUBTEXT_SCALE", &HudLayout::SUBTEXT_SCALE),
    number("ZONE_BOTTOM", &HudLayout::ZONE_BOTTOM, Anchor::bottom),
    number("ZONE_RIGHT", &HudLayout::ZONE_RIGHT, Anchor::right),
    number("VEHICLE_BOTTOM", &HudLayout::VEHICLE_BOTTOM, Anchor::bottom),
    number("VEHICLE_RIGHT", &HudLayout::VEHICLE_RIGHT, Anchor::right),
    number("MISSION_BOTTOM", &HudLayout::MISSION_BOTTOM, Anchor::bottom),
    number("MISSION_RIGHT", &HudLayout::MISSION_RIGHT, Anchor::right),
    number("CLOCK_SLANT", &HudLayout::CLOCK_SLANT),
    pair("CLOCK_SCALE", &HudLayout::CLOCK_SCALE),
    number("SUBTITLE_BOTTOM", &HudLayout::SUBTITLE_BOTTOM, Anchor::bottom),
    number("ODDJOB_CENTRE", &HudLayout::ODDJOB_CENTRE),
    number("ODDJOB_RESULT_CENTRE", &HudLayout::ODDJOB_RESULT_CENTRE),
    number("WEAPON_AMMO_POS_TOP", &HudLayout::WEAPON_AMMO_POS_TOP, Anchor::top),
    number("WEAPON_AMMO_POS_RIGHT", &HudLayout::WEAPON_AMMO_POS_RIGHT, Anchor::right),
    number("WEAPON_ICON_POS_TOP", &HudLayout::WEAPON_ICON_POS_TOP, Anchor::top),
    number("WEAPON_ICON_POS_RIGHT", &HudLayout::WEAPON_ICON_POS_RIGHT, Anchor::right),
    size("WEAPON_ICON_SCALE", &HudLayout::WEAPON_ICON_SCALE),
    number("WEAPON_AMMO_TRANSITION_GAP", &HudLayout::WEAPON_AMMO_TRANSITION_GAP),
    number("MONEY_POS_TOP", &HudLayout::MONEY_POS_TOP, Anchor::top),
    number("MONEY_POS_RIGHT", &HudLayout::MONEY_POS_RIGHT, Anchor::right),
    number("WANTED_POS_TOP", &HudLayout::WANTED_POS_TOP, Anchor::top, Units::lines1080),
    number("WANTED_POS_RIGHT", &HudLayout::WANTED_POS_RIGHT, Anchor::right, Units::lines1080),
    pair("WANTED_STAR_SCALE", &HudLayout::WANTED_STAR_SCALE),
    number("WANTED_STAR_SPACE", &HudLayout::WANTED_STAR_SPACE),
    size("RADIO_ICON_SPACE", &HudLayout::RADIO_ICON_SPACE),
    size("TEXT_BOX_WIDTH", &HudLayout::TEXT_BOX_WIDTH),
    pair("TEXT_BOX_TEXT_SCALE", &HudLayout::TEXT_BOX_TEXT_SCALE),
    number("MISSIONTIMERS_POS_BOTTOM", &HudLayout::MISSIONTIMERS_POS_BOTTOM, Anchor::bottom),
    number("MISSIONTIMERS_POS_RIGHT", &HudLayout::MISSIONTIMERS_POS_RIGHT, Anchor::right),
    number("MISSIONTIMERS_SLANT", &HudLayout::MISSIONTIMERS_SLANT),
    pair("MISSIONTIMERS_SCALE", &HudLayout::MISSIONTIMERS_SCALE),
    special("RADAR_TYPE", Kind::integer),
    special("USING_CLASSIC_AXIS", Kind::boolean),
    special("RELOAD_SETTINGS", Kind::integer),
    colour("MONEY_COLOR", &HudPalette::MONEY_COLOR),
    colour("AMMO_COLOR", &HudPalette::AMMO_COLOR),
    colour("AMMO_CLIP_COLOR", &HudPalette::AMMO_CLIP_COLOR),
    colour("WANTED_COLOR", &HudPalette::WANTED_COLOR),
    colour("ZONE_COLOR", &HudPalette::ZONE_COLOR),
    colour("VEHICLE_COLOR", &HudPalette::VEHICLE_COLOR),
    colour("CLOCK_COLOR", &HudPalette::CLOCK_COLOR),
    colour("TIMER_COLOR", &HudPalette::TIMER_COLOR),
    colour("COUNTER_COLOR", &HudPalette::COUNTER_COLOR),
    colour("RADAR_HEALTH_COLOR", &HudPalette::RADAR_HEALTH_COLOR),
    colour("RADAR_ARMOR_COLOR", &HudPalette::RADAR_ARMOR_COLOR),
    colour("BIGMESSAGE_COLOR", &HudPalette::BIGMESSAGE_COLOR),
    colour("ODDJOB_COLOR", &HudPalette::ODDJOB_COLOR),
    colour("ODDJOB2_COLOR", &HudPalette::ODDJOB2_COLOR),
    colour("MISSIONTITLE_COLOR", &HudPalette::MISSIONTITLE_COLOR),
};

}  // namespace

std::span<const KeyInfo> knownKeys() { return kKeys; }

const KeyInfo* findKey(std::string_view key) {
    for (const KeyInfo& k : kKeys) {
        if (k.key == key) return &k;
    }
    return nullptr;
}

const tarn::HudLayout& defaultLayout() {
    // No path opens: every key reads as missing.
    static const tarn::HudLayout layout = tarn::readSettings([](std::string_view) { return std::string(); });
    return layout;
}

std::string numberText(float v) {
    char text[32];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, v);
    return ec == std::errc() ? std::string(text, end) : std::string("?");
}

std::string valueText(const KeyInfo& info, const tarn::HudLayout& layout) {
    switch (info.kind) {
    case Kind::number: return numberText(layout.*info.number);
    case Kind::pair: {
        const tarn::FloatPair p = layout.*info.pair;
        return numberText(p.x) + " " + numberText(p.y);
    }
    case Kind::colour: {
        const tarn::Rgba c = layout.colours.*info.colour;
        return std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b) + " " + std::to_string(c.a);
    }
    case Kind::boolean: return layout.USING_CLASSIC_AXIS ? "true" : "false";
    case Kind::integer:
        return std::to_string(info.key == "RADAR_TYPE" ? layout.RADAR_TYPE : layout.RELOAD_SETTINGS);
    }
    return {};
}

}  // namespace tarncheck
