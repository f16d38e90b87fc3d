// The phone that slides up at the bottom right on P and away on O, with the game clock.
#include <array>
#include <cstdint>
#include <string_view>

#include "plugin/assets/sprite_slots.h"
#include "plugin/core/decimal_text.h"
#include "plugin/core/fade_window.h"
#include "plugin/hud/elements.h"
#include "plugin/hud/overlays/overlays.h"
#include "plugin/hud/screen.h"
#include "plugin/settings/hud_layout.h"
#include "platform/platform.h"

namespace tarn {

namespace {

// For the process: the phone is out until then, and its slide-down runs
// until then.
ShowUntil g_phoneOut{};
ShowUntil g_phoneClosing{};

constexpr std::int32_t kSlideMs = 512;           // slide up or down
constexpr std::int32_t kShowMs = 100512;         // slide up, then 100 000 ms out
constexpr std::int32_t kRestingFromMs = 100000;  // remaining time below which the phone rests
// The same times as the offsets use them: the opening offsets are worked out
// in single precision, the closing clock offset in double (the whole numbers
// involved are exact in both).
constexpr float kSlideMsF = static_cast<float>(kSlideMs);
constexpr float kShowMsF = static_cast<float>(kShowMs);
constexpr double kSlideMsD = kSlideMs;

// The body in 1080-line units: its left and right from the right edge, its
// bottom and top (at slide offset `slide`) from the bottom edge.
constexpr float kBodyLeft = 346.0f;
constexpr float kBodyRight = 90.0f;
constexpr float kBodyBottom = 624.0f;
constexpr float kBodyTop = 112.0f;
constexpr Rgba kBodyColour{255, 255, 255, 192};

// The clock in virtual units from the right and bottom edges.
constexpr float kClockRight = 69.0f;
constexpr float kClockRest = 144.0f;       // height above the bottom edge when resting
constexpr float kClockBelowRest = 368.0f;  // how far below its rest the clock starts
constexpr double kClockRestD = kClockRest;
constexpr float kShadowOffset = 2.0f;  // virtual units right and down
constexpr Rgba kShadowColour{0, 0, 0, 255};

constexpr std::int32_t kClockFont = 1;

// The clock text "hh:mm", at most two 8-bit numbers' worth.
constexpr std::size_t kClockChars = 16;

void drawBody(float slide) {
    const float w = screenW();
    const float h = screenH();
    platform::host().draw_sprite_rect(
        g_sprites.phone_sprite,
        Rect{w - sMin(kBodyLeft), h - sMin(slide - kBodyBottom), w - sMin(kBodyRight), h - sMin(slide - kBodyTop)},
        kBodyColour);
}

}  // namespace

void drawPhoneClock(float x, float y) {
    HostGame& host = platform::host();
    const float w = screenW();
    const float h = screenH();
    host.set_text_option_a(false);
    host.set_text_centre(false);
    host.set_text_background(false);
    host.set_text_scale(sx(g_layout.CLOCK_SCALE.x), sy(g_layout.CLOCK_SCALE.y));
    host.set_text_option_b(false);
    host.set_text_proportional(false);
    host.set_text_font(kClockFont);
    host.set_text_right_align(true);
    host.set_text_right_wrap(0.0f);
    host.set_text_rotation(layoutRadians(g_layout.CLOCK_SLANT));
    host.set_text_rotation_centre(w - sx(x), h - sy(y));

    DecimalText<kClockChars> narrow;
    narrow.number(host.clock_hours(), 2) << ':';
    narrow.number(host.clock_minutes(), 2);
    std::array<char16_t, kClockChars> text{};
    host.widen_text(narrow.view(), text);
    const std::u16string_view shown(text.data());

    host.set_text_colour(kShadowColour);
    host.print_text(w - sx(x) + sx(kShadowOffset), h - sy(y) + sy(kShadowOffset), shown);
    host.set_text_colour(g_layout.colours.CLOCK_COLOR);
    host.print_text(w - sx(x), h - sy(y), shown);
}

void drawPhone() {
    HostGame& host = platform::host();
    const std::int32_t now = asSigned(host.host_clock_ms());

    ShowUntil& out = g_phoneOut;
    ShowUntil& closing = g_phoneClosing;
    if (platform::isKeyDown(virtual_key::kP) && out.reached(now)) out.setTo(wrapAdd(now, kShowMs));
    if (platform::isKeyDown(virtual_key::kO)) {
        out.setTo(now);
        closing.setTo(wrapAdd(now, kSlideMs));
    }

    if (out.notPassed(now)) {
        const std::int32_t remaining = wrapSub(out.until, now);
        if (remaining >= kRestingFromMs) {
            const float slide = kShowMsF - static_cast<float>(remaining);  // ms of the slide up gone
            drawBody(slide);
            drawPhoneClock(kClockRight, slide - kClockBelowRest);
            drawPhoneTimers(slide - kSlideMsF);
        } else {
            drawBody(kSlideMsF);
            drawPhoneClock(kClockRight, kClockRest);
            drawPhoneTimers(0.0f);
        }
    }

    if (closing.notPassed(now)) {
        const std::int32_t closingLeft = wrapSub(closing.until, now);  // ms of the slide down still to go
        drawPhoneTimers(static_cast<float>(closingLeft) - kSlideMsF);
        drawBody(static_cast<float>(closingLeft));
        drawPhoneClock(kClockRight, toFloat(kClockRestD - (kSlideMsD - static_cast<double>(closingLeft))));
    }
}

}  // namespace tarn
