// Big messages: the host's big message, mission title, odd-job messages and odd-job result.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "plugin/core/numeric.h"
#include "plugin/hud/display_states.h"
#include "plugin/hud/elements.h"
#include "plugin/hud/frame_time.h"
#include "plugin/hud/host_text.h"
#include "plugin/hud/messages/placed_text_lines.h"
#include "plugin/hud/screen.h"
#include "plugin/settings/hud_layout.h"
#include "platform/platform.h"

namespace tarn {

namespace {

// For the process: the alphas of big message slots 0 and 1, 0 at module load.
float g_bigMessageAlpha = 0.0f;
float g_missionTitleAlpha = 0.0f;

// Timing of slots 0 and 1.
constexpr float kFadePerMs = 0.3f;     // alpha and slide value gained per millisecond
constexpr float kSlideStart = -60.0f;  // slide value at the start of a message
constexpr float kInUseStart = 1.0f;    // in-use time at the start; 0 means not started
constexpr float kInUseHold = 120.0f;   // in-use time at which the fade-out begins
constexpr float kMaxAlpha = 255.0f;
constexpr float kSlideEndInset = 20.0f;  // fade-in ends at W - sx(20)

// Odd-job result cycle.
constexpr float kResultOffsetStart = 380.0f;  // offset at the start of the cycle
constexpr float kResultSettled = 2.0f;        // phase 1 ends at or below this offset
constexpr float kResultInStep = 40.0f;        // phase 1 steps by min(40, X / 6)
constexpr float kResultInDivisor = 6.0f;
constexpr float kResultHoldPerStep = 20.0f;   // hold milliseconds per time-step unit
constexpr std::int16_t kResultHoldMs = 1500;  // phase 2 ends past this hold time
constexpr float kResultOutStep = 30.0f;       // phase 3 steps by max(30, X / 5)
constexpr float kResultOutDivisor = 5.0f;
constexpr float kResultGone = -380.0f;     // phase 3 ends below this offset
constexpr float kResultPauseMs = 5000.0f;  // pause before the cycle starts again

// Fixed mission-title scale, with title_compact_flag or in host_mode::kNarrowTexts.
constexpr float kCompactScaleX = 0.884f;
constexpr float kCompactScaleY = 1.36f;

// Layout, virtual units.
constexpr float kBigMessageWidth = 615.0f;  // centre width of the big message
constexpr float kBigMessageRaise = 18.0f;   // big message sits this far above the middle
constexpr float kOddjobWidthA = 600.0f;     // centre width of slot 3
constexpr float kOddjobWidthB = 620.0f;     // centre width of slot 4
constexpr float kOddjobY = 140.0f;          // odd-job messages' y from the top
constexpr float kResultWidthInset = 20.0f;  // odd-job result centre width W - sx(20)

constexpr std::int32_t kEdgeSize = 2;
constexpr std::uint8_t kTitleEdgeGrey = 40;
constexpr std::int32_t kBigMessageFont = 2;
constexpr std::int32_t kOddjobFont = 1;
constexpr std::int32_t kTitleFont = 0;

void setBigTextScale(HostGame& host) {
    host.set_text_scale(sx(g_layout.BIGTEXT_SCALE.x), sy(g_layout.BIGTEXT_SCALE.y));
}

// Fade-in while the slide value climbs to W - sx(20), then hold until the
// in-use time reaches 120, then fade out; at alpha 0 the slot is emptied.
void timingStep(HostGame& host, std::span<char16_t> slot, float& slide, float& inUse, float& alpha) {
    const float ts = host.frame_step();
    const float ms = frameMs(host);
    const float end = screenW() - sx(kSlideEndInset);
    if (slide >= end) {
        inUse = inUse + ts;
        if (inUse >= kInUseHold) {
            inUse = kInUseHold;
            alpha = alpha - ms * kFadePerMs;
        }
        if (alpha <= 0.0f) {
            alpha = 0.0f;
            slot[0] = 0;
        }
    } else {
        slide = slide + ms * kFadePerMs;
        alpha = alpha + ms * kFadePerMs;
        if (alpha > kMaxAlpha) alpha = kMaxAlpha;
    }
}

// Slots 0 and 1 keep their slide value and in-use time in the host's tables.
bool hasTimers(HostGame& host) {
    return host.message_slide_values().size() > message_slot::kMissionTitle &&
           host.message_in_use_times().size() > message_slot::kMissionTitle;
}

void drawOddjobMessage(HostGame& host, std::span<const char16_t> slot, float width, float y) {
    host.set_text_option_a(false);
    host.set_text_background(false);
    setBigTextScale(host);
    host.set_text_centre(true);
    host.set_text_proportional(true);
    host.set_text_centre_width(sx(width));
    host.set_text_font(kOddjobFont);
    host.set_text_edge(kEdgeSize);
    host.set_text_edge_colour(make_colour(0, 0, 0, 255));
    host.set_text_colour(g_layout.colours.ODDJOB_COLOR);
    host.print_text(screenW() * 0.5f, y, boundedText(slot));
}

// One step of the odd-job result's slide-in, hold, slide-out and pause.
void advanceResultCycle(HostGame& host) {
    std::uint16_t& phase = host.oddjob_result_phase();
    float& offset = host.oddjob_result_offset();
    std::int16_t& hold = host.oddjob_result_hold();
    switch (phase) {
        case 0:
            phase = 1;
            offset = kResultOffsetStart;
            break;
        case 1:
            if (offset <= kResultSettled) {
                hold = 0;
                phase = 2;
            } else {
                offset = offset - std::min(kResultInStep, offset / kResultInDivisor);
            }
            break;
        case 2:
            hold = static_cast<std::int16_t>(
                truncToInt32(host.frame_step() * kResultHoldPerStep + static_cast<float>(hold)));
            if (hold > kResultHoldMs) phase = 3;
            break;
        case 3:
            offset = offset - std::max(kResultOutStep, offset / kResultOutDivisor);
            if (offset < kResultGone) {
                host.oddjob_result_pause() = kResultPauseMs;
                phase = 0;
            }
            break;
        default: break;
    }
}

void drawOddjobResult(HostGame& host, std::span<const char16_t> slot) {
    host.set_text_option_a(false);
    host.set_text_background(false);
    setBigTextScale(host);
    host.set_text_centre(true);
    host.set_text_proportional(true);
    host.set_text_edge(kEdgeSize);
    host.set_text_edge_colour(make_colour(0, 0, 0, 255));
    host.set_text_centre_width(screenW() - sx(kResultWidthInset));
    host.set_text_font(kOddjobFont);
    host.set_text_colour(g_layout.colours.ODDJOB2_COLOR);
    host.print_text(screenW() * 0.5f, screenH() * 0.5f - sy(g_layout.ODDJOB_RESULT_CENTRE), boundedText(slot));
}

void drawMissionTitle(HostGame& host) {
    const std::span<char16_t> slot = host.big_message_text(message_slot::kMissionTitle);
    float& inUse = host.message_in_use_times()[message_slot::kMissionTitle];
    if (hostTextEmpty(slot)) {
        inUse = 0.0f;
        return;
    }
    if (inUse == 0.0f) {
        g_missionTitleAlpha = 0.0f;
        host.message_slide_values()[message_slot::kMissionTitle] = kSlideStart;
        host.zone_name_state() = display_state::kIdle;  // the zone name makes way for the title
        inUse = kInUseStart;
        return;
    }

    host.set_text_option_a(false);
    host.set_text_background(false);
    if (host.title_compact_flag() != 0 || host.host_mode_value() == host_mode::kNarrowTexts) {
        host.set_text_scale(sx(kCompactScaleX), sy(kCompactScaleY));
    } else {
        setBigTextScale(host);
    }
    host.set_text_proportional(true);
    host.set_text_right_wrap(0.0f);
    host.set_text_right_align(true);
    host.set_text_font(kTitleFont);

    timingStep(host, slot, host.message_slide_values()[message_slot::kMissionTitle], inUse, g_missionTitleAlpha);

    const std::uint8_t a = low8(g_missionTitleAlpha);
    const Rgba colour = g_layout.colours.MISSIONTITLE_COLOR;
    host.set_text_edge(kEdgeSize);
    host.set_text_edge_colour(make_colour(kTitleEdgeGrey, kTitleEdgeGrey, kTitleEdgeGrey, a));
    host.set_text_colour(make_colour(colour.r, colour.g, colour.b, a));
    host.print_text(screenW() - sx(g_layout.MISSION_RIGHT), screenH() - sy(g_layout.MISSION_BOTTOM), boundedText(slot));
}

}  // namespace

void drawBigMessage() {
    HostGame& host = platform::host();
    if (!hasTimers(host)) return;
    const std::span<char16_t> slot = host.big_message_text(message_slot::kBigMessage);
    float& inUse = host.message_in_use_times()[message_slot::kBigMessage];
    if (hostTextEmpty(slot)) {
        inUse = 0.0f;
        return;
    }
    if (inUse == 0.0f) {
        g_bigMessageAlpha = 0.0f;
        host.message_slide_values()[message_slot::kBigMessage] = kSlideStart;
        inUse = kInUseStart;
        return;
    }

    host.set_text_option_a(false);
    host.set_text_background(false);
    host.set_text_option_b(false);
    setBigTextScale(host);
    host.set_text_proportional(true);
    host.set_text_centre(true);
    host.set_text_centre_width(sx(kBigMessageWidth));
    host.set_text_font(kBigMessageFont);

    timingStep(host, slot, host.message_slide_values()[message_slot::kBigMessage], inUse, g_bigMessageAlpha);

    const std::uint8_t a = low8(g_bigMessageAlpha);
    const Rgba colour = g_layout.colours.BIGMESSAGE_COLOR;
    host.text_option_c();
    host.set_text_edge(kEdgeSize);
    host.set_text_edge_colour(make_colour(0, 0, 0, a));
    host.set_text_colour(make_colour(colour.r, colour.g, colour.b, a));
    host.print_text(screenW() * 0.5f, screenH() * 0.5f - sy(kBigMessageRaise), boundedText(slot));
}

void drawMissionMessages() {
    HostGame& host = platform::host();
    host.set_render_state(render_state::kFilter, render_value::kFilterNearest);
    host.set_render_state(render_state::kAddressing, render_value::kAddressClamp);
    host.set_render_state(render_state::kVertexAlpha, render_value::kOff);
    if (host.messages_blocked() != 0) return;

    drawPlacedTextLines();

    const std::span<const char16_t> title = host.big_message_text(message_slot::kMissionTitle);
    const std::span<const char16_t> oddjobA = host.big_message_text(message_slot::kOddjobA);
    if (!hostTextEmpty(oddjobA)) {
        drawOddjobMessage(host, oddjobA, kOddjobWidthA, sy(kOddjobY) - sy(g_layout.ODDJOB_CENTRE));
    }
    const std::span<const char16_t> oddjobB = host.big_message_text(message_slot::kOddjobB);
    if (hostTextEmpty(title) && !hostTextEmpty(oddjobB)) {
        drawOddjobMessage(host, oddjobB, kOddjobWidthB, sy(kOddjobY));
    }

    float& pause = host.oddjob_result_pause();
    if (pause > 0.0f) pause = pause - frameMs(host);

    const std::span<const char16_t> result = host.big_message_text(message_slot::kOddjobResult);
    if (!hostTextEmpty(result) && pause <= 0.0f) {
        advanceResultCycle(host);
        if (hostTextEmpty(title)) drawOddjobResult(host, result);
    }

    if (hasTimers(host)) drawMissionTitle(host);
}

}  // namespace tarn
