// The preview's pictures: a view is drawn once for each generation of the
// files, however many tabs ask for it, and one drawn ahead is the one then
// asked for; another frame, screen or generation is drawn anew.
#include <gtest/gtest.h>

#include "tools/serve/previewer.h"

namespace {

using tarn::serve::Previewer;
using tarn::serve::View;
using tarn::serve::ViewRequest;

TEST(Previewer, EachViewIsDrawnOncePerGeneration) {
    Previewer previewer(tarn::simhost::RunOptions{TARNHUD_MODULE_PATH, TARNHUD_GAMEFILES_DIR}, {});
    const ViewRequest shown{"", 640, 480, 0};
    const View first = previewer.view(shown, 1);
    ASSERT_EQ(first.error, "");
    // Twenty tabs of it.
    for (int tab = 0; tab < 20; ++tab) EXPECT_EQ(previewer.view(shown, 1).png, first.png);
    EXPECT_EQ(previewer.draws(), 1u);

    const std::pair<const char*, ViewRequest> others[] = {
        {"another frame", {"", 640, 480, 3}},
        {"another screen", {"", 320, 240, 0}},
    };
    std::uint64_t draws = 1;
    for (const auto& [what, request] : others) {
        SCOPED_TRACE(what);
        EXPECT_EQ(previewer.view(request, 1).error, "");
        EXPECT_EQ(previewer.draws(), ++draws);
        previewer.view(request, 1);
        EXPECT_EQ(previewer.draws(), draws);
    }
    // The files changed: the view asked for last is drawn ahead, and then
    // given; the one before it is drawn when asked for.
    previewer.drawAhead(2);
    EXPECT_EQ(previewer.draws(), ++draws);
    EXPECT_EQ(previewer.view(others[1].second, 2).error, "");
    EXPECT_EQ(previewer.draws(), draws);
    EXPECT_EQ(previewer.view(shown, 2).png, first.png);
    EXPECT_EQ(previewer.draws(), ++draws);
}

}  // namespace
