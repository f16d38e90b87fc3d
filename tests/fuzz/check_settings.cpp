// Fuzz check: the settings reader, its conversions and the layout loader,
// all on the bytes in memory.
#include <bit>
#include <cstdint>
#include <span>
#include <sstream>
#include <unordered_map>
#include <vector>
#include <string>
#include <string_view>

#include "plugin/settings/hud_layout.h"
#include "plugin/settings/settings_file.h"
#include "tests/fuzz/fuzz_checks.h"

namespace tarn::fuzz {

namespace {

bool sameEntries(const tarn::SettingsFile& a, const tarn::SettingsFile& b) {
    if (a.entries().size() != b.entries().size()) return false;
    for (std::size_t i = 0; i < a.entries().size(); ++i) {
        const tarn::SettingsEntry& x = a.entries()[i];
        const tarn::SettingsEntry& y = b.entries()[i];
        if (x.key != y.key || x.value != y.value || x.line != y.line || x.missing != y.missing) return false;
    }
    return true;
}

bool sameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

// Each row's first entry in the file, null for a key it lacks: the entry
// lookup gives, found in one pass over the entries.
template <typename Row>
std::vector<const tarn::SettingsEntry*> firstEntries(const tarn::SettingsFile& file, std::span<const Row> rows) {
    // The rows are the plugin's tables, the same on every call.
    static const std::unordered_map<std::string_view, std::size_t> index = [&] {
        std::unordered_map<std::string_view, std::size_t> keys;
        for (std::size_t i = 0; i < rows.size(); ++i) keys.emplace(rows[i].key, i);
        return keys;
    }();
    std::vector<const tarn::SettingsEntry*> first(rows.size(), nullptr);
    for (const tarn::SettingsEntry& e : file.entries()) {
        const auto it = index.find(e.key);
        if (it != index.end() && first[it->second] == nullptr) first[it->second] = &e;
    }
    return first;
}

// The frame's loader, which finds each key's first line by hashing, against
// the owned file's first entry of every row.
void loaderAgreesWithEntries(const std::string_view text, const tarn::SettingsFile& file) {
    static const tarn::SettingsEntry kMissing{"", "", true, 0};
    const tarn::HudLayout layout = tarn::layoutFromText(text);
    const std::span<const tarn::LayoutRow> rows = tarn::layoutRows();
    const std::vector<const tarn::SettingsEntry*> first = firstEntries(file, rows);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const tarn::LayoutRow& row = rows[i];
        const tarn::SettingsEntry& e = first[i] != nullptr ? *first[i] : kMissing;
        if (row.pair != nullptr) {
            const tarn::FloatPair p = e.asFloatPair(row.fallback.x, row.fallback.y);
            if (!sameBits(p.x, (layout.*row.pair).x) || !sameBits(p.y, (layout.*row.pair).y)) {
                broken("settings", "the layout loader reads a pair other than the file's first entry");
            }
        } else if (!sameBits(e.asFloat(row.fallback.x), layout.*row.single)) {
            broken("settings", "the layout loader reads a number other than the file's first entry");
        }
    }
    const tarn::HudPalette palette = tarn::paletteFromText(text);
    const std::span<const tarn::PaletteRow> colours = tarn::paletteRows();
    const std::vector<const tarn::SettingsEntry*> firstColour = firstEntries(file, colours);
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const tarn::SettingsEntry& e = firstColour[i] != nullptr ? *firstColour[i] : kMissing;
        if (!(e.asColour(colours[i].fallback) == palette.*colours[i].field)) {
            broken("settings", "the preset loader reads a colour other than the file's first entry");
        }
    }
}

}  // namespace

void checkSettings(Bytes bytes) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // The conversions on any value are the settings numbers target's; here
    // they read the values the loaders find.
    tarn::SettingsFile file(text);

    std::istringstream stream{std::string(text)};
    const tarn::SettingsFile fromStream(stream);
    if (!sameEntries(fromStream, file)) broken("settings", "a stream and the same bytes parse differently");

    loaderAgreesWithEntries(text, file);
    // The file's own lookup finds the first entry too, and makes one for a key it lacks.
    const std::span<const tarn::OptionRow> options = tarn::optionRows();
    const std::vector<const tarn::SettingsEntry*> firstOption = firstEntries(file, options);
    for (std::size_t i = 0; i < options.size(); ++i) {
        const tarn::SettingsEntry& found = file.lookup(options[i].key);
        if (firstOption[i] != nullptr ? &found != firstOption[i] : !found.missing) {
            broken("settings", "lookup finds an entry other than the first");
        }
    }
}

}  // namespace tarn::fuzz
