// The keys of the layout file and of the colour presets, for the check.
#include "tools/check/settings_keys.h"

#include <charconv>
#include <unordered_map>
#include <vector>

namespace tarn::check {

namespace {

// Every key, from the plugin's own tables.
std::vector<KeyInfo> makeKeys() {
    std::vector<KeyInfo> keys;
    // Each row carries its own member pointers, and both are copied as they stand. `valueText`
    // later picks the pointer by `kind` alone, so `kind` and the pointer that is set must agree.
    for (const tarn::LayoutRow& row : tarn::layoutRows()) {
        KeyInfo k{row.key, row.schema.kind, Owner::layout};
        k.number = row.single;
        k.pair = row.pair;
        k.schema = row.schema;
        keys.push_back(k);
    }
    for (const tarn::OptionRow& row : tarn::optionRows()) {
        KeyInfo k{row.key, row.schema.kind, Owner::layout};
        k.integer = row.integer;
        k.boolean = row.boolean;
        k.schema = row.schema;
        keys.push_back(k);
    }
    // Palette rows go last, which keeps the layout keys first as the header promises.
    for (const tarn::PaletteRow& row : tarn::paletteRows()) {
        KeyInfo k{row.key, row.schema.kind, Owner::preset};
        k.colour = row.field;
        k.schema = row.schema;
        keys.push_back(k);
    }
    return keys;
}

}  // namespace

std::span<const KeyInfo> knownKeys() {
    // Filled once, on the first call, and not changed afterwards: the returned span and the
    // pointers `findKey` hands out refer into this vector.
    static const std::vector<KeyInfo> keys = makeKeys();
    return keys;
}

const KeyInfo* findKey(std::string_view key) {
    // The map borrows its key text and its pointers from the vector behind `knownKeys`. `emplace`
    // keeps the first entry, so a layout key would win over a preset key of the same name.
    static const std::unordered_map<std::string_view, const KeyInfo*> byName = [] {
        std::unordered_map<std::string_view, const KeyInfo*> map;
        for (const KeyInfo& k : knownKeys()) map.emplace(k.key, &k);
        return map;
    }();
    const auto it = byName.find(key);
    return it == byName.end() ? nullptr : it->second;
}

const tarn::HudLayout& defaultLayout() {
    // No path opens: every key reads as missing.
    static const tarn::HudLayout layout = tarn::readSettings([](std::string_view) { return std::string(); });
    return layout;
}

std::string numberText(float v) {
    char text[32];
    // Without a precision, `to_chars` writes the shortest digits that read back as the same float,
    // whatever the locale: 0.5f gives "0.5". It adds no terminating null, hence the string made
    // from the range.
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
            return std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b) + " " +
                   std::to_string(c.a);
        }
        case Kind::boolean: return layout.*info.boolean ? "true" : "false";
        case Kind::integer: return std::to_string(layout.*info.integer);
    }
    // Reached only by a kind that the switch doesn't list.
    return {};
}

}  // namespace tarn::check
