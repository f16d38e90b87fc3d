// The plugin as a module in the simulated host: load, subscriptions, patching.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstdint>
#include <string>

#include "tests/support/host_fixture.h"
#include "tests/support/system_support.h"

using tarn::simhost::TraceEvent;

namespace {

long countOps(const std::vector<std::string>& ops, const std::string& op) {
    return std::count(ops.begin(), ops.end(), op);
}

TEST(Module, LoadConstructsEverySpriteSlot) {
    tarn::test::PluginHost h;
    h.load();
    // 3 radar slots, the star, 42 weapon slots, 11 radio icons, the phone.
    EXPECT_EQ(h.host().counters.sprites_live, 58);
    h.host().unloadPlugin();
    EXPECT_EQ(h.host().counters.sprites_live, 0);
}

TEST(Module, HostHudRoutinesStopFromTheSecondFrame) {
    tarn::test::PluginHost h;
    h.start();
    h.host().runFrame();
    h.host().runFrame();
    const auto first = h.frameOps(1, TraceEvent::hudDraw);
    EXPECT_EQ(countOps(first, "host_hud_routine_1"), 1);
    EXPECT_EQ(countOps(first, "host_hud_routine_2"), 1);
    EXPECT_EQ(countOps(first, "host_hud_routine_3"), 1);
    const auto second = h.frameOps(2, TraceEvent::hudDraw);
    EXPECT_EQ(countOps(second, "host_hud_routine_1"), 0);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(h.host().hudRoutineRuns(i));
    // The entry holds the return instruction and three zero bytes, and its
    // page has its read-and-execute protection back.
    const std::uint8_t* entry = h.host().host_hud_routine_1();
    EXPECT_EQ(entry[0], 0xC3);
    EXPECT_EQ(entry[1] | entry[2] | entry[3], 0);
    EXPECT_EQ(entry[4], 0xEC);
    EXPECT_EQ(tarn::test::protectionAt(entry), "r-x");
}

TEST(Module, EntryTheHostChangesIsWrittenAgainInThatFrame) {
    struct Case {
        std::size_t offset;  // of the byte the host writes in the entry
        std::uint8_t value;
    };
    for (const Case c : {Case{0, 0x55}, Case{1, 0x89}, Case{3, 0xE5}}) {
        SCOPED_TRACE(c.offset);
        tarn::test::PluginHost h;
        h.start();
        h.host().runFrame();
        std::uint8_t* entry = h.host().host_hud_routine_2();
        ASSERT_TRUE(tarn::test::writeAsHost(entry + c.offset, c.value));
        h.host().runFrame();  // the host's step comes first; the plugin writes after it
        EXPECT_EQ(entry[0], 0xC3);
        EXPECT_EQ(entry[1] | entry[2] | entry[3], 0);
        EXPECT_EQ(tarn::test::protectionAt(entry), "r-x");
        h.host().runFrame();
        EXPECT_EQ(countOps(h.frameOps(3, TraceEvent::hudDraw), "host_hud_routine_2"), 0);
    }
}

TEST(Module, LockedRoutinesKeepRunningAndTheFrameGoesOn) {
    tarn::test::PluginHost h;
    h.state().hud_routines_locked = true;
    h.start();
    h.host().runFrame();
    h.host().runFrame();
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(h.host().hudRoutineRuns(i));
    EXPECT_EQ(h.host().host_hud_routine_2()[0], 0x55);  // the entry as the host shipped it
    const auto second = h.frameOps(2, TraceEvent::hudDraw);
    EXPECT_EQ(countOps(second, "host_hud_routine_1"), 1);
    EXPECT_EQ(countOps(second, "set_text_rotation"), 1);
}

TEST(Module, RefusesWhatIsNoPluginAndLoadsThePluginAfterwards) {
    struct Case {
        const char* module;
        const char* problem;
    };
    const Case cases[] = {{TARNHUD_NOT_A_PLUGIN_PATH, "not a plugin"},
                          {TARNHUD_SOURCE_DIR "/docs/examples/spine.json", "cannot load the plugin module"},
                          {TARNHUD_SOURCE_DIR "/no-such-plugin-module", "plugin module not found"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.module);
        tarn::test::PluginHost h;
        std::string error;
        EXPECT_FALSE(h.host().loadPlugin(c.module, error));
        EXPECT_NE(error.find(c.problem), std::string::npos) << error;
        EXPECT_FALSE(h.host().pluginLoaded());
        // The host is left as it was: the plugin loads into it and draws.
        h.start();
        h.host().runFrame();
        EXPECT_EQ(h.host().counters.sprites_live, 58);
        EXPECT_FALSE(h.frameOps(1, TraceEvent::hudDraw).empty());
    }
}

// A plugin and a host of different builds: the plugin refuses the host's
// link with the reason (on Windows its DLL entry refuses the load), calls
// nothing of the host, and the host stays as it was.
TEST(Module, RefusesAHostLinkOfAnotherVersionOrSizeSayingWhy) {
    const std::string takes = "takes version " + std::to_string(kTarnHostLinkVersion) + " of " +
                              std::to_string(sizeof(TarnHostLink)) + " bytes";
    struct Case {
        std::uint32_t version, size;
    };
    const Case cases[] = {
        {kTarnHostLinkVersion + 1, sizeof(TarnHostLink)}, {kTarnHostLinkVersion, sizeof(TarnHostLink) + 4}, {0, 0}};
    for (const Case& c : cases) {
        const std::string link =
            "link is version " + std::to_string(c.version) + " of " + std::to_string(c.size) + " bytes";
        SCOPED_TRACE(link);
        tarn::test::PluginHost h;
        h.host().link_version = c.version;
        h.host().link_size = c.size;
        std::string error;
        EXPECT_FALSE(h.host().loadPlugin(TARNHUD_MODULE_PATH, error));
        EXPECT_NE(error.find("the plugin refuses this host: the host's " + link + "; this plugin " + takes),
                  std::string::npos)
            << error;
        EXPECT_FALSE(h.host().pluginLoaded());
        EXPECT_EQ(h.host().counters.sprites_live, 0);
        EXPECT_TRUE(h.host().trace.empty());

        h.host().link_version = kTarnHostLinkVersion;
        h.host().link_size = sizeof(TarnHostLink);
        h.start();
        EXPECT_EQ(h.host().counters.sprites_live, 58);
    }
}

}  // namespace
