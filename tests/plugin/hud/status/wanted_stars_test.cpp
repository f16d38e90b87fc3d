// The wanted stars: the row's geometry on several screens, the levels and the blink window.
#include <gtest/gtest.h>

#include "tests/plugin/hud/status/status_support.h"

namespace {

using namespace tarn::test::status;

// Checks the wanted stars by picking the star sprites out of one frame's trace and comparing their
// boxes, colours and number. A drawn row is always six backdrop stars first and then the coloured
// ones, both counted from the right, so coloured star i sits at index 6 + i. Each case uses its
// own host, sets level and stamp before the start, and runs one frame. setWanted writes into
// player 0's character, which must still exist at that point.
void setWanted(tarn::test::PluginHost& h, std::uint32_t level, std::uint32_t stamp) {
    h.state().player_records[0].character->wanted = tarn::WantedRecord{level, stamp};
}

std::vector<TraceEntry> stars(const tarn::test::PluginHost& h, std::int32_t frame) {
    std::vector<TraceEntry> out;
    for (const TraceEntry& e : withOp(hudEntries(h, frame), "draw_sprite_quad")) {
        // The other readouts draw sprites with the same call. The first argument shows the
        // texture's name, and only the stars use "star".
        if (show(e.args[0]) == "star") out.push_back(e);
    }
    return out;
}

// A star's box as `left right top bottom`, checking that the corners come
// as (left, bottom), (right, bottom), (left, top), (right, top).
std::string box(const TraceEntry& quad) {
    const auto& a = quad.args;
    EXPECT_EQ(pointX(a[1]), pointX(a[3]));
    EXPECT_EQ(pointX(a[2]), pointX(a[4]));
    EXPECT_EQ(pointY(a[1]), pointY(a[2]));
    EXPECT_EQ(pointY(a[3]), pointY(a[4]));
    char s[64];
    // %g writes a whole number without decimals, so a corner that was not cut to a whole pixel
    // would show a fraction and fail the comparison.
    std::snprintf(s, sizeof s, "%g %g %g %g", pointX(a[1]), pointX(a[2]), pointY(a[3]), pointY(a[1]));
    return s;
}

// Long after the stamp: the row is steady.
constexpr std::uint32_t kOldStamp = 1000;

TEST(WantedStars, RowGeometryInWholePixelsFromTheShorterSide) {
    struct Case {
        std::int32_t w, h;
        const char* star0;
        const char* star1;
        const char* star5;
    };
    // At 1080 on the shorter side a star is 33 pixels wide and the step is 30, so neighbours
    // overlap by 3: star 5 begins at 1825 - 5 * 30 = 1675. At 720 the sizes are two thirds, 22 and
    // 20, and the top 26.67 is cut to 26. The upright screen has the same shorter side as the
    // first, so only the x positions move with its width.
    const Case cases[] = {
        {1920, 1080, "1825 1858 40 73", "1795 1828 40 73", "1675 1708 40 73"},
        {1280, 720, "1217 1239 26 48", "1197 1219 26 48", "1117 1139 26 48"},
        {1080, 1920, "985 1018 40 73", "955 988 40 73", "835 868 40 73"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        tarn::test::PluginHost h;
        h.state().screen_width = c.w;
        h.state().screen_height = c.h;
        setWanted(h, 6, kOldStamp);
        startWithDefaults(h);
        h.host().runFrame();
        const auto s = stars(h, 1);
        ASSERT_EQ(s.size(), 12u);
        EXPECT_EQ(box(s[0]), c.star0);
        EXPECT_EQ(box(s[1]), c.star1);
        EXPECT_EQ(box(s[5]), c.star5);
        // The coloured row lies over the backdrop, star by star.
        for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(box(s[6 + i]), box(s[i]));
    }
}

TEST(WantedStars, BackdropThenOneColouredStarPerLevelFromTheRight) {
    struct Case {
        std::uint32_t level;
        std::size_t backdrop;
        std::size_t coloured;
    };
    // Level 0 draws no backdrop either. Levels above 6 are held at 6, and 4000000000 must count as
    // a large level: read as a signed number it would be negative and draw nothing.
    const Case cases[] = {{0, 0, 0}, {1, 6, 1}, {3, 6, 3}, {6, 6, 6}, {7, 6, 6}, {4000000000u, 6, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        tarn::test::PluginHost h;
        setWanted(h, c.level, kOldStamp);
        startWithDefaults(h);
        h.host().runFrame();
        const auto s = stars(h, 1);
        ASSERT_EQ(s.size(), c.backdrop + c.coloured);
        for (std::size_t i = 0; i < c.backdrop; ++i) EXPECT_EQ(show(s[i].args[5]), "(0 0 0 200)");
        for (std::size_t i = 0; i < c.coloured; ++i) {
            EXPECT_EQ(show(s[c.backdrop + i].args[5]), "(193 164 120 255)");
            EXPECT_EQ(box(s[c.backdrop + i]), box(s[i]));  // star i, counting from the right
        }
    }
}

TEST(WantedStars, BlinksForTwoSecondsAfterTheStamp) {
    struct Case {
        const char* name;
        std::uint32_t stamp;
        std::uint32_t clock;
        std::uint8_t frameCounter;
        bool drawn;
    };
    // The window includes its end: 2000 ms still blinks, 2001 is steady. Inside it the row shows
    // only while the bit of value 4 is set in the frame counter, so 3 and 8 hide it and 7 shows
    // it. Elapsed time has to survive the wrap: 744 - 0xFFFFFF00 is 1000 in 32 bits. In the last
    // case the difference is -10000, which counts as inside the window; taken as unsigned it would
    // be over four billion and the row would be steady.
    const Case cases[] = {
        {"at the stamp, bit 4 clear", 50000, 50000, 0, false},
        {"at the stamp, bit 4 set", 50000, 50000, 4, true},
        {"2000 ms after, bit clear", 50000, 52000, 3, false},
        {"2000 ms after, bit set", 50000, 52000, 7, true},
        {"2001 ms after: steady", 50000, 52001, 0, true},
        {"240 ms after a stamp near the wrap", 0xFFFFFF00u, 0xFFFFFFF0u, 0, false},
        {"1000 ms after, the clock wrapped since the stamp", 0xFFFFFF00u, 744, 0, false},
        {"2001 ms after, the clock wrapped since the stamp: steady", 0xFFFFFF00u, 1745, 0, true},
        {"clock past 2^31, 1000 ms after", 2999999000u, 3000000000u, 0, false},
        {"clock past 2^31, 2001 ms after: steady", 2999997999u, 3000000000u, 0, true},
        {"clock behind the stamp", 50000, 40000, 8, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tarn::test::PluginHost h;
        setWanted(h, 2, c.stamp);
        startWithDefaults(h);
        // Written after the start and right before the frame, so the case's own clock and counter
        // are in place when the frame begins.
        h.state().host_clock_ms = c.clock;
        h.state().frame_counter = c.frameCounter;
        h.host().runFrame();
        // Six backdrop stars and two coloured ones for level 2. In the hidden phase the backdrop
        // goes as well.
        EXPECT_EQ(stars(h, 1).size(), c.drawn ? 8u : 0u);
    }
}

TEST(WantedStars, NothingWithoutACharacterOrAWantedRecord) {
    {
        tarn::test::PluginHost h;
        // The character stays and only its record is missing; the second half removes the
        // character itself. Each needs a host of its own, as the state is prepared before the
        // start.
        h.state().player_records[0].character->wanted.reset();
        startWithDefaults(h);
        h.host().runFrame();
        EXPECT_TRUE(stars(h, 1).empty());
    }
    tarn::test::PluginHost h;
    h.state().player_records[0].character.reset();
    startWithDefaults(h);
    h.host().runFrame();
    EXPECT_TRUE(stars(h, 1).empty());
}

}  // namespace
