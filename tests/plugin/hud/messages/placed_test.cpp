// Placed text lines through the loaded plugin: records read by offset from the
// host's raw table, each line drawn twice a frame with its own style.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/support/host_fixture.h"
#include "tests/plugin/hud/messages/messages_support.h"

namespace {

using namespace tarn::test::messages;

// One placed text record by its named fields.
struct PlacedLine {
    // The defaults give an unstyled line at 0, 0 with a nonzero scale, so a test sets only the
    // fields it is about.
    float scaleX = 1.0f, scaleY = 2.0f;  // bytes 0..7: the line's text scale
    tarn::Rgba colour{};
    bool optionA = false, centre = false, background = false, optionB = false;
    float centreWidth = 0.0f;
    tarn::Rgba backgroundColour{};
    bool proportional = false, rightAlign = false;
    std::uint16_t font = 0;
    float x = 0.0f, y = 0.0f;
    std::u16string text;
};

// Packs the fields at fixed byte offsets, as the plugin reads them from the raw table. A field
// moved here without the plugin's reader would give wrong values, not a compile error.
void writeRecord(tarn::simhost::SimState& s, std::size_t index, const PlacedLine& line) {
    std::byte* r = s.placed_text_records.data() + index * tarn::kPlacedTextRecordBytes;
    // Clearing the record first zeroes the bytes that no field covers and ends a text shorter than
    // 100 characters.
    std::memset(r, 0, tarn::kPlacedTextRecordBytes);
    // Copies as many bytes as the value's type has, so the types in PlacedLine are part of the
    // layout: the 16-bit font fills bytes 32 and 33 only.
    const auto put = [r](std::size_t at, const auto& v) { std::memcpy(r + at, &v, sizeof v); };
    const auto flag = [r](std::size_t at, bool on) { r[at] = std::byte{on ? std::uint8_t{1} : std::uint8_t{0}}; };
    put(0, line.scaleX);
    put(4, line.scaleY);
    put(8, line.colour);
    flag(12, line.optionA);
    flag(13, line.centre);
    flag(14, line.background);
    flag(15, line.optionB);
    put(20, line.centreWidth);
    put(24, line.backgroundColour);
    flag(28, line.proportional);
    flag(30, line.rightAlign);
    put(32, line.font);
    put(36, line.x);
    put(40, line.y);
    // The text has room for 100 characters, 200 bytes from offset 44. A text of full length fills
    // it and leaves no terminating 0.
    const std::size_t n = std::min<std::size_t>(line.text.size(), 100);
    std::memcpy(r + 44, line.text.data(), n * sizeof(char16_t));
}

PlacedLine named(std::u16string text) {
    PlacedLine l;
    l.text = std::move(text);
    return l;
}

void startMessagePass(tarn::test::PluginHost& h) {
    h.state().hud_blocked = 1;
    h.state().frame_step = 1.0f;
    h.start();
}

std::vector<TraceEntry> frame(tarn::test::PluginHost& h) {
    h.host().runFrame();
    return ownEntries(h, h.host().frameNumber());
}

// Empty records between lines are skipped and do not end the scan; index 47 stands far behind the
// gaps.
TEST(PlacedTexts, AllRecordsAreScannedPastEmptyOnesAndEachLineIsDrawnTwice) {
    tarn::test::PluginHost h;
    startMessagePass(h);
    writeRecord(h.state(), 0, named(u"FIRST"));
    writeRecord(h.state(), 5, named(u"MIDDLE"));
    writeRecord(h.state(), 47, named(u"LAST"));
    const auto e = frame(h);
    // Each pass goes through the whole table in record order, so the second FIRST comes after
    // LAST.
    EXPECT_EQ(printedTexts(e), (std::vector<std::string>{"FIRST", "MIDDLE", "LAST", "FIRST", "MIDDLE", "LAST"}));
    // The second pass follows the mission messages' render states.
    const auto ops = opsOf(e);
    const auto states = std::find(ops.begin(), ops.end(), "set_render_state");
    ASSERT_NE(states, ops.end());
    // Three prints before the first render state show that the first pass is complete by then.
    EXPECT_EQ(std::count(ops.begin(), states, "print_text"), 3);
}

TEST(PlacedTexts, EachLineSetsEveryStyleSwitchFromItsRecord) {
    tarn::test::PluginHost h;
    startMessagePass(h);
    PlacedLine styled = named(u"STYLED");
    styled.colour = {10, 20, 30, 40};
    styled.optionA = styled.centre = styled.background = styled.optionB = true;
    styled.proportional = styled.rightAlign = true;
    styled.centreWidth = 100.0f;
    styled.backgroundColour = {50, 60, 70, 80};
    styled.font = 2;
    styled.x = 320.0f;
    styled.y = 224.0f;
    writeRecord(h.state(), 3, styled);
    // Its record comes after STYLED, so a switch that is set only when on would still be on here.
    writeRecord(h.state(), 9, named(u"PLAIN"));  // every switch off: nothing leaks over

    const auto e = frame(h);
    const std::vector<std::string> line{"set_text_scale",
                                        "set_text_colour",
                                        "set_text_option_a",
                                        "set_text_right_align",
                                        "set_text_centre",
                                        "set_text_wrap_x",
                                        "set_text_centre_width",
                                        "set_text_background",
                                        "set_text_background_colour",
                                        "set_text_option_b",
                                        "set_text_proportional",
                                        "set_text_font",
                                        "print_text"};
    std::vector<std::string> expected;
    // One block for STYLED and one for PLAIN; both make the same thirteen calls whatever their
    // switches are.
    for (int i = 0; i < 2; ++i) expected.insert(expected.end(), line.begin(), line.end());
    expected.insert(expected.end(), {"set_render_state", "set_render_state", "set_render_state"});
    for (int i = 0; i < 2; ++i) expected.insert(expected.end(), line.begin(), line.end());
    ASSERT_EQ(opsOf(e), expected);

    // The second pass starts after two lines of thirteen calls and three render states: 2 * 13 + 3
    // = 29.
    for (std::size_t pass : {std::size_t{0}, std::size_t{2 * line.size() + 3}}) {
        SCOPED_TRACE(pass);
        const TraceEntry* s = &e[pass];
        // (sx(1), sy(2) * 0.5) at 1920 x 1080
        EXPECT_FLOAT_EQ(s[0].args[0].real, 2.25f);
        EXPECT_FLOAT_EQ(s[0].args[1].real, 2.4107143f);
        EXPECT_EQ(colourOf(s[1]), (std::vector<long>{10, 20, 30, 40}));
        // These positions are the on/off calls in the list above: option a, right align, centre,
        // background, option b and proportional.
        for (std::size_t i : {2u, 3u, 4u, 7u, 9u, 10u}) EXPECT_TRUE(s[i].args[0].boolean) << s[i].op;
        EXPECT_FLOAT_EQ(s[5].args[0].real, 900.0f);  // sx(400)
        EXPECT_FLOAT_EQ(s[6].args[0].real, 225.0f);  // sx(100)
        EXPECT_EQ(colourOf(s[8]), (std::vector<long>{50, 60, 70, 80}));
        EXPECT_EQ(s[11].args[0].integer, 2);
        EXPECT_FLOAT_EQ(s[12].args[0].real, 720.0f);  // sx(640 - 320)
        EXPECT_FLOAT_EQ(s[12].args[1].real, 540.0f);  // sy(448 - 224)
        EXPECT_EQ(s[12].args[2].text, "STYLED");

        // PLAIN's calls start thirteen entries after STYLED's in the same pass.
        const TraceEntry* p = s + line.size();
        for (std::size_t i : {2u, 3u, 4u, 7u, 9u, 10u}) EXPECT_FALSE(p[i].args[0].boolean) << p[i].op;
        EXPECT_EQ(colourOf(p[1]), (std::vector<long>{0, 0, 0, 0}));
        EXPECT_EQ(p[11].args[0].integer, 0);
    }
}

// A record's x and y are distances from the right and bottom edges of a 640 x 448 area. They are
// not limited to it: -10, 500 gives sx(650) = 1462.5 and sy(-52) = -125.357, above the screen.
TEST(PlacedTexts, PositionsCountFromTheRightAndBottomAndTheWrapIsFixed) {
    struct Case {
        float x, y, centreWidth;
        float px, py;  // pixels at 1920 x 1080
    };
    // The centre width runs from 0 to a million, yet the wrap has to stay at 900 = sx(400), which
    // shows that it does not depend on the record.
    const Case cases[] = {
        {640.0f, 448.0f, 0.0f, 0.0f, 0.0f},
        {0.0f, 0.0f, 640.0f, 1440.0f, 1080.0f},  // sx(640) is three quarters of W on 16:9
        {-10.0f, 500.0f, 1e6f, 1462.5f, -125.35714f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        tarn::test::PluginHost h;
        startMessagePass(h);
        PlacedLine l = named(u"AT");
        l.x = c.x;
        l.y = c.y;
        l.centreWidth = c.centreWidth;
        writeRecord(h.state(), 20, l);
        const auto e = frame(h);
        const auto prints = only(e, "print_text");
        // One print from each pass, both at the same place.
        ASSERT_EQ(prints.size(), 2u);
        for (const auto& p : prints) {
            EXPECT_FLOAT_EQ(p.args[0].real, c.px);
            EXPECT_FLOAT_EQ(p.args[1].real, c.py);
        }
        for (const auto& w : only(e, "set_text_wrap_x")) EXPECT_FLOAT_EQ(w.args[0].real, 900.0f);
    }
}

TEST(PlacedTexts, BlockedMessagesDrawNoLineInEitherPass) {
    tarn::test::PluginHost h;
    startMessagePass(h);
    h.state().messages_blocked = 1;
    writeRecord(h.state(), 0, named(u"HIDDEN"));
    const auto e = frame(h);
    // The render states are set even so; only the two passes over the records are left out.
    EXPECT_EQ(opsOf(e), (std::vector<std::string>{"set_render_state", "set_render_state", "set_render_state"}));
}

TEST(PlacedTexts, TextWithoutTerminatorEndsAtItsHundredCharacters) {
    tarn::test::PluginHost h;
    startMessagePass(h);
    writeRecord(h.state(), 0, named(std::u16string(100, u'L')));
    PlacedLine next = named(u"NEXT");
    // The bytes of 1.1f are CD CC 8C 3F, so a read past the text would find no 0 there and go on.
    // A scale of 1.0f starts with two zero bytes and would hide such an overrun.
    next.scaleX = 1.1f;  // its scale bytes follow the text directly, none of them 0
    writeRecord(h.state(), 1, next);
    const auto e = frame(h);
    const auto texts = printedTexts(e);
    // Two lines in two passes; the first two texts are those of the first pass.
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0], std::string(100, 'L'));
    EXPECT_EQ(texts[1], "NEXT");
}

}  // namespace
