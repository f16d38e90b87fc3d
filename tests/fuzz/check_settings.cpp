// Fuzz check: the settings reader, its conversions and the layout loader.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <unistd.h>

#include "plugin/settings/hud_layout.h"
#include "plugin/settings/settings_file.h"
#include "tests/fuzz/fuzz_checks.h"
#include "tools/check/settings_check.h"

namespace tarnfuzz {

namespace {

void convertAll(const tarn::SettingsEntry& e) {
    (void)e.asFloat(1.5f);
    (void)e.asInt(-7);
    (void)e.asFloatPair(2.0f, 3.0f);
    (void)e.asColour(tarn::Rgba{1, 2, 3, 4});
    (void)e.asBool();
}

bool sameEntries(const tarn::SettingsFile& a, const tarn::SettingsFile& b) {
    if (a.entries().size() != b.entries().size()) return false;
    for (std::size_t i = 0; i < a.entries().size(); ++i) {
        const tarn::SettingsEntry& x = a.entries()[i];
        const tarn::SettingsEntry& y = b.entries()[i];
        if (x.key != y.key || x.value != y.value || x.line != y.line || x.missing != y.missing) return false;
    }
    return true;
}

// A file of this process holding the bytes, for the loaders that read files.
std::string scratchFile(std::string_view bytes) {
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("tarnhud-fuzz-settings-" + std::to_string(::getpid()))).string();
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

// tarnhud check explains any file a player saves: each finding is about a
// line of the file and says something. Its near-key search is slow on a
// long file of random keys, so only inputs up to this size are checked.
constexpr std::size_t kCheckedSize = 1024;

void checkExplained(const std::string& path, const tarn::HudLayout& layout) {
    const tarncheck::IniFile file = tarncheck::readIni(path);
    for (const tarncheck::Owner owner : {tarncheck::Owner::layout, tarncheck::Owner::preset}) {
        for (const tarncheck::Finding& f : tarncheck::checkSettingsFile(file, owner, "settings.ini", layout)) {
            if (f.line < 0 || static_cast<std::size_t>(f.line) > file.lines.size()) {
                broken("settings", "a check finding names a line past the end of the file");
            }
            if (f.message.empty() || f.code.empty()) broken("settings", "a check finding says nothing");
        }
    }
}

}  // namespace

void checkSettings(Bytes bytes) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    tarn::SettingsFile file(text);
    for (const tarn::SettingsEntry& e : file.entries()) convertAll(e);
    for (const tarn::LayoutRow& row : tarn::layoutRows()) convertAll(file.lookup(row.key));

    std::istringstream stream{std::string(text)};
    const tarn::SettingsFile fromStream(stream);
    tarn::SettingsFile fromBytes(text);
    if (!sameEntries(fromStream, fromBytes)) broken("settings", "a stream and the same bytes parse differently");

    (void)tarn::layoutFromText(text);
    (void)tarn::paletteFromText(text);
    const std::string path = scratchFile(text);
    const tarn::HudLayout layout = tarn::readSettings([&path](std::string_view) { return path; });
    if (bytes.size() <= kCheckedSize) checkExplained(path, layout);
}

}  // namespace tarnfuzz
