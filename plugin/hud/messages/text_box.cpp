// Text box: the host's current short message, light grey on a translucent black box near the upper left.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "plugin/core/numeric.h"
#include "plugin/hud/elements.h"
#include "plugin/hud/frame_time.h"
#include "plugin/hud/host_text.h"
#include "plugin/hud/screen.h"
#include "plugin/settings/hud_layout.h"
#include "platform/platform.h"

namespace tarn {

namespace {

// Values of text_box_state.
constexpr std::int32_t kHidden = 0;
constexpr std::int32_t kShown = 1;
constexpr std::int32_t kFadeIn = 2;
constexpr std::int32_t kFadeOut = 3;
constexpr std::int32_t kReplace = 4;

constexpr float kFullAlpha = 225.0f;           // text alpha while shown
constexpr float kFadeToAlpha = 0.001f;         // alpha = 225 * (fade * 0.001) while fading
constexpr std::int32_t kFadeOutStart = 600;    // fade clock at the start of a fade-out
constexpr std::int32_t kReplacedElapsedMs = 5; // elapsed time set when a message is replaced
constexpr std::int32_t kShortStayMs = 1500;    // stay of a message with the short flag
constexpr float kSecondsPerChar = 0.05f;       // duration: characters * 0.05 + 3 seconds
constexpr float kBaseSeconds = 3.0f;
constexpr std::int32_t kCueEvent = 179;        // audio event of a message on an empty box
constexpr std::int32_t kCueValue = 0;
constexpr float kSmallScale = 0.85f;           // scale factor with the small flag
constexpr float kWrapExtra = 200.0f;           // wrap x: sx((TEXT_BOX_WIDTH + 200) - 4)
constexpr float kWrapInset = 4.0f;
constexpr float kBoxAlphaFactor = 0.7f;        // box alpha = trunc(A * 0.7)
constexpr float kTextX = 34.0f;                // virtual units from the left
constexpr float kOffsetBase = 150.0f;          // y: sy((150 - offset) * 0.6 + 28)
constexpr float kOffsetFactor = 0.6f;
constexpr float kTopY = 28.0f;
constexpr std::uint8_t kGrey = 175;            // text colour (175, 175, 175, 255)
constexpr std::int32_t kFont = 1;

// Characters the host's text routines may read: 256, or less when a buffer is shorter.
std::uint32_t charLimit(std::size_t a, std::size_t b) {
    return static_cast<std::uint32_t>(std::min({kTextBoxChars, a, b}));
}

}  // namespace

void drawTextBox() {
    HostGame& host = platform::host();
    const std::span<const char16_t> text = host.text_box_text();
    const std::span<char16_t> previous = host.text_box_previous_text();
    const std::span<char16_t> shown = host.text_box_shown_text();
    std::int32_t& state = host.text_box_state();

    if (hostTextEmpty(text) || previous.empty() || shown.empty()) {
        state = kHidden;
        return;
    }

    if (!host.wide_equal(text.data(), previous.data(), charLimit(text.size(), previous.size()))) {
        if (state == kHidden) {
            host.text_box_fade() = 0;
            state = kFadeIn;
            host.text_box_elapsed() = 0;
            host.wide_copy(shown.data(), text.data(), charLimit(shown.size(), text.size()));
            const std::uint32_t length = host.wide_length(text.data(), charLimit(text.size(), text.size()));
            host.text_box_duration() = static_cast<float>(length) * kSecondsPerChar + kBaseSeconds;
            if (host.camera_fade_value() == 0.0f) host.audio_event(kCueEvent, kCueValue);
        } else if (state >= kShown && state <= kReplace) {
            host.text_box_elapsed() = kReplacedElapsedMs;
            state = kReplace;
        }
        host.wide_copy(previous.data(), text.data(), charLimit(previous.size(), text.size()));
    }

    float alpha = kFullAlpha;
    if (state == kHidden) return;

    const float ts = host.frame_step();
    const float ms = msOfStep(ts);
    const float twoMs = msOfStep(ts + ts);
    std::int32_t& fade = host.text_box_fade();
    std::int32_t& elapsed = host.text_box_elapsed();

    switch (state) {
        case kShown:
            fade = kFadeOutStart;
            if (static_cast<float>(elapsed) > host.text_box_duration() * kMsPerSecond ||
                (host.text_box_short_flag() != 0 && elapsed > kShortStayMs)) {
                fade = kFadeOutStart;
                state = kFadeOut;
            }
            break;
        case kFadeIn:
            fade = truncToInt32(twoMs + static_cast<float>(fade));
            if (fade > 0) {
                state = kShown;
                fade = 0;
            }
            alpha = kFullAlpha * (static_cast<float>(fade) * kFadeToAlpha);
            break;
        case kFadeOut:
            fade = truncToInt32(static_cast<float>(fade) - twoMs);
            if (fade < 0) {
                state = kHidden;
                fade = 0;
            }
            alpha = kFullAlpha * (static_cast<float>(fade) * kFadeToAlpha);
            break;
        case kReplace:
            fade = truncToInt32(static_cast<float>(fade) - twoMs);
            if (fade < 0) {
                state = kFadeIn;
                fade = 0;
                host.wide_copy(shown.data(), previous.data(), charLimit(shown.size(), previous.size()));
            }
            alpha = kFullAlpha * (static_cast<float>(fade) * kFadeToAlpha);
            break;
        default:
            break;
    }

    elapsed = truncToInt32(ms + static_cast<float>(elapsed));

    const FloatPair scale = g_layout.TEXT_BOX_TEXT_SCALE;
    const bool small = host.text_box_small_flag() != 0;
    host.set_text_alpha(alpha);
    host.set_text_centre(false);
    host.set_text_proportional(true);
    host.set_text_scale(sx(small ? scale.x * kSmallScale : scale.x), sy(small ? scale.y * kSmallScale : scale.y));
    host.text_option_c();
    host.set_text_option_a(false);
    host.set_text_wrap_x(sx((g_layout.TEXT_BOX_WIDTH + kWrapExtra) - kWrapInset));
    host.set_text_font(kFont);
    host.set_text_background(true);
    host.set_text_option_b(false);
    host.set_text_background_colour(make_colour(0, 0, 0, low8(alpha * kBoxAlphaFactor)));
    host.set_text_colour(make_colour(kGrey, kGrey, kGrey, 255));
    host.print_text(sx(kTextX), sy((kOffsetBase - host.text_box_offset()) * kOffsetFactor + kTopY),
                    boundedText(shown));
    host.set_text_alpha(255.0f);
    host.set_text_wrap_x(screenW());
}

}  // namespace tarn
