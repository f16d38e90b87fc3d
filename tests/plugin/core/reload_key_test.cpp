// The reload key: when it is subscribed, and what it does once it is.
#include <gtest/gtest.h>

#include "tests/support/host_fixture.h"

namespace {

constexpr std::int32_t kF5 = 116;

TEST(ReloadKey, SubscribedOnlyByARendererStartAfterSettingsWereRead) {
    tarn::test::PluginHost h;
    h.writeFile(tarn::asset_path::kLayout.text, "RELOAD_SETTINGS = 116\n");
    h.start();  // before any frame: the setting is still 0
    auto f5Queries = [&] { return h.host().counters.key_queries[kF5]; };
    h.host().runFrame();
    h.host().runFrame();
    EXPECT_EQ(f5Queries(), 0);

    h.host().rendererShutdown();
    h.host().rendererReady();  // now subscribed once
    std::int64_t before = f5Queries();
    h.host().runFrame();
    EXPECT_EQ(f5Queries() - before, 1);

    h.host().rendererShutdown();
    h.host().rendererReady();  // a second subscription of the same handler
    before = f5Queries();
    h.host().runFrame();
    EXPECT_EQ(f5Queries() - before, 2);

    h.writeFile(tarn::asset_path::kLayout.text, "RELOAD_SETTINGS = 0\n");
    h.host().runFrame();  // the frame reads the 0; its own frameProcess ran before
    before = f5Queries();
    h.host().runFrame();
    EXPECT_EQ(f5Queries() - before, 0);  // subscribed but idle
}

}  // namespace
