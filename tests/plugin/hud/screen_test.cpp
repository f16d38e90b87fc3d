// Layout units to pixels at the host's screen size, and host texts read within their buffers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "plugin/hud/host_text.h"
#include "plugin/hud/screen.h"
#include "tests/support/host_fixture.h"

namespace {

struct ScreenCase {
    std::int32_t w, h;
    float sx32;   // 32 virtual units across
    float sx640;  // the virtual width
    float sy448;  // the virtual height
    float sMin62;
    float sMin95_33;
};

// Horizontal units follow the height; sMin takes the shorter side.
const ScreenCase kScreens[] = {
    {640, 480, 32.0f, 640.0f, 480.0f, 27.0f, 42.0f},      {1920, 1080, 72.0f, 1440.0f, 1080.0f, 62.0f, 95.0f},
    {1440, 1080, 72.0f, 1440.0f, 1080.0f, 62.0f, 95.0f},  {1280, 720, 48.0f, 960.000061f, 720.0f, 41.0f, 63.0f},
    {1080, 1920, 128.0f, 2560.0f, 1920.0f, 62.0f, 95.0f}, {1000, 1000, 66.6666718f, 1333.33337f, 1000.0f, 57.0f, 88.0f},
};

TEST(ScreenConversions, FollowTheScreenSizeOfEachCall) {
    tarn::test::PluginHost h;
    h.load();
    for (const ScreenCase& c : kScreens) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        h.state().screen_width = c.w;
        h.state().screen_height = c.h;
        EXPECT_EQ(tarn::sx(32.0f), c.sx32);
        EXPECT_EQ(tarn::sx(640.0f), c.sx640);
        EXPECT_EQ(tarn::sy(448.0f), c.sy448);
        EXPECT_EQ(tarn::sMin(62.0f), c.sMin62);
        EXPECT_EQ(tarn::sMin(95.33f), c.sMin95_33);
        // The tools' conversions on the same screen, without a host.
        const tarn::ScreenSize screen{c.w, c.h};
        EXPECT_EQ(tarn::sx(screen, 32.0f), c.sx32);
        EXPECT_EQ(tarn::sx(screen, 640.0f), c.sx640);
        EXPECT_EQ(tarn::sy(screen, 448.0f), c.sy448);
        EXPECT_EQ(tarn::sMin(screen, 62.0f), c.sMin62);
        EXPECT_EQ(tarn::sMin(screen, 95.33f), c.sMin95_33);
    }
}

// Products and quotients in the order written: regrouped formulas round or
// truncate differently at these values.
TEST(ScreenConversions, EvaluateInTheOrderWritten) {
    tarn::test::PluginHost h;
    h.load();
    h.state().screen_width = 640;
    h.state().screen_height = 480;
    // 1.3333334 is a little above 4/3, so sx(7) lands one step above 7.
    EXPECT_EQ(tarn::sx(7.0f), std::nextafter(7.0f, 8.0f));
    h.state().screen_width = 1920;
    h.state().screen_height = 1080;
    // trunc(1080 * 7 / 1080) is 7; 1080 * (7 / 1080) would truncate to 6.
    EXPECT_EQ(tarn::sMin(7.0f), 7.0f);
    h.state().screen_width = 1280;
    h.state().screen_height = 720;
    EXPECT_EQ(tarn::sMin(339.0f), 226.0f);
}

TEST(ScreenConversions, SquareScreenTakesTheWidth) {
    tarn::test::PluginHost h;
    h.load();
    h.state().screen_width = 900;
    h.state().screen_height = 900;
    EXPECT_EQ(tarn::sMin(1080.0f), 900.0f);
    h.state().screen_height = 899;  // landscape by one pixel: the height
    EXPECT_EQ(tarn::sMin(1080.0f), 899.0f);
}

TEST(HostText, EndsAtTheFirstZeroOrTheEndOfTheBuffer) {
    const char16_t buffer[] = {u'Z', u'o', u'n', u'e', u'X', u'Y'};  // no zero anywhere
    EXPECT_EQ(tarn::boundedText(std::span<const char16_t>(buffer, 6)), u"ZoneXY");
    EXPECT_EQ(tarn::boundedText(tarn::HostTextRef{buffer, 4}), u"Zone");
    EXPECT_EQ(tarn::boundedText(tarn::HostTextRef{nullptr, 10}), u"");
    const char16_t early[] = {u'A', u'b', 0, u'c'};
    EXPECT_EQ(tarn::boundedText(tarn::HostTextRef{early, 4}), u"Ab");
    EXPECT_TRUE(tarn::hostTextEmpty(std::span<const char16_t>(early, 0)));
    EXPECT_TRUE(tarn::hostTextEmpty(std::span<const char16_t>(early + 2, 2)));
    EXPECT_FALSE(tarn::hostTextEmpty(std::span<const char16_t>(early, 1)));
}

TEST(HostText, FormatsTwoExtremeNumbersWhole) {
    tarn::test::PluginHost h;
    h.load();
    const std::int32_t lowest = std::numeric_limits<std::int32_t>::min();
    const tarn::WideText t = tarn::widened(tarn::NumberText() << lowest << ' ' << lowest);
    EXPECT_EQ(t.view(), u"-2147483648 -2147483648");
}

// "$%0*d:%0*d" as snprintf writes it into `room` bytes.
std::string printfWritten(std::size_t room, std::int32_t value, int width) {
    std::vector<char> out(room);
    std::snprintf(out.data(), room, "$%0*d:%0*d", width, value, width, value);
    return out.data();
}

// The same text written by DecimalText into `Capacity` bytes.
template <std::size_t Capacity>
void expectWrittenAsPrintf(std::int32_t value, int width) {
    const std::string expected = printfWritten(Capacity, value, width);
    tarn::DecimalText<Capacity> text;
    text << '$';
    text.number(value, static_cast<std::size_t>(width)) << ':';
    text.number(value, static_cast<std::size_t>(width));
    EXPECT_EQ(text.view(), std::string_view(expected)) << value << " width " << width << " in " << Capacity;
    EXPECT_STREQ(text.c_str(), expected.c_str());
}

TEST(HostText, NumbersAreWrittenAsPrintfWritesThem) {
    const std::int32_t lowest = std::numeric_limits<std::int32_t>::min();
    const std::int32_t highest = std::numeric_limits<std::int32_t>::max();
    for (const std::int32_t value : {lowest, lowest + 1, -100, -10, -9, -1, 0, 1, 9, 10, 99, 100, highest}) {
        for (const int width : {1, 2, 3, 12}) {
            expectWrittenAsPrintf<tarn::kFormattedTextChars>(value, width);
            expectWrittenAsPrintf<16>(value, width);  // the clock's room: long numbers cut
            expectWrittenAsPrintf<4>(value, width);
            expectWrittenAsPrintf<1>(value, width);
        }
    }
}

}  // namespace
