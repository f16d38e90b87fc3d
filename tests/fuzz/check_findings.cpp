// Fuzz check: tarnhud check explains any file a player saves. Each finding
// is about a line of the file, in line order, and says something; a value
// it names as in force is the one the plugin reads; the bounded
// did-you-mean distance is the full one cut at its limit.
#include <algorithm>
#include <iterator>
#include <numeric>
#include <string>
#include <string_view>
#include <vector>

#include "plugin/settings/hud_layout.h"
#include "tests/fuzz/fuzz_checks.h"
#include "tools/check/check.h"
#include "tools/check/settings_check.h"

namespace tarn::fuzz {

namespace {

constexpr std::string_view kInForce = "in force: ";
// The findings that end their explanation with the value in force.
constexpr std::string_view kNamingInForce[] = {"duplicate-key", "partial-value", "channel-range", "few-channels",
                                               "one-number",    "reads-true",    "reload-key"};

void findingsAreAboutLines(const tarn::check::IniFile& file, const std::vector<tarn::check::Finding>& findings) {
    int last = 0;
    for (const tarn::check::Finding& f : findings) {
        if (f.line < 0 || static_cast<std::size_t>(f.line) > file.lines.size()) {
            broken("findings", "a finding names a line past the end of the file");
        }
        if (f.line < last) broken("findings", "findings are not in line order");
        last = f.line;
        if (f.message.empty() || f.code.empty()) broken("findings", "a finding says nothing");
        if (f.level == tarn::check::Level::error) broken("findings", "a settings line gives an error");
    }
}

// "... in force: VALUE ..." names the value the plugin reads for the key;
// the last such words are the check's own, earlier ones may be the file's.
void valuesInForceAreThePlugins(const std::vector<tarn::check::Finding>& findings, const tarn::HudLayout& layout) {
    for (const tarn::check::Finding& f : findings) {
        if (std::find(std::begin(kNamingInForce), std::end(kNamingInForce), f.code) == std::end(kNamingInForce))
            continue;
        const std::size_t at = f.message.rfind(kInForce);
        const tarn::check::KeyInfo* info = tarn::check::findKey(f.key);
        if (at == std::string::npos || info == nullptr)
            broken("findings", "a finding does not name the value in force");
        const std::string value = tarn::check::valueText(*info, layout);
        if (f.message.compare(at + kInForce.size(), value.size(), value) != 0) {
            const std::string what = "a finding names a value in force the plugin does not read (" + value +
                                     "): line " + std::to_string(f.line) + ": " + f.message;
            broken("findings", what.c_str());
        }
    }
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The edit distance by the whole table, letter case ignored: the reference
// the check's bounded distance is held to.
std::size_t fullDistance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    std::iota(row.begin(), row.end(), std::size_t{0});
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t up = row[j];
            row[j] = std::min({up + 1, row[j - 1] + 1, diagonal + (lower(a[i - 1]) == lower(b[j - 1]) ? 0 : 1)});
            diagonal = up;
        }
    }
    return row[b.size()];
}

// The keys of the first lines against each other, and against every known key.
void boundedDistanceIsCut(const tarn::check::IniFile& file) {
    std::vector<std::string_view> keys;
    for (const tarn::check::IniLine& line : file.lines) {
        if (line.has_entry && keys.size() < 2) keys.push_back(line.key);
    }
    if (keys.empty()) return;
    const std::string_view other = keys.size() > 1 ? keys[1] : tarn::check::knownKeys()[keys[0].size() % 8].key;
    const std::size_t full = fullDistance(keys[0], other);
    for (const std::size_t limit : {0u, 1u, 2u, 3u}) {
        if (tarn::check::keyDistance(keys[0], other, limit) != std::min(full, limit + 1)) {
            broken("findings", "the bounded edit distance differs from the full one cut at its limit");
        }
    }
}

}  // namespace

void checkFindings(Bytes bytes) {
    std::string text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    tarn::HudLayout layout = tarn::layoutFromText(text);
    layout.colours = tarn::paletteFromText(text);
    const tarn::check::IniFile file = tarn::check::iniFromBytes(std::move(text));
    for (const tarn::check::Owner owner : {tarn::check::Owner::layout, tarn::check::Owner::preset}) {
        const std::vector<tarn::check::Finding> findings =
            tarn::check::checkSettingsFile(file, owner, "settings.ini", layout);
        findingsAreAboutLines(file, findings);
        valuesInForceAreThePlugins(findings, layout);
    }
    boundedDistanceIsCut(file);
}

}  // namespace tarn::fuzz
