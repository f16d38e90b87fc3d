// The host's mission timer and counters on the phone's screen, slanted, with bars for bar counters.
#include <array>
#include <cstdint>
#include <limits>
#include <span>
#include <string_view>

#include "boundary/host_game.h"
#include "plugin/hud/overlays/overlays.h"
#include "plugin/hud/screen.h"
#include "plugin/settings/hud_layout.h"
#include "platform/platform.h"

namespace tarn {

namespace {

constexpr std::uint8_t kBlinkFrameBit = 0x04;  // frame_counter bit: drawn while set, when blinking
constexpr std::int16_t kBlinkLength = 50;      // a new entry blinks until its counter passes this

constexpr float kCounterRowBelow = 15.0f;  // virtual units the counter row lies below the timer row
constexpr float kTimerLabelGap = 30.0f;    // virtual units from the time's end to the label's
constexpr float kCounterLabelGap = 35.0f;
constexpr float kWrapWidth = 640.0f;  // virtual units
constexpr std::int32_t kFont = 1;
constexpr std::int32_t kEdge = 2;
constexpr Rgba kEdgeColour{0, 0, 0, 255};

// The bar: a back 100 virtual units long at half scale, filled by the value in per cent.
constexpr float kBarLength = 100.0f;
constexpr float kBarFullAt = 50.0f;  // sx(R + 50) - 0.5 sx(filled) meets the back's left at 100
constexpr float kBarScale = 0.5f;
constexpr float kBarShift = 4.0f;  // virtual units right of the text's end
constexpr float kBarBelow = 8.0f;  // virtual units below the counter row
constexpr float kBarHeight = 11.0f;
constexpr Rgba kBarBackColour{150, 150, 150, 100};
constexpr Rgba kBarFillColour{255, 255, 255, 255};

constexpr std::u16string_view kTimerLabel = u"Timer:";

// A host text field up to its first 0, never past its buffer.
template <std::size_t N>
std::string_view fieldText(const char (&field)[N]) {
    std::size_t n = 0;
    while (n < N && field[n] != '\0') ++n;
    return std::string_view(field, n);
}

// The leading decimal integer of a text: white space, one sign, digits up to
// the first non-digit; 0 without a digit; saturated to 32 bits.
std::int32_t leadingInteger(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    std::int64_t value = 0;
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > kLimit) value = kLimit;
    }
    if (negative) return static_cast<std::int32_t>(-value);
    return value >= kLimit ? std::numeric_limits<std::int32_t>::max() : static_cast<std::int32_t>(value);
}

// A new entry blinks: its flag set for the first time starts the shared
// counter at 1, which then runs to 50 and stops at 0.
void advanceBlink(std::uint8_t& shown, std::int16_t& flash) {
    if (shown == 0) flash = 1;
    shown = 1;
    if (flash != 0) {
        flash = static_cast<std::int16_t>(flash + 1);
        if (flash > kBlinkLength) flash = 0;
    }
}

float slant() { return layoutRadians(g_layout.MISSIONTIMERS_SLANT); }

void setScale(HostGame& host) {
    host.set_text_scale(sx(g_layout.MISSIONTIMERS_SCALE.x), sy(g_layout.MISSIONTIMERS_SCALE.y));
}

void drawTimer(HostGame& host, const OnscreenTimer& timer, float x, float row) {
    std::array<char16_t, kOnscreenTextBytes + 1> text{};
    host.widen_text(fieldText(timer.time_text), text);
    host.set_text_proportional(true);
    host.set_text_background(false);
    setScale(host);
    host.set_text_right_align(true);
    host.set_text_right_wrap(0.0f);
    host.set_text_font(kFont);
    host.set_text_proportional(false);
    host.set_text_option_b(true);
    host.set_text_edge(kEdge);
    host.set_text_edge_colour(kEdgeColour);
    host.set_text_rotation(slant());
    host.set_text_rotation_centre(x, row);
    setScale(host);
    host.set_text_colour(g_layout.colours.TIMER_COLOR);
    host.print_text(x, row, std::u16string_view(text.data()));

    if (timer.label[0] == '\0') return;
    host.set_text_proportional(true);
    setScale(host);
    host.set_text_colour(g_layout.colours.TIMER_COLOR);
    host.print_text(x - sx(kTimerLabelGap), row, kTimerLabel);
}

void drawNumber(HostGame& host, const OnscreenCounter& counter, float x, float row) {
    std::array<char16_t, kOnscreenTextBytes + 1> text{};
    host.widen_text(fieldText(counter.value_text), text);
    host.set_text_proportional(true);
    host.set_text_background(false);
    setScale(host);
    host.set_text_centre(false);
    host.set_text_right_align(true);
    host.set_text_right_wrap(0.0f);
    host.set_text_font(kFont);
    host.set_text_rotation(slant());
    host.set_text_rotation_centre(x, row);
    host.set_text_wrap_x(sx(kWrapWidth));
    host.set_text_proportional(false);
    host.set_text_option_b(true);
    host.set_text_edge(kEdge);
    host.set_text_edge_colour(kEdgeColour);
    host.set_text_colour(g_layout.colours.COUNTER_COLOR);
    host.print_text(x, row, std::u16string_view(text.data()));
}

void drawBar(HostGame& host, const OnscreenCounter& counter, float row) {
    const float w = screenW();
    const float right = g_layout.MISSIONTIMERS_POS_RIGHT;
    const float filled = static_cast<float>(leadingInteger(fieldText(counter.value_text)));
    const float left = w - sx(right) - kBarScale * sx(kBarLength) + sx(kBarShift);
    const float top = row + sy(kBarBelow);
    const float bottom = row + sy(kBarBelow) + sy(kBarHeight);
    host.draw_filled_rect(Rect{left, bottom, w - sx(right) + sx(kBarShift), top}, kBarBackColour);
    host.draw_filled_rect(Rect{left, bottom, w - sx(right + kBarFullAt) + kBarScale * sx(filled) + sx(kBarShift), top},
                          kBarFillColour);
}

// Each label byte is one character of the 8-bit range.
void drawCounterLabel(HostGame& host, const OnscreenCounter& counter, float x, float row) {
    if (counter.label[0] == '\0') return;
    std::array<char16_t, kOnscreenLabelBytes + 1> label{};
    const std::string_view bytes = fieldText(counter.label);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        label[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[i]));
    }
    host.set_text_proportional(true);
    setScale(host);
    host.set_text_colour(g_layout.colours.COUNTER_COLOR);
    host.print_text(x - sx(kCounterLabelGap), row, std::u16string_view(label.data(), bytes.size()));
}

}  // namespace

void drawPhoneTimers(float slide) {
    HostGame& host = platform::host();
    const OnscreenTimer& timer = host.onscreen_timer();
    const std::span<const OnscreenCounter> counters = host.onscreen_counters();
    const std::span<std::uint8_t> shownFlags = host.counter_shown_flags();
    const std::size_t count = counters.size() < shownFlags.size() ? counters.size() : shownFlags.size();

    if (timer.active == 0) host.timer_shown_flag() = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (counters[i].active == 0) shownFlags[i] = 0;
    }
    if (host.onscreen_display_flag() == 0) return;

    const float h = screenH();
    const float x = screenW() - sx(g_layout.MISSIONTIMERS_POS_RIGHT);
    const float bottom = g_layout.MISSIONTIMERS_POS_BOTTOM;
    const bool blinkOn = (host.frame_counter() & kBlinkFrameBit) != 0;

    if (timer.active != 0) {
        std::int16_t& flash = host.timer_flash_counter();
        advanceBlink(host.timer_shown_flag(), flash);
        if (blinkOn || flash == 0) drawTimer(host, timer, x, h - sy(bottom + slide));
    }

    for (std::size_t i = 0; i < count; ++i) {
        const OnscreenCounter& counter = counters[i];
        if (counter.active == 0) continue;
        std::int16_t& flash = host.counter_flash_counter();
        advanceBlink(shownFlags[i], flash);
        if (!blinkOn && flash != 0) continue;
        const float row = h - sy(bottom + slide + kCounterRowBelow);
        if (counter.display_kind == 0) {
            drawNumber(host, counter, x, row);
        } else {
            drawBar(host, counter, row);
        }
        drawCounterLabel(host, counter, x, row);
    }
}

}  // namespace tarn
