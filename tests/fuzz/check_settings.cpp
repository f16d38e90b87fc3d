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

// Where each row of the plugin's three tables stands among all their rows:
// layout rows, then colours, then options.
struct RowSlots {
    std::size_t colours, options, count;
    std::unordered_map<std::string_view, std::size_t> byKey;
};

const RowSlots& rowSlots() {
    static const RowSlots slots = [] {
        RowSlots made{};
        const auto add = [&made](std::string_view key) {
            if (!made.byKey.emplace(key, made.byKey.size()).second) broken("settings", "a key in two rows");
        };
        for (const tarn::LayoutRow& row : tarn::layoutRows()) add(row.key);
        made.colours = made.byKey.size();
        for (const tarn::PaletteRow& row : tarn::paletteRows()) add(row.key);
        made.options = made.byKey.size();
        for (const tarn::OptionRow& row : tarn::optionRows()) add(row.key);
        made.count = made.byKey.size();
        return made;
    }();
    return slots;
}

// Each row's first entry in the file, null for a key it lacks: what the
// entry lookup gives, found in one pass over the entries for all the rows.
std::vector<const tarn::SettingsEntry*> firstEntries(const tarn::SettingsFile& file) {
    const RowSlots& slots = rowSlots();
    std::vector<const tarn::SettingsEntry*> first(slots.count, nullptr);
    for (const tarn::SettingsEntry& e : file.entries()) {
        const auto it = slots.byKey.find(e.key);
        if (it != slots.byKey.end() && first[it->second] == nullptr) first[it->second] = &e;
    }
    return first;
}

// The frame's loader, which finds each key's first line by hashing, against
// the owned file's first entry of every row.
void loaderAgreesWithEntries(const std::string_view text, const std::vector<const tarn::SettingsEntry*>& first) {
    static const tarn::SettingsEntry kMissing{"", "", true, 0};
    const tarn::HudLayout layout = tarn::layoutFromText(text);
    const std::span<const tarn::LayoutRow> rows = tarn::layoutRows();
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
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const tarn::SettingsEntry* found = first[rowSlots().colours + i];
        const tarn::SettingsEntry& e = found != nullptr ? *found : kMissing;
        if (!(e.asColour(colours[i].fallback) == palette.*colours[i].field)) {
            broken("settings", "the preset loader reads a colour other than the file's first entry");
        }
    }
}

// The same bytes as a stream, as SettingsFile(std::istream&) is given a
// file: one stream a thread, its text replaced for each input.
std::istream& asStream(std::string_view text) {
    thread_local std::istringstream stream;
    stream.str(std::string(text));
    stream.clear();
    return stream;
}

}  // namespace

void checkSettings(Bytes bytes) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // The conversions on any value are the settings numbers target's; here
    // they read the values the loaders find.
    tarn::SettingsFile file(text);

    const tarn::SettingsFile fromStream(asStream(text));
    if (!sameEntries(fromStream, file)) broken("settings", "a stream and the same bytes parse differently");

    const std::vector<const tarn::SettingsEntry*> first = firstEntries(file);
    loaderAgreesWithEntries(text, first);
    // The file's own lookup finds the first entry too, and makes one for a key it lacks.
    const std::span<const tarn::OptionRow> options = tarn::optionRows();
    for (std::size_t i = 0; i < options.size(); ++i) {
        const tarn::SettingsEntry* wanted = first[rowSlots().options + i];
        const tarn::SettingsEntry& found = file.lookup(options[i].key);
        if (wanted != nullptr ? &found != wanted : !found.missing) {
            broken("settings", "lookup finds an entry other than the first");
        }
    }
}

}  // namespace tarn::fuzz
