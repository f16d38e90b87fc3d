// The keys of the layout file and of the colour presets as the check sees
// them: kind of value, where the plugin keeps it, and how a position is
// anchored. Keys and defaults come from the plugin's own tables.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "plugin/settings/hud_layout.h"

namespace tarncheck {

enum class Kind { number, pair, integer, boolean, colour };

// Which screen edge a position counts from, and in which units.
enum class Anchor { none, right, top, bottom };
enum class Units { virtual640, lines1080 };

enum class Owner { layout, preset };

struct KeyInfo {
    std::string_view key;
    Kind kind;
    Owner owner;
    float tarn::HudLayout::*number = nullptr;
    tarn::FloatPair tarn::HudLayout::*pair = nullptr;
    tarn::Rgba tarn::HudPalette::*colour = nullptr;
    Anchor anchor = Anchor::none;
    Units units = Units::virtual640;
    bool scale = false;  // a size: 0 or below draws nothing
};

// Every key the plugin reads, layout keys first, in reading order.
std::span<const KeyInfo> knownKeys();
// The key named exactly `key`, or null.
const KeyInfo* findKey(std::string_view key);

// The record the plugin makes from no files at all: every default.
const tarn::HudLayout& defaultLayout();

// A key's value in `layout` as a settings file would write it ("0.44 0.859",
// "89 115 150 255", "true").
std::string valueText(const KeyInfo& info, const tarn::HudLayout& layout);

// Shortest text that reads back as `v`.
std::string numberText(float v);

}  // namespace tarncheck
