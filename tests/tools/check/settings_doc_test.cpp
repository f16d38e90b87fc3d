// docs/settings.md lists every settings key as the plugin's tables describe
// it: kind, unit, anchor, what 0 or below does, elements, default and what
// it does, and no key the tables lack.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

#include "tools/check/settings_keys.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as stored, so the exact row comparison sees the same line ends as
// the file. A file that can't be opened gives an empty string, which the first test stops on.
std::string readDoc() {
    std::ifstream in(fs::path(TARNHUD_SOURCE_DIR) / "docs" / "settings.md", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The kind's numeric value is the index into kNames, so the names must keep the enum's order, and
// a new kind needs a name here or the lookup runs past the array.
std::string kindText(const tarn::check::KeyInfo& k) {
    static constexpr const char* kNames[] = {"number", "pair", "integer", "true or false", "colour"};
    return std::string(kNames[static_cast<int>(k.kind)]) + (k.schema.size ? ", a size" : "");
}

std::string elementsText(tarn::Elements elements) {
    std::string text;
    for (std::uint32_t i = 0; i < tarn::kHudElementCount; ++i) {
        if (!elements.has(tarn::elementAt(i))) continue;
        text += (text.empty() ? "" : ", ") + std::string(tarn::elementName(tarn::elementAt(i)));
    }
    return text.empty() ? "the whole HUD" : text;
}

// The table row the doc must hold for a key.
std::string rowOf(const tarn::check::KeyInfo& k) {
    const tarn::KeySchema& s = k.schema;
    // The row is matched byte for byte, so column order, spacing and wording here and in the doc
    // change together.
    return "| `" + std::string(k.key) + "` | " + (k.owner == tarn::check::Owner::layout ? "layout" : "preset") + " | " +
           kindText(k) + " | " + std::string(tarn::unitName(s.unit)) + " | " + std::string(tarn::anchorName(s.anchor)) +
           " | " + std::string(tarn::atOrBelowZeroText(s.atOrBelowZero)) + " | " + elementsText(s.elements) + " | " +
           tarn::check::valueText(k, tarn::check::defaultLayout()) + " | " + std::string(s.description) + " |";
}

TEST(SettingsDoc, ListsEveryKeyAsThePluginsTablesDescribeIt) {
    const std::string doc = readDoc();
    ASSERT_FALSE(doc.empty());
    std::string wanted;
    for (const tarn::check::KeyInfo& k : tarn::check::knownKeys()) {
        const std::string row = rowOf(k);
        wanted += row + "\n";
        // The newline on each side makes this a whole-line match; a row with extra text after its
        // last bar does not count.
        EXPECT_NE(doc.find("\n" + row + "\n"), std::string::npos) << "docs/settings.md lacks the row\n" << row;
    }
    if (HasFailure()) std::cerr << "The rows, as the tables give them:\n" << wanted;
}

TEST(SettingsDoc, ListsNoKeyTheTablesLack) {
    std::set<std::string> keys;
    for (const tarn::check::KeyInfo& k : tarn::check::knownKeys()) keys.insert(std::string(k.key));
    std::istringstream doc(readDoc());
    for (std::string line; std::getline(doc, line);) {
        if (!line.starts_with("| `")) continue;
        // The key starts at index 3, after the bar, space and backtick. For HUD_SCALE the closing
        // backtick is at 12, so 12 - 3 = 9 characters are taken.
        const std::string key = line.substr(3, line.find('`', 3) - 3);
        EXPECT_EQ(keys.count(key), 1u) << "docs/settings.md lists " << key;
    }
}

}  // namespace
