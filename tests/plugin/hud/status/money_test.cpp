// The money readout: its text, its text setup in order, its crossed colour channels and its place.
#include <gtest/gtest.h>

#include "tests/plugin/hud/status/status_support.h"

namespace {

using namespace tarn::test::status;

// The money block of a frame: from its widen_text to its print_text.
std::vector<TraceEntry> moneyBlock(const tarn::test::PluginHost& h, std::int32_t frame, const std::string& text) {
    // Finds the widen_text carrying this text, then searches for the matching print_text from that
    // point on, so an earlier print cannot close the block. Both ends are included in the slice.
    // If either is absent the result is empty, which is why callers check the size before
    // indexing.
    const auto entries = hudEntries(h, frame);
    const auto first = findText(entries, "widen_text", text);
    if (!first) return {};
    const auto last = findText(entries, "print_text", text, *first);
    if (!last) return {};
    return slice(entries, *first, *last);
}

TEST(Money, PrintsTheAmountAsDollarsWithoutDecoration) {
    struct Case {
        std::int32_t money;
        const char* text;
    };
    // The lowest value is written as a subtraction because 2147483648 by itself does not fit a
    // 32-bit int. The cases cover zero, a negative amount, whose sign follows the dollar sign, and
    // both ends of the range.
    const Case cases[] = {{0, "$0"}, {-250, "$-250"}, {2147483647, "$2147483647"}, {-2147483647 - 1, "$-2147483648"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        tarn::test::PluginHost h;
        h.state().player_records[0].player_money = c.money;
        // Escape is held during the first frame to open the window in which the readouts are
        // drawn.
        h.state().keys_down = {kKeyEscape};
        startWithDefaults(h);
        h.host().runFrame();
        const auto block = moneyBlock(h, 1, c.text);
        // Twelve calls, counting both the widen_text and the print_text; the next test spells them
        // out. The ASSERT also protects block.back() from an empty block.
        ASSERT_EQ(block.size(), 12u);
        EXPECT_EQ(block.back().args.at(2).text, c.text);
    }
}

TEST(Money, SetsItsTextStateInOrderAndEndsNearTheTopRight) {
    tarn::test::PluginHost h;
    h.state().player_records[0].player_money = 1500;
    h.state().keys_down = {kKeyEscape};
    startWithDefaults(h);
    h.host().runFrame();
    const auto block = moneyBlock(h, 1, "$1500");
    // Centre width: ((1920 * 640) / 640 * 1.3333334) / 1.7777778.
    const std::vector<std::string> expected{
        "widen_text \"$1500\"",
        "set_text_edge 1",
        "set_text_edge_colour (0 0 0 255)",
        "set_text_background off",
        "set_text_scale 0.99 2.07",
        "set_text_centre_width 1440.00",
        "set_text_right_align on",
        "set_text_right_wrap 0.00",
        "set_text_font 2",
        "set_text_proportional off",
        "set_text_colour (89 150 115 255)",
        "print_text 1845.75 72.32 \"$1500\"",
    };
    EXPECT_EQ(show(block), expected);
    ASSERT_EQ(block.size(), expected.size());
    // The strings above carry only two decimals, so the position is checked again from the raw
    // arguments: 1920 - 74.25 = 1845.75 across, and 30 * 1080 / 448, about 72.3214, down.
    EXPECT_FLOAT_EQ(real(block.back().args[0]), 1920.0f - 74.25f);
    EXPECT_NEAR(real(block.back().args[1]), 30.0f * 1080.0f / 448.0f, 1e-4);
}

TEST(Money, TakesGreenAndBlueCrossedFromThePreset) {
    tarn::test::PluginHost h;
    h.state().keys_down = {kKeyEscape};
    startWithDefaults(h);
    // Written after startWithDefaults and before the first frame, so the colour seen in that frame
    // has to come from this file. All four numbers differ, which makes any swapped channel
    // visible.
    h.writeFile(tarn::asset_path::kDovraPreset.text, "MONEY_COLOR = 10 20 30 40\n");
    h.host().runFrame();
    const auto colours = withOp(moneyBlock(h, 1, "$0"), "set_text_colour");
    ASSERT_EQ(colours.size(), 1u);
    // Red, then the stored blue as green and the stored green as blue; the
    // stored alpha gives way to the window's.
    EXPECT_EQ(show(colours[0]), "set_text_colour (10 30 20 255)");
}

TEST(Money, FadesItsTextButNotItsEdge) {
    tarn::test::PluginHost h;
    h.state().keys_down = {kKeyEscape};
    startWithDefaults(h);
    // Taken before the first frame runs, since the fade time set further down is counted from the
    // moment the window opens.
    const std::uint32_t opened = h.state().host_clock_ms;
    h.host().runFrame();  // the window opens for 10000 ms
    // With the key released, frame 2 is timed against the opening from frame 1 alone.
    h.state().keys_down.clear();
    // 100 ms into the 255 ms fade.
    h.state().host_clock_ms = opened + 10000 + 100;
    h.host().runFrame();
    const auto block = moneyBlock(h, 2, "$0");
    ASSERT_FALSE(block.empty());
    const auto edge = withOp(block, "set_text_edge_colour");
    const auto text = withOp(block, "set_text_colour");
    ASSERT_EQ(edge.size(), 1u);
    ASSERT_EQ(text.size(), 1u);
    // The edge keeps full alpha while the text loses one step per millisecond: 255 - 100 = 155.
    EXPECT_EQ(alphaOf(edge[0].args[0]), 255);
    EXPECT_EQ(alphaOf(text[0].args[0]), 155);
}

TEST(Money, NothingWithoutAPlayerRecord) {
    tarn::test::PluginHost h;
    // Escape is still held below, so the missing record, not a closed window, is what keeps the
    // amount off the screen.
    h.state().current_player_index = 1;  // only record 0 exists
    h.state().keys_down = {kKeyEscape};
    startWithDefaults(h);
    h.host().runFrame();
    for (const auto& e : hudEntries(h, 1)) {
        // Any text starting with a dollar sign counts, whatever the amount. The empty check has to
        // come before args[0] is read.
        EXPECT_FALSE(e.op == "widen_text" && !e.args.empty() && e.args[0].text.str().starts_with("$")) << show(e);
    }
}

}  // namespace
