// The plugin's instants across the host clock's wraps: a run draws the same
// whether the clock is far from 2^31 and 2^32 or passes them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "simhost/formats/trace_json.h"
#include "tests/support/host_fixture.h"

namespace {

using tarn::simhost::TraceEvent;

constexpr std::int32_t kEscape = tarn::virtual_key::kEscape;
constexpr std::int32_t kKeyP = tarn::virtual_key::kP;
constexpr std::int32_t kKeyO = tarn::virtual_key::kO;
constexpr std::int32_t kKeyR = tarn::virtual_key::kR;
constexpr std::int32_t kLeftControl = tarn::virtual_key::kLeftControl;

// One frame of a run: the clock as an offset from the run's base, and the keys held.
struct Step {
    std::uint32_t offset;
    std::vector<std::int32_t> keys;
};

struct ClockRun {
    const char* name;
    std::vector<Step> steps;
    std::uint32_t wantedStampOffset;  // the wanted record's stamp, from the base
};

// Everything the plugin called in its frames, as trace lines (the per-frame
// snapshot, which holds the clock, left out).
std::string drawn(std::uint32_t base, const ClockRun& run) {
    tarn::test::PluginHost h;
    h.state().frame_step = 0.0f;
    h.state().player_vehicle = tarn::simhost::SimVehicle{3, true};
    h.state().player_records[0].character->wanted = tarn::WantedRecord{2, base + run.wantedStampOffset};
    h.start();
    for (const Step& s : run.steps) {
        h.state().host_clock_ms = base + s.offset;
        h.state().keys_down = s.keys;
        h.host().runFrame();
    }
    std::string out;
    for (const tarn::simhost::TraceEntry& e : h.host().trace) {
        if (e.frame > 0 && (e.event == TraceEvent::hudDraw || e.event == TraceEvent::overlayDraw)) {
            tarn::simhost::appendTraceLine(out, e);
        }
    }
    return out;
}

// Bases congruent modulo 1024 ms (the sights' pulse), one far from any wrap.
constexpr std::uint32_t kFarBase = (1u << 20) - 1000;
constexpr std::uint32_t kBelowSignFlip = (1u << 31) - 1000;  // 2^31 - 1000
constexpr std::uint32_t kBelowWrap = 0u - 1000u;             // 2^32 - 1000

TEST(ClockWrap, WindowsAndStampsWorkTheSameAcrossBothWraps) {
    const ClockRun runs[] = {
        {"money on Escape, then its fade",
         {{0, {kEscape}}, {500, {}}, {1200, {}}, {9999, {}}, {10000, {}}, {10100, {}}, {10255, {}}, {11000, {}}},
         0},
        {"weapon readout on left Control", {{0, {kLeftControl}}, {999, {}}, {1001, {}}, {7100, {}}, {7300, {}}}, 0},
        {"radio strip on R", {{0, {kKeyR}}, {999, {}}, {1001, {}}, {4000, {}}, {4001, {}}}, 0},
        {"phone up on P, away on O",
         {{0, {kKeyP}}, {256, {}}, {999, {}}, {1001, {kKeyP}}, {3000, {kKeyO}}, {3256, {}}, {3513, {}}},
         0},
        {"phone out its whole time", {{0, {kKeyP}}, {1000, {}}, {100512, {}}, {100513, {}}}, 0},
        {"wanted stars blink after a stamp",
         {{0, {}}, {1, {}}, {2, {}}, {3, {}}, {4, {}}, {999, {}}, {1000, {}}, {1001, {}}, {2000, {}}, {2001, {}}},
         0},
    };
    for (const ClockRun& run : runs) {
        SCOPED_TRACE(run.name);
        const std::string far = drawn(kFarBase, run);
        EXPECT_EQ(drawn(kBelowSignFlip, run), far);
        EXPECT_EQ(drawn(kBelowWrap, run), far);
    }
}

TEST(ClockWrap, NothingNeverTriggeredIsDrawnAtAnyClock) {
    // The same frames with no key at clocks far below 2^31, at it, past it and at the top.
    const ClockRun idle{"idle", {{0, {}}, {1, {}}, {1000, {}}}, 0xFFF00000u};
    const std::string low = drawn(100000, idle);
    for (std::uint32_t clock : {1u << 31, 3000000000u, 0xFFFFFC00u}) {
        EXPECT_EQ(drawn(clock - (clock % 1024) + (100000 % 1024), idle), low) << clock;
    }
    // And that frame holds no readout, strip or phone at all.
    tarn::test::PluginHost h;
    h.state().frame_step = 0.0f;
    h.state().host_clock_ms = 3000000000u;
    h.state().player_vehicle = tarn::simhost::SimVehicle{3, true};
    h.start();
    h.host().runFrame();
    for (const std::string& op : h.frameOps(1, TraceEvent::overlayDraw)) EXPECT_NE(op, "draw_sprite_rect") << "phone";
    for (const std::string& op : h.frameOps(1, TraceEvent::hudDraw)) EXPECT_NE(op, "widen_text") << "a readout";
}

}  // namespace
