// The plugin's heap allocations in its frames, counted by a replaced
// operator new: none once the files and the host's state stay the same.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "simhost/host/quiet_host.h"
#include "simhost/formats/trace_json.h"
#include "tests/alloc/alloc_count.h"
#include "tests/support/host_fixture.h"

namespace {

using tarn::test::g_allocationCount;

// Frames counted after the demo: enough to cover a fade step and the
// clock's carried fractions.
constexpr int kCountedFrames = 20;

class PluginAllocations : public ::testing::Test {
protected:
    void SetUp() override {
        tarn::simhost::speakThrough(quiet_);
        g_allocationCount.quiet = &quiet_;
        game_.host().runFrame();  // the quiet host's first frame
    }

    // Allocations in `frames` frames of the plugin.
    std::size_t countFrames(int frames) {
        g_allocationCount.allocations = 0;
        g_allocationCount.counting = true;
        for (int i = 0; i < frames; ++i) game_.host().runFrame();
        g_allocationCount.counting = false;
        return g_allocationCount.allocations;
    }

    void TearDown() override { g_allocationCount.quiet = nullptr; }

    tarn::test::DemoHost game_;
    tarn::simhost::QuietHost quiet_{game_.host()};
};

TEST_F(PluginAllocations, CounterSeesAnAllocation) {
    g_allocationCount.allocations = 0;
    g_allocationCount.counting = true;
    std::string* s = new std::string(100, 'x');
    g_allocationCount.counting = false;
    delete s;
    EXPECT_GE(g_allocationCount.allocations, 1u);
}

TEST_F(PluginAllocations, SteadyFramesAllocateNothing) { EXPECT_EQ(countFrames(kCountedFrames), 0u); }

TEST_F(PluginAllocations, ChangedFilesAllocateOnlyWhileTheyGrow) {
    // A longer layout file: the storage of this read and of the last grow
    // in the next two frames, then stay.
    game_.writeFile("tarn_hud_zarvel\\TARNWEXOHUD_DOVRA.ini", "HUD_SCALE = 0.5 0.7\n" + std::string(20000, '#'));
    EXPECT_GT(countFrames(2), 0u);
    EXPECT_EQ(countFrames(kCountedFrames), 0u);
    // Bytes that change in every frame are parsed in every frame, still
    // without allocating.
    std::size_t allocations = 0;
    for (int i = 0; i < kCountedFrames; ++i) {
        game_.writeFile("tarn_hud_zarvel\\TARNWEXOHUD_DOVRA.ini", "RADAR_TYPE = " + std::to_string(1 + i % 4) + "\n");
        allocations += countFrames(1);
    }
    EXPECT_EQ(allocations, 0u);
}

// One frame's trace lines, without the frame's number.
std::string frameLines(const tarn::simhost::SimHost& host, std::int32_t frame) {
    std::string out;
    for (tarn::simhost::TraceEntry e : host.trace) {
        if (e.frame != frame) continue;
        e.frame = 0;
        tarn::simhost::appendTraceLine(out, e);
    }
    return out;
}

// The descriptors this process holds open.
std::size_t openDescriptors() {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
    return count;
}

// A settings file that cannot be read for want of memory: the frame draws
// with the last layout, the file is closed, and the next frame reads it again.
TEST(SettingsReadFaults, AFailedAllocationKeepsTheLastLayoutForThatFrame) {
    tarn::test::DemoHost game;
    tarn::simhost::SimHost& host = game.host();
    host.tracing = true;
    host.runFrame();  // the trace's storage grows once
    host.trace.clear();
    host.runFrame();
    const std::int32_t steady = host.trace.back().frame;
    const std::string last = frameLines(host, steady);
    ASSERT_FALSE(last.empty());

    // Longer than any read so far, so that reading it must grow the storage.
    game.writeFile("tarn_hud_zarvel\\TARNWEXOHUD_DOVRA.ini", "HUD_SCALE = 0.5 0.7\n" + std::string(50000, '#'));
    host.trace.clear();
    const std::size_t descriptors = openDescriptors();
    g_allocationCount.failures = 0;
    g_allocationCount.failing = true;
    host.runFrame();
    g_allocationCount.failing = false;
    EXPECT_GT(g_allocationCount.failures, 0u);
    EXPECT_EQ(frameLines(host, steady + 1), last);
    EXPECT_EQ(openDescriptors(), descriptors);

    host.trace.clear();
    host.runFrame();
    EXPECT_NE(frameLines(host, steady + 2), last);
    EXPECT_NE(frameLines(host, steady + 2), "");
}

// The host's trace recorder: a traced frame adds its entries, texts
// included, without allocating once the trace's storage has grown.
TEST(TraceRecorder, SteadyTracedFramesAllocateNothing) {
    tarn::test::DemoHost game;
    tarn::simhost::SimHost& host = game.host();
    host.tracing = true;
    host.trace.clear();
    host.runFrame();  // the trace's storage and its text pool grow once
    const std::size_t entries = host.trace.size();
    ASSERT_GT(entries, 0u);
    g_allocationCount.allocations = 0;
    g_allocationCount.counting = true;
    for (int i = 0; i < kCountedFrames; ++i) {
        host.trace.clear();
        host.runFrame();
    }
    g_allocationCount.counting = false;
    EXPECT_EQ(g_allocationCount.allocations, 0u);
    EXPECT_EQ(host.trace.size(), entries);
}

}  // namespace
