// Fade windows and the defined numeric conversions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "plugin/core/fade_window.h"
#include "plugin/core/numeric.h"

namespace {

using tarn::FadeWindow;

// The signed clock steps from kMax straight to kMin, so this pair marks the two sides of the sign
// flip.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

TEST(FadeWindow, ClosedUntilFirstOpened) {
    const FadeWindow w{};
    for (std::int32_t now : {1, 100000, kMax}) EXPECT_EQ(w.alpha(now), 0) << now;
}

TEST(FadeWindow, ShowsThenFadesByOnePerMillisecondThenCloses) {
    FadeWindow w{};
    // Showing ends at 1000 + 10000 = 11000, and the fade adds 255 ms, one for each alpha level,
    // which gives 11255.
    w.open(1000, 10000);
    EXPECT_EQ(w.showUntil, 11000);
    EXPECT_EQ(w.fadeUntil, 11255);
    struct Case {
        std::int32_t now;
        std::int32_t alpha;
        bool showing;
    };
    // The end of showing is exclusive while alpha is still full there: at 11000 showing is false,
    // yet 11255 - 11000 leaves 255. One millisecond before closing, 11255 - 11254 leaves 1.
    const Case cases[] = {
        {1000, 255, true}, {10999, 255, true}, {11000, 255, false}, {11001, 254, false},
        {11254, 1, false}, {11255, 0, false},  {20000, 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(w.alpha(c.now), c.alpha) << c.now;
        EXPECT_EQ(w.showing(c.now), c.showing) << c.now;
    }
}

TEST(FadeWindow, ReopeningWhileHeldCountsFromTheLastOpening) {
    FadeWindow w{};
    w.open(1000, 7000);
    // The second opening replaces the first end, 8000, with 5000 + 7000 = 12000; the durations do
    // not add up. At 12100 the fade has 12255 - 12100 = 155 left.
    w.open(5000, 7000);
    EXPECT_EQ(w.alpha(11999), 255);
    EXPECT_EQ(w.alpha(12000), 255);
    EXPECT_FALSE(w.showing(12000));
    EXPECT_EQ(w.alpha(12100), 155);
}

TEST(FadeWindow, ClosedUntilFirstOpenedAtAnyClock) {
    // Before its first opening a window is closed even where its zero
    // instants lie ahead of the clock by the wrapping difference.
    const FadeWindow w{};
    // Seen from -1, a zero instant is 1 ms ahead, and from kMin + 255 it is 2^31 - 255 ms ahead,
    // so the difference alone would take an unopened window for an open one.
    for (std::int32_t now : {kMin, kMin + 255, -1, 0}) {
        EXPECT_EQ(w.alpha(now), 0) << now;
        EXPECT_FALSE(w.showing(now)) << now;
    }
}

TEST(FadeWindow, InstantsCompareByTheirWrappingDifference) {
    // Opened just before the clock's sign flips or just before it wraps to
    // zero: the window shows, fades and closes as anywhere else.
    for (std::int32_t opened : {kMax - 100, -101, kMax - 10254}) {
        SCOPED_TRACE(opened);
        FadeWindow w{};
        // Openings at kMax - 100 and -101 meet the flip or zero 101 ms later, while still showing.
        // The one at kMax - 10254 closes exactly on kMin.
        w.open(opened, 10000);
        EXPECT_EQ(w.showUntil, tarn::wrapAdd(opened, 10000));
        EXPECT_EQ(w.alpha(opened), 255);
        EXPECT_EQ(w.alpha(tarn::wrapAdd(opened, 9999)), 255);
        EXPECT_EQ(w.alpha(tarn::wrapAdd(opened, 10001)), 254);
        EXPECT_EQ(w.alpha(tarn::wrapAdd(opened, 10254)), 1);
        EXPECT_EQ(w.alpha(tarn::wrapAdd(opened, 10255)), 0);
        // 2^30 ms is under half the clock's range, so the wrapping difference still counts the
        // window as past.
        EXPECT_EQ(w.alpha(tarn::wrapAdd(opened, 1 << 30)), 0);
    }
}

TEST(ShowUntil, NeverSetHasPassedAtAnyClock) {
    tarn::ShowUntil s{};
    for (std::int32_t now : {kMin, -1, 0, 1, kMax}) {
        EXPECT_FALSE(s.notPassed(now)) << now;
        EXPECT_TRUE(s.reached(now)) << now;
    }
    // At the set instant itself notPassed and reached both hold. kMin comes 11 ms after kMax - 10,
    // so it counts as passed although it is the smaller number.
    s.setTo(kMax - 10);  // set just before the sign flips
    EXPECT_TRUE(s.notPassed(kMax - 10));
    EXPECT_FALSE(s.reached(kMax - 11));
    EXPECT_TRUE(s.reached(kMax - 10));
    EXPECT_TRUE(s.notPassed(kMax - 2000));
    EXPECT_FALSE(s.notPassed(kMin));
}

TEST(Numeric, FloatToIntegerIsDefinedForEveryFloat) {
    struct Case {
        float v;
        std::int32_t expected;
    };
    // 2147483520 is the largest float below 2^31 and converts exactly; from 2^31 up the result
    // stays at kMax. A plain cast of such values or of NaN would be undefined behaviour.
    const Case cases[] = {
        {0.0f, 0},
        {1.9f, 1},
        {-1.9f, -1},
        {2147483520.0f, 2147483520},
        {2147483648.0f, kMax},
        {1e30f, kMax},
        {-2147483648.0f, kMin},
        {-1e30f, kMin},
        {std::numeric_limits<float>::infinity(), kMax},
        {-std::numeric_limits<float>::infinity(), kMin},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(tarn::truncToInt32(c.v), c.expected) << c.v;
}

TEST(Numeric, Low8TakesTheLowBitsOfTheTruncatedValue) {
    struct Case {
        float v;
        std::uint8_t expected;
    };
    // Truncation comes first, then the low byte: 300.5 gives 300 - 256 = 44, and -1 has all bits
    // set, so 255. 1e30 stops at kMax, whose low byte is 255.
    const Case cases[] = {
        {255.9f, 255}, {256.0f, 0}, {-1.0f, 255}, {300.5f, 44}, {std::numeric_limits<float>::quiet_NaN(), 0},
        {1e30f, 255}};
    for (const Case& c : cases) EXPECT_EQ(tarn::low8(c.v), c.expected) << c.v;
}

}  // namespace
