// Nothing a handler meets reaches the host: operations that throw end one
// step only, the frame and the other handlers go on, nothing is leaked.
#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "tests/support/host_fixture.h"
#include "tests/support/system_support.h"

namespace {

using tarn::simhost::TraceEvent;

constexpr std::int32_t kEscape = tarn::virtual_key::kEscape;
constexpr std::int32_t kKeyP = tarn::virtual_key::kP;
constexpr std::int32_t kKeyR = tarn::virtual_key::kR;
constexpr std::int32_t kLeftControl = tarn::virtual_key::kLeftControl;

enum class Thrown { runtimeError, badAlloc, notAnException };

[[noreturn]] void throwOne(Thrown kind) {
    switch (kind) {
        case Thrown::runtimeError: throw std::runtime_error("host operation failed");
        case Thrown::badAlloc: throw std::bad_alloc();
        case Thrown::notAnException: throw 42;
    }
    throw 0;
}

// A host with everything on screen: a vehicle with its radio, the wanted
// stars, and the money, weapon, radio and phone keys held.
void startBusy(tarn::test::PluginHost& h) {
    h.state().player_vehicle = tarn::simhost::SimVehicle{3, true};
    h.state().player_records[0].character->wanted = tarn::WantedRecord{3, 1000};
    h.state().keys_down = {kEscape, kKeyP, kKeyR, kLeftControl};
    h.load();
}

std::size_t count(const std::vector<std::string>& ops, const std::string& op) {
    return static_cast<std::size_t>(std::count(ops.begin(), ops.end(), op));
}

TEST(HandlerFaults, AnOperationThatAlwaysThrowsLeavesTheHostRunningAndNothingLeaked) {
    if (!tarn::test::hostExceptionsReachThePlugin())
        GTEST_SKIP() << "the host's exceptions cannot unwind the plugin's frames here";
    const char* ops[] = {"open_stream",       "find_stream_chunk", "read_texture_dictionary",
                         "close_stream",      "find_texture",      "destroy_texture_dictionary",
                         "set_text_rotation", "set_text_scale",    "print_text",
                         "widen_text",        "draw_sprite_quad",  "draw_sprite_rect",
                         "set_render_state",  "draw_radar_content"};
    for (const char* op : ops) {
        for (Thrown kind : {Thrown::runtimeError, Thrown::badAlloc, Thrown::notAnException}) {
            SCOPED_TRACE(std::string(op) + " throwing kind " + std::to_string(static_cast<int>(kind)));
            tarn::test::PluginHost h;
            startBusy(h);
            std::size_t thrown = 0;
            h.host().fault = [&](std::string_view called) {
                if (called != op) return;
                ++thrown;
                throwOne(kind);
            };
            h.host().rendererReady();
            for (int i = 0; i < 3; ++i) h.host().runFrame();
            h.host().rendererShutdown();
            EXPECT_GT(thrown, 0u);
            // Every frame reached its last steps: the mission messages' render
            // states in the HUD phase, the rotation reset after the phone.
            const std::string failing = op;
            for (std::int32_t frame = 1; frame <= 3; ++frame) {
                if (failing != "set_render_state") {
                    EXPECT_GT(count(h.frameOps(frame, TraceEvent::hudDraw), "set_render_state"), 0u) << frame;
                }
                if (failing != "set_text_rotation") {
                    EXPECT_EQ(h.frameOps(frame, TraceEvent::overlayDraw).back(), "set_text_rotation") << frame;
                }
            }
            if (failing != "close_stream") {
                EXPECT_EQ(h.host().counters.streams_open, 0);
            }
            if (std::string(op) != "destroy_texture_dictionary") {
                EXPECT_EQ(h.host().counters.dictionaries_live, 0);
            }
            EXPECT_EQ(h.host().danglingSpriteReferences(), 0);
            h.host().fault = nullptr;
            h.host().unloadPlugin();
        }
    }
}

TEST(HandlerFaults, AFailedStepEndsThatStepOnlyAndTheFrameGoesOn) {
    if (!tarn::test::hostExceptionsReachThePlugin())
        GTEST_SKIP() << "the host's exceptions cannot unwind the plugin's frames here";
    // The first call of each operation in frame 1 fails; the same frame
    // still draws the elements after it.
    struct Case {
        const char* op;
        const char* stillCalled;  // by a later step of the same handler
        TraceEvent event;
    };
    const Case cases[] = {
        {"set_text_rotation", "draw_radar_content", TraceEvent::hudDraw},  // switching the host's HUD off
        {"draw_sprite_quad", "draw_radar_content", TraceEvent::hudDraw},   // the sights and stars
        {"draw_radar_content", "print_text", TraceEvent::hudDraw},         // the radar, before the names and money
        {"draw_sprite_rect", "print_text", TraceEvent::overlayDraw},       // the phone body, before its clock
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        tarn::test::PluginHost h;
        startBusy(h);
        h.host().rendererReady();
        bool failed = false;
        h.host().fault = [&](std::string_view called) {
            if (called != c.op || failed) return;
            failed = true;
            throw std::runtime_error("once");
        };
        h.host().runFrame();
        EXPECT_TRUE(failed);
        EXPECT_GT(count(h.frameOps(1, c.event), c.stillCalled), 0u);
        h.host().fault = nullptr;
    }
}

// A module whose handlers throw from its own runtime: on every system the
// throws end in the module, and the host draws on, frame after frame.
TEST(HandlerFaults, AModuleWhoseHandlersThrowLeavesTheHostRunning) {
    tarn::test::PluginHost h;
    std::string error;
    ASSERT_TRUE(h.host().loadPlugin(TARNHUD_THROWING_PLUGIN_PATH, error)) << error;
    h.host().rendererReady();
    for (std::int32_t frame = 1; frame <= 3; ++frame) {
        h.host().runFrame();
        // The host's own step, then the first handler's radar and, after
        // two throws, the third's.
        const std::vector<std::string> drawn = {"host_hud_routine_1", "host_hud_routine_2", "host_hud_routine_3",
                                                "draw_radar_content", "draw_radar_content"};
        EXPECT_EQ(h.frameOps(frame, TraceEvent::hudDraw), drawn) << frame;
    }
    h.host().rendererShutdown();
    h.host().unloadPlugin();
    // And the host takes the plugin afterwards.
    h.start();
    h.host().runFrame();
    EXPECT_GT(count(h.frameOps(h.host().frameNumber(), TraceEvent::hudDraw), "set_render_state"), 0u);
}

TEST(HandlerFaults, TheDispatcherRunsEveryHandlerWhateverOneThrows) {
    tarn::platform::Event event{tarn::platform::EventId::frameProcess};
    std::vector<int> ran;
    event.after([&] {
        ran.push_back(1);
        throw std::runtime_error("first");
    });
    event.after([&] {
        ran.push_back(2);
        throw std::bad_alloc();
    });
    event.after([&] { ran.push_back(3); });
    static_assert(noexcept(event.run(tarn::platform::Timing::after)));
    event.run(tarn::platform::Timing::after);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

}  // namespace
