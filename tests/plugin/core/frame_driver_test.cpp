// The plugin's lifecycle and frame driver, run as a module in the simulated host.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "tests/support/host_fixture.h"

namespace {

using tarn::simhost::TraceEntry;
using tarn::simhost::TraceEvent;
using tarn::simhost::TraceValue;

TEST(Lifecycle, SpriteSlotsAreConstructedBeforeThePluginSubscribes) {
    tarn::test::PluginHost h;
    // Loading alone is enough here, since the calls made during load are recorded under frame 0.
    h.load();
    const auto ops = h.frameOps(0, TraceEvent::load);
    ASSERT_FALSE(ops.empty());
    const auto attach = std::find(ops.begin(), ops.end(), "attach_events");
    ASSERT_NE(attach, ops.end());
    // Counting on each side of attach_events proves the order: all 58 constructions come before
    // the subscription and none follow it.
    EXPECT_EQ(std::count(ops.begin(), attach, "sprite_init"), 58);
    EXPECT_EQ(std::count(attach, ops.end(), "sprite_init"), 0);
}

TEST(Lifecycle, EventsRunInTheHostsOrderAndTheOverlayResetsRotationLast) {
    tarn::test::PluginHost h;
    h.start();
    h.host().runFrame();
    std::vector<TraceEvent> order;
    for (const TraceEntry& e : h.frameEntries(1)) {
        // Consecutive entries of one event collapse into one, so the last element is the phase
        // that ended the frame.
        if (order.empty() || order.back() != e.event) order.push_back(e.event);
    }
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(order.back(), TraceEvent::overlayDraw);
    const auto overlay = h.frameEntries(1, TraceEvent::overlayDraw);
    // Fatal checks guard the back() calls, which are undefined on an empty vector.
    ASSERT_FALSE(overlay.empty());
    EXPECT_EQ(overlay.back().op, "set_text_rotation");
    EXPECT_EQ(overlay.back().args.at(0).real, 0.0f);
    // The driver's own rotation reset sits between the second and the third routine patch.
    const auto hud = h.frameOps(1, TraceEvent::hudDraw);
    // The size check keeps index 3, the fourth call of the HUD phase, within bounds.
    ASSERT_GE(hud.size(), 4u);
    EXPECT_EQ(hud[3], "set_text_rotation");
}

TEST(Platform, GameFolderPathTurnsBackslashesIntoTheSeparator) {
    tarn::test::PluginHost h;
    h.load();
    // preferred_separator is a wide character on Windows and a plain char on POSIX systems, hence
    // the cast before building a narrow string.
    const std::string separator(1, static_cast<char>(std::filesystem::path::preferred_separator));
    const std::string folder = h.gameFolder().string() + separator;
    // The folder is expected with its trailing separator, so a relative path can be appended
    // directly, as the next check does.
    EXPECT_EQ(tarn::platform::hostExecutableFolder(), folder);
    EXPECT_EQ(tarn::platform::gameFolderPath("tarn_hud_zarvel\\color_configs\\TarnColors.ini"),
              folder + "tarn_hud_zarvel" + separator + "color_configs" + separator + "TarnColors.ini");
}

}  // namespace
