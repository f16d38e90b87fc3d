// The plugin as a module in the simulated host: load, subscriptions, patching.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/host_fixture.h"

using tarnhost::TraceEvent;

namespace {

long countOps(const std::vector<std::string>& ops, const std::string& op) {
    return std::count(ops.begin(), ops.end(), op);
}

TEST(Module, LoadConstructsEverySpriteSlot) {
    tarntest::PluginHost h;
    h.load();
    // 3 radar slots, the star, 42 weapon slots, 11 radio icons, the phone.
    EXPECT_EQ(h.host().counters.sprites_live, 58);
    // Unloading must bring the count back from 58 to 0, so a slot that is constructed but not
    // destroyed shows up here.
    h.host().unloadPlugin();
    EXPECT_EQ(h.host().counters.sprites_live, 0);
}

TEST(Module, HostHudRoutinesStopFromTheSecondFrame) {
    tarntest::PluginHost h;
    h.start();
    h.host().runFrame();
    h.host().runFrame();
    // Frame 1 is the first runFrame after start. The routines still run once in it, and the second
    // frame is the first without them.
    const auto first = h.frameOps(1, TraceEvent::hudDraw);
    EXPECT_EQ(countOps(first, "host_hud_routine_1"), 1);
    EXPECT_EQ(countOps(first, "host_hud_routine_2"), 1);
    EXPECT_EQ(countOps(first, "host_hud_routine_3"), 1);
    const auto second = h.frameOps(2, TraceEvent::hudDraw);
    EXPECT_EQ(countOps(second, "host_hud_routine_1"), 0);
    // The trace names the routines 1 to 3, while hudRoutineRuns takes the indexes 0 to 2.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(h.host().hudRoutineRuns(i));
}

TEST(Module, LockedRoutinesKeepRunningAndTheFrameGoesOn) {
    tarntest::PluginHost h;
    // Set before start, so that the routines are already locked when the plugin first tries to
    // stop them.
    h.state().hud_routines_locked = true;
    h.start();
    h.host().runFrame();
    h.host().runFrame();
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(h.host().hudRoutineRuns(i));
    const auto second = h.frameOps(2, TraceEvent::hudDraw);
    EXPECT_EQ(countOps(second, "host_hud_routine_1"), 1);
    // The text rotation set once in the same frame shows that drawing went on although the
    // routines could not be stopped.
    EXPECT_EQ(countOps(second, "set_text_rotation"), 1);
}

}  // namespace
