// Text box: the host's current short message, light grey on a translucent black box near the upper left.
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
#include "plugin/hud/screen.h"
#include "plugin/settings/hud_layout.h"
#include "platform/platform.h"

namespace tarn {

namespace {

// Values of text_box_state.
using display_state::kFadingIn;
using display_state::kFadingOut;
using display_state::kReplacing;
using display_state::kShown;
constexpr std::int32_t kHidden = display_state::kIdle;

constexpr float kFullAlpha = 225.0f;            // text alpha while shown
constexpr float kFadeToAlpha = 0.001f;          // alpha = 225 * (fade * 0.001) while fading
constexpr std::int32_t kFadeOutStart = 600;     // fade clock at the start of a fade-out
constexpr std::int32_t kReplacedElapsedMs = 5;  // elapsed time set when a message is replaced
constexpr std::int32_t kShortStayMs = 1500;     // stay of a message with the short flag
constexpr float kSecondsPerChar = 0.05f;        // duration: characters * 0.05 + 3 seconds
constexpr float kBaseSeconds = 3.0f;
constexpr std::int32_t kCueEvent = 179;  // audio event of a message on an empty box
constexpr std::int32_t kCueValue = 0;
constexpr float kSmallScale = 0.85f;  // scale factor with the small flag
constexpr float kWrapExtra = 200.0f;  // wrap x: sx((TEXT_BOX_WIDTH + 200) - 4)
constexpr float kWrapInset = 4.0f;
constexpr float kBoxAlphaFactor = 0.7f;  // box alpha = trunc(A * 0.7)
constexpr float kTextX = 34.0f;          // virtual units from the left
constexpr float kOffsetBase = 150.0f;    // y: sy((150 - offset) * 0.6 + 28)
constexpr float kOffsetFactor = 0.6f;
constexpr float kTopY = 28.0f;
constexpr std::uint8_t kGrey = 175;  // text colour (175, 175, 175, 255)
constexpr std::uint8_t kOpaque = 255;
constexpr float kLeftTextAlpha = 255.0f;  // the text alpha left for the elements after
constexpr std::int32_t kFont = 1;

// Characters the host's text routines may read: 256, or less when a buffer is shorter.
std::uint32_t charLimit(std::size_t a, std::size_t b) {
    return static_cast<std::uint32_t>(std::min({kTextBoxChars, a, b}));
}

// The host's buffers of the text box.
struct BoxTexts {
    std::span<const char16_t> current;  // the host's message
    std::span<char16_t> previous;       // the message last seen
    std::span<char16_t> shown;          // the message on screen
};

// A new message: one on an empty box is shown, given its duration and cued;
// one arriving while a message is up replaces it.
void noticeNewText(HostGame& host, const BoxTexts& t, std::int32_t& state) {
    if (host.wide_equal(t.current.data(), t.previous.data(), charLimit(t.current.size(), t.previous.size()))) return;
    if (state == kHidden) {
        host.text_box_fade() = 0;
        state = kFadingIn;
        host.text_box_elapsed() = 0;
        host.wide_copy(t.shown.data(), t.current.data(), charLimit(t.shown.size(), t.current.size()));
        const std::uint32_t length = host.wide_length(t.current.data(), charLimit(t.current.size(), t.current.size()));
        host.text_box_duration() = static_cast<float>(length) * kSecondsPerChar + kBaseSeconds;
        if (host.camera_fade_value() == 0.0f) host.audio_event(kCueEvent, kCueValue);
    } else if (state >= kShown && state <= kReplacing) {
        host.text_box_elapsed() = kReplacedElapsedMs;
        state = kReplacing;
    }
    host.wide_copy(t.previous.data(), t.current.data(), charLimit(t.previous.size(), t.current.size()));
}

// Whether a shown message has stayed its time.
bool stayOver(HostGame& host, std::int32_t elapsed) {
    return static_cast<float>(elapsed) > host.text_box_duration() * kMsPerSecond ||
           (host.text_box_short_flag() != 0 && elapsed > kShortStayMs);
}

float fadeAlpha(std::int32_t fade) { return kFullAlpha * (static_cast<float>(fade) * kFadeToAlpha); }

// One frame of the fade, at twice the frame's milliseconds; returns the text alpha.
float stepFade(HostGame& host, const BoxTexts& t, std::int32_t& state, float twoMs) {
    std::int32_t& fade = host.text_box_fade();
    switch (state) {
        case kShown:
            fade = kFadeOutStart;
            if (stayOver(host, host.text_box_elapsed())) {
                fade = kFadeOutStart;
                state = kFadingOut;
            }
            return kFullAlpha;
        case kFadingIn:
            fade = truncToInt32(twoMs + static_cast<float>(fade));
            if (fade > 0) {
                state = kShown;
                fade = 0;
            }
            return fadeAlpha(fade);
        case kFadingOut:
            fade = truncToInt32(static_cast<float>(fade) - twoMs);
            if (fade < 0) {
                state = kHidden;
                fade = 0;
            }
            return fadeAlpha(fade);
        case kReplacing:
            fade = truncToInt32(static_cast<float>(fade) - twoMs);
            if (fade < 0) {
                state = kFadingIn;
                fade = 0;
                host.wide_copy(t.shown.data(), t.previous.data(), charLimit(t.shown.size(), t.previous.size()));
            }
            return fadeAlpha(fade);
        default: return kFullAlpha;
    }
}

// The shown message on its box at the text alpha; the text alpha and the
// wrap are put back for the elements after.
void printBox(HostGame& host, std::span<const char16_t> shown, float alpha) {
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
    host.set_text_colour(make_colour(kGrey, kGrey, kGrey, kOpaque));
    host.print_text(sx(kTextX), sy((kOffsetBase - host.text_box_offset()) * kOffsetFactor + kTopY), boundedText(shown));
    host.set_text_alpha(kLeftTextAlpha);
    host.set_text_wrap_x(screenW());
}

}  // namespace

void drawTextBox() {
    HostGame& host = platform::host();
    const BoxTexts texts{host.text_box_text(), host.text_box_previous_text(), host.text_box_shown_text()};
    std::int32_t& state = host.text_box_state();

    if (hostTextEmpty(texts.current) || texts.previous.empty() || texts.shown.empty()) {
        state = kHidden;
        return;
    }
    noticeNewText(host, texts, state);
    if (state == kHidden) return;

    const float ts = host.frame_step();
    const float alpha = stepFade(host, texts, state, msOfStep(ts + ts));
    std::int32_t& elapsed = host.text_box_elapsed();
    elapsed = truncToInt32(msOfStep(ts) + static_cast<float>(elapsed));
    printBox(host, texts.shown, alpha);
}

}  // namespace tarn
