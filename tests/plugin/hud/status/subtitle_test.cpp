// The subtitle line: when it is drawn, its text setup and place, and what it leaves for later elements.
#include <gtest/gtest.h>

#include "tests/plugin/hud/status/status_support.h"

namespace {

using namespace tarn::test::status;

// Checks the subtitle through the trace of a single frame: whether it is printed, with which
// settings, and where its text ends. Each case builds its own host, writes the text and flags, and
// only then starts the plugin and runs frame 1. setText zeroes the whole buffer before copying, so
// a text shorter than the buffer is terminated; the text must not be longer than the buffer.
void setText(std::span<char16_t> buffer, const std::u16string& text) {
    std::fill(buffer.begin(), buffer.end(), u'\0');
    std::copy(text.begin(), text.end(), buffer.begin());
}

// One row of the truth table. The texts go into the subtitle and the third big message buffer, and
// `drawn` is the expected outcome.
struct Conditions {
    const char* name;
    std::u16string subtitle;
    std::u16string slot2;
    // Matters only while the HUD is blocked: 1 draws the subtitle all the same, 2 does not. With
    // the HUD unblocked, 2 still draws.
    std::uint8_t override;
    std::uint8_t blocked;
    bool drawn;
};

TEST(Subtitle, DrawnOnlyWhenItsConditionsHold) {
    const Conditions cases[] = {
        {"a subtitle", u"Follow the van.", u"", 0, 0, true},
        {"empty text", u"", u"", 0, 0, false},
        {"message slot 2 holds a text", u"Follow the van.", u"BUSTED", 0, 0, false},
        {"HUD blocked", u"Follow the van.", u"", 0, 1, false},
        {"HUD blocked, override 1", u"Follow the van.", u"", 1, 1, true},
        {"HUD blocked, override 2", u"Follow the van.", u"", 2, 1, false},
        {"not blocked, override 2", u"Follow the van.", u"", 2, 0, true},
    };
    for (const Conditions& c : cases) {
        SCOPED_TRACE(c.name);
        tarn::test::PluginHost h;
        setText(h.state().subtitle_text, c.subtitle);
        setText(h.state().big_message_texts[2], c.slot2);
        h.state().subtitle_override = c.override;
        h.state().hud_blocked = c.blocked;
        startWithDefaults(h);
        h.host().runFrame();
        const auto entries = hudEntries(h, 1);
        EXPECT_EQ(findText(entries, "print_text", "Follow the van.").has_value(), c.drawn);
        // Not drawn: not a single setting made.
        if (!c.drawn) {
            EXPECT_TRUE(withOp(entries, "set_text_background_colour").empty());
            EXPECT_TRUE(withOp(entries, "set_text_wrap_x").empty());
        }
    }
}

TEST(Subtitle, CentredNearTheBottomAndLeavesTheEdgeOff) {
    tarn::test::PluginHost h;
    setText(h.state().subtitle_text, u"Follow the van.");
    startWithDefaults(h);
    h.host().runFrame();
    const auto entries = hudEntries(h, 1);
    const auto print = findText(entries, "print_text", "Follow the van.");
    ASSERT_TRUE(print);
    // Twelve settings come before the print and one follows it. Both bounds are checked first,
    // since the subtraction is unsigned and the slice reads one entry past the print.
    ASSERT_GE(*print, 12u);
    ASSERT_LT(*print + 1, entries.size());
    const auto block = slice(entries, *print - 12, *print + 1);
    const std::vector<std::string> expected{
        "set_text_option_a off",
        "set_text_background off",
        "set_text_background_colour (0 0 0 128)",
        "set_text_scale 0.84 1.75",
        "set_text_centre on",
        "set_text_proportional on",
        "set_text_wrap_x 450.00",
        "set_text_font 1",
        "set_text_centre_width 1681.50",
        "set_text_edge 1",
        "set_text_edge_colour (0 0 0 255)",
        "set_text_colour (235 235 235 255)",
        "print_text 946.50 966.70 \"Follow the van.\"",
        "set_text_edge 0",
    };
    EXPECT_EQ(show(block), expected);
    // The trace text is rounded to two decimals, so the raw values are compared too: 966.696
    // appears above as 966.70.
    EXPECT_FLOAT_EQ(real(block[8].args[0]), 1681.5f);
    EXPECT_FLOAT_EQ(real(block[12].args[0]), 946.5f);
    EXPECT_NEAR(real(block[12].args[1]), 966.696f, 1e-3);
}

TEST(Subtitle, TextWithoutTerminatingZeroEndsAtTheEndOfItsBuffer) {
    tarn::test::PluginHost h;
    h.state().subtitle_text.fill(u'x');
    // Slot 0 is used because a text in slot 2 would keep the subtitle from being drawn at all.
    setText(h.state().big_message_texts[0], u"yyyy");  // what lies right after the buffer
    startWithDefaults(h);
    h.host().runFrame();
    const auto prints = withOp(hudEntries(h, 1), "print_text");
    // findText compares whole texts, so one missing x, or one y read from beyond the buffer, makes
    // the search fail.
    const std::string whole(tarn::kSubtitleChars, 'x');
    EXPECT_TRUE(findText(prints, "print_text", whole).has_value());
}

}  // namespace
