// The on-screen message examples of docs/examples run as scenarios and give
// the traces the scenario notes describe.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/support/host_fixture.h"
#include "tests/plugin/hud/messages/messages_support.h"

namespace {

using namespace tarn::test::messages;

// Runs an example and gives the plugin's own HUD-phase calls by frame.
std::map<std::int32_t, std::vector<TraceEntry>> runExample(const std::string& name) {
    // Keyed by the frame number. Reading a frame with no calls through operator[] adds an empty
    // list, so the tests can ask for a silent frame without checking first.
    std::map<std::int32_t, std::vector<TraceEntry>> frames;
    // The qualified name is needed: a plain runExample would call this function again.
    for (const TraceEntry& e : tarn::test::runExample(name)) {
        if (e.event == TraceEvent::hudDraw && !e.by_host && e.op != "set_text_rotation") frames[e.frame].push_back(e);
    }
    return frames;
}

std::vector<std::string> printed(const std::vector<TraceEntry>& entries) {
    return tarn::test::messages::printedTexts(entries);
}

// The alpha of the colour set just before each print.
std::vector<long> printAlphas(const std::vector<TraceEntry>& entries, const char* colourOp) {
    std::vector<long> out;
    // Carried from one print to the next, so a text printed without a colour call of its own
    // reports the colour still in force.
    long alpha = -1;
    for (const TraceEntry& e : entries) {
        if (e.op == colourOp) {
            // The argument's kind tells the two colour calls apart: a list holds the four colour
            // parts, otherwise the argument is the alpha itself as a real number.
            const bool colour = e.args[0].kind == tarn::simhost::TraceValue::Kind::list;
            alpha = colour ? colourOf(e)[3] : static_cast<long>(e.args[0].real);
        }
        if (e.op == "print_text") out.push_back(alpha);
    }
    return out;
}

using Texts = std::vector<std::string>;

TEST(MessageExamples, BigMessageStartsThenFadesInThenGoesIdle) {
    auto f = runExample("messages_big_message.json");
    EXPECT_EQ(printed(f[1]), Texts{});
    EXPECT_EQ(printed(f[2]), Texts{"MISSION PASSED"});
    EXPECT_EQ(printAlphas(f[2], "set_text_colour"), std::vector<long>{6});
    EXPECT_EQ(printAlphas(f[3], "set_text_colour"), std::vector<long>{12});
    // By frame 4 nothing is printed any more, after alphas 6 and 12 in the two frames before.
    EXPECT_EQ(printed(f[4]), Texts{});
}

TEST(MessageExamples, MissionTitleHidesTheLowerOddjobSlotsAndBlockingStopsAll) {
    auto f = runExample("messages_mission_messages.json");
    const Texts oddjobs{"ODD JOB", "TIME 00:42", "BEST LAP"};
    EXPECT_EQ(printed(f[1]), oddjobs);
    EXPECT_EQ(printed(f[2]), oddjobs);
    // Slots 4 and 5 disappear already in this frame, before the title itself can be seen.
    EXPECT_EQ(printed(f[3]), Texts{"ODD JOB"});  // the title's starting frame
    EXPECT_EQ(printed(f[4]), (Texts{"ODD JOB", "THE TITLE"}));
    // When messages are blocked, the three render states are still set, but no text follows.
    EXPECT_EQ(tarn::test::messages::opsOf(f[5]), (Texts{"set_render_state", "set_render_state", "set_render_state"}));
}

TEST(MessageExamples, TextBoxCuesFadesInShowsAndFadesOverToTheReplacement) {
    auto f = runExample("messages_text_box.json");
    EXPECT_EQ(tarn::test::messages::only(f[1], "audio_event").size(), 1u);
    // One entry for each frame from 1 to 6, hence the index frame - 1. The last list is empty
    // because frame 6 prints nothing, which is not the same as a print with alpha 0.
    const std::vector<long> alphas[] = {{0}, {225}, {225}, {126}, {117}, {}};
    for (std::int32_t frame = 1; frame <= 6; ++frame) {
        SCOPED_TRACE(frame);
        EXPECT_EQ(printAlphas(f[frame], "set_text_alpha"), alphas[frame - 1]);
        if (frame > 1) {
            EXPECT_TRUE(tarn::test::messages::only(f[frame], "audio_event").empty());
        }
    }
    EXPECT_EQ(printed(f[5]), Texts{"Press X to jump."});  // the old text fades out first
}

TEST(MessageExamples, PlacedLinesAreDrawnTwiceUntilMessagesAreBlocked) {
    auto f = runExample("messages_placed_texts.json");
    // The whole set is drawn once and then again, so the texts alternate and do not come in pairs.
    EXPECT_EQ(printed(f[1]), (Texts{"TOP LEFT", "BOXED, CENTRED", "TOP LEFT", "BOXED, CENTRED"}));
    EXPECT_EQ(printed(f[2]), Texts{});
}

}  // namespace
