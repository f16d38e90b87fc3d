// The keys of the layout file and of the colour presets as the check sees
// them: kind of value, where the plugin keeps it, and its schema. Keys,
// defaults and schemas come from the plugin's own tables.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "plugin/settings/hud_layout.h"

namespace tarn::check {

using Kind = tarn::KeyKind;
using Anchor = tarn::KeyAnchor;
using Units = tarn::KeyUnit;

enum class Owner { layout, preset };

struct KeyInfo {
    std::string_view key;
    Kind kind;
    Owner owner;
    // The field the plugin keeps the value in: exactly one is set.
    float tarn::HudLayout::*number = nullptr;
    tarn::FloatPair tarn::HudLayout::*pair = nullptr;
    std::int32_t tarn::HudLayout::*integer = nullptr;
    bool tarn::HudLayout::*boolean = nullptr;
    tarn::Rgba tarn::HudPalette::*colour = nullptr;
    tarn::KeySchema schema{};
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

}  // namespace tarn::check
