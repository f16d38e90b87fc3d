// Paths outside ASCII: a game folder so named works on every system (UTF-8
// inside, the system's own form at its calls, never a narrow code page).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "platform/platform.h"
#include "tests/support/host_fixture.h"

namespace {

constexpr std::int32_t kKeyEscape = tarn::virtual_key::kEscape;                // shows the money readout
constexpr const char* kFolderName = "Jeux \xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC";  // "Jeux é 日本" in UTF-8

bool isColour(const tarn::simhost::TraceValue& v, std::int64_t r, std::int64_t g, std::int64_t b) {
    return v.items.size() == 4 && v.items[0].integer == r && v.items[1].integer == g && v.items[2].integer == b;
}

TEST(UnicodePaths, AGameFolderNamedOutsideAsciiHoldsSettingsAndDictionaries) {
    tarn::test::PluginHost h(kFolderName);
    h.writeFile("tarn_hud_zarvel\\color_configs\\DovraColors.ini", "MONEY_COLOR = 10 20 30 40\n");
    h.state().keys_down = {kKeyEscape};
    h.start();
    // The executable's folder reaches the plugin as UTF-8, byte for byte.
    const std::string folder = tarn::platform::hostExecutableFolder();
    const std::string separator(1, static_cast<char>(std::filesystem::path::preferred_separator));
    EXPECT_TRUE(folder.ends_with(std::string(kFolderName) + separator)) << folder;
    // All four dictionaries were opened and read through that path.
    EXPECT_EQ(h.host().counters.dictionaries_live, 4);
    // And the colour preset file in it was read: the money's colour is its own
    // (green and blue crossed, as the preset reader does).
    h.host().runFrame();
    const auto entries = h.frameEntries(1, tarn::simhost::TraceEvent::hudDraw);
    EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [](const tarn::simhost::TraceEntry& e) {
        return e.op == "set_text_colour" && isColour(e.args.at(0), 10, 30, 20);
    }));
}

}  // namespace
