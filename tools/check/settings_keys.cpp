// The keys of the layout file and of the colour presets, for the check.
#include "tools/check/settings_keys.h"

#include <charconv>
#include <vector>

namespace tarncheck {

namespace {

// Keys read apart from the float, pair and colour rows, in reading order.
constexpr std::string_view kIntegerKeys[] = {"RADAR_TYPE", "RELOAD_SETTINGS"};
constexpr std::string_view kBooleanKey = "USING_CLASSIC_AXIS";
// The wanted stars' values are in 1080-line units.
constexpr std::string_view kLineUnitsPrefix = "WANTED_";
// Sizes beyond the text scales: 0 or below draws nothing.
constexpr std::string_view kSizeKeys[] = {"WEAPON_ICON_SCALE", "RADIO_ICON_SPACE", "TEXT_BOX_WIDTH"};

// A key's name says how its position is anchored.
Anchor anchorOf(std::string_view key) {
    if (key.ends_with("_RIGHT")) return Anchor::right;
    if (key.ends_with("_TOP")) return Anchor::top;
    if (key.ends_with("_BOTTOM")) return Anchor::bottom;
    return Anchor::none;
}

bool isSize(std::string_view key) {
    for (std::string_view k : kSizeKeys) {
        if (k == key) return true;
    }
    return false;
}

KeyInfo layoutKey(const tarn::LayoutRow& row) {
    KeyInfo k{row.key, row.pair != nullptr ? Kind::pair : Kind::number, Owner::layout};
    k.number = row.single;
    k.pair = row.pair;
    k.anchor = anchorOf(row.key);
    k.units = row.key.starts_with(kLineUnitsPrefix) ? Units::lines1080 : Units::virtual640;
    k.scale = row.pair != nullptr || isSize(row.key);
    return k;
}

// Every key, from the plugin's own tables.
std::vector<KeyInfo> makeKeys() {
    std::vector<KeyInfo> keys;
    for (const tarn::LayoutRow& row : tarn::layoutRows()) keys.push_back(layoutKey(row));
    keys.push_back(KeyInfo{kIntegerKeys[0], Kind::integer, Owner::layout});
    keys.push_back(KeyInfo{kBooleanKey, Kind::boolean, Owner::layout});
    keys.push_back(KeyInfo{kIntegerKeys[1], Kind::integer, Owner::layout});
    for (const tarn::PaletteRow& row : tarn::paletteRows()) {
        KeyInfo k{row.key, Kind::colour, Owner::preset};
        k.colour = row.field;
        keys.push_back(k);
    }
    return keys;
}

}  // namespace

std::span<const KeyInfo> knownKeys() {
    static const std::vector<KeyInfo> keys = makeKeys();
    return keys;
}

const KeyInfo* findKey(std::string_view key) {
    for (const KeyInfo& k : knownKeys()) {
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
        return std::to_string(info.key == kIntegerKeys[0] ? layout.RADAR_TYPE : layout.RELOAD_SETTINGS);
    }
    return {};
}

}  // namespace tarncheck
