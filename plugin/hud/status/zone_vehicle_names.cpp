// The zone and vehicle names in the lower right corner, faded in and out on the host's name states.
#include "plugin/hud/elements.h"
#include "plugin/hud/frame_time.h"
#include "plugin/hud/host_text.h"
#include "plugin/hud/screen.h"
#include "plugin/settings/hud_layout.h"

namespace tarn {

namespace {

// Display states of both names, kept in host variables.
constexpr std::int32_t kIdle = 0;
constexpr std::int32_t kShown = 1;
constexpr std::int32_t kFadingIn = 2;
constexpr std::int32_t kFadingOut = 3;
constexpr std::int32_t kReplacing = 4;

constexpr std::int32_t kOpaqueFade = 1000;    // fade level of a fully shown name
constexpr std::int32_t kHoldMs = 10000;       // a name fades out once more than this is counted
constexpr std::int32_t kZoneReplaceMs = 5;    // a replacing zone name's counter restarts here
constexpr float kFadeToAlpha = 0.001f;        // fade level to a fraction of opaque
constexpr float kOpaqueAlpha = 255.0f;


constexpr std::int32_t kNameEdge = 2;  // outline pixels
constexpr std::int32_t kNameFont = 0;
constexpr std::int32_t kBothNamesNarrowMode = 4;   // host mode: zone name at a fixed scale, vehicle name narrowed
constexpr std::int32_t kVehicleNarrowMode = 3;     // host mode: vehicle name narrowed
constexpr FloatPair kZoneModeScale{1.36f, 1.8f};   // zone name scale in the narrow-both mode
constexpr float kVehicleNarrowing = 0.85f;


float alphaOf(std::int32_t fade) { return static_cast<float>(fade) * kFadeToAlpha * kOpaqueAlpha; }

// Fading in: the level rises by the frame's whole milliseconds; true once it
// has passed opaque, where it stops.
bool fadeUp(HostGame& host, std::int32_t& fade) {
    fade = truncToInt32(frameMs(host) + static_cast<float>(fade));
    if (fade <= kOpaqueFade) return false;
    fade = kOpaqueFade;
    return true;
}

// Fading out: the level falls by the frame's whole milliseconds; true once it
// has passed 0, where it stops.
bool fadeDown(HostGame& host, std::int32_t& fade) {
    fade = truncToInt32(static_cast<float>(fade) - frameMs(host));
    if (fade >= 0) return false;
    fade = 0;
    return true;
}

bool onScreenTwin(std::int32_t state) { return state == kShown || state == kFadingIn; }

bool subtitleShowing(HostGame& host) { return !hostTextEmpty(host.subtitle_text()); }

}  // namespace

void drawZoneName() {
    HostGame& host = platform::host();
    const HostTextRef name = host.zone_name_text();
    if (name.chars == nullptr) return;

    std::int32_t& state = host.zone_name_state();
    std::int32_t& fade = host.zone_name_fade();
    std::int32_t& shownMs = host.zone_name_shown_ms();

    HostTextRef& previous = host.zone_name_previous();
    if (name != previous) {
        if (state == kIdle) {
            state = kFadingIn;
            shownMs = 0;
            fade = 0;
            std::int32_t& vehicleState = host.vehicle_name_state();
            if (onScreenTwin(vehicleState)) vehicleState = kFadingOut;
        } else if (state >= kShown && state <= kReplacing) {
            shownMs = kZoneReplaceMs;
            state = kReplacing;
        }
        previous = name;
    }

    // An idle name passes through fading out, which ends at once at level 0.
    if (state == kIdle) {
        state = kFadingOut;
        return;
    }

    float alpha = kOpaqueAlpha;
    switch (state) {
    case kShown:
        fade = kOpaqueFade;
        if (shownMs > kHoldMs) {
            fade = kOpaqueFade;
            state = kFadingOut;
        }
        break;
    case kFadingIn:
        if (fadeUp(host, fade)) state = kShown;
        alpha = alphaOf(fade);
        break;
    case kFadingOut:
        if (fadeDown(host, fade)) state = kIdle;
        alpha = alphaOf(fade);
        break;
    case kReplacing:
        if (fadeDown(host, fade)) state = kFadingIn;
        alpha = alphaOf(fade);
        break;
    default:
        break;
    }

    // A subtitle on screen holds the counter; the name is drawn all the same.
    if (!subtitleShowing(host)) shownMs = truncToInt32(frameMs(host) + static_cast<float>(shownMs));

    const std::uint8_t a = low8(alpha);
    host.set_text_option_a(false);
    host.set_text_proportional(true);
    host.set_text_background(false);
    if (host.host_mode_value() == kBothNamesNarrowMode) {
        host.set_text_scale(sx(kZoneModeScale.x), sy(kZoneModeScale.y));
    } else {
        host.set_text_scale(sx(g_layout.BIGTEXT_SCALE.x), sy(g_layout.BIGTEXT_SCALE.y));
    }
    host.set_text_right_align(true);
    host.set_text_right_wrap(0.0f);
    host.set_text_option_b(false);
    host.set_text_edge(kNameEdge);
    host.set_text_edge_colour(make_colour(0, 0, 0, a));
    host.set_text_font(kNameFont);
    const Rgba c = g_layout.colours.ZONE_COLOR;
    host.set_text_colour(make_colour(c.r, c.g, c.b, a));

    if (host.zone_name_block() != 0) return;
    // The current name, also while an old one is being faded out.
    host.print_text_variant(screenW() - sx(g_layout.ZONE_RIGHT), screenH() - sy(g_layout.ZONE_BOTTOM),
                            boundedText(name));
}

void drawVehicleName() {
    HostGame& host = platform::host();
    const HostTextRef name = host.vehicle_name_text();

    std::int32_t& state = host.vehicle_name_state();
    std::int32_t& fade = host.vehicle_name_fade();
    std::int32_t& shownMs = host.vehicle_name_shown_ms();
    HostTextRef& previous = host.vehicle_name_previous();

    // Out of the vehicle: the display is cleared at once.
    if (name.chars == nullptr) {
        previous = HostTextRef{nullptr, 0};
        state = kIdle;
        fade = 0;
        shownMs = 0;
        return;
    }

    float alpha = 0.0f;
    HostTextRef& shown = host.vehicle_name_shown();
    if (name != previous) {
        if (state == kIdle) {
            state = kFadingIn;
            shown = name;
            shownMs = 0;
            fade = 0;
            std::int32_t& zoneState = host.zone_name_state();
            if (onScreenTwin(zoneState)) zoneState = kFadingOut;
        } else if (state >= kShown && state <= kReplacing) {
            shownMs = 0;
            state = kReplacing;
        }
        previous = name;
    }

    if (state == kIdle) return;

    switch (state) {
    case kShown:
        if (shownMs > kHoldMs) {
            fade = kOpaqueFade;
            state = kFadingOut;
        }
        alpha = kOpaqueAlpha;
        break;
    case kFadingIn:
        if (fadeUp(host, fade)) state = kShown;
        alpha = alphaOf(fade);
        break;
    case kFadingOut:
        if (fadeDown(host, fade)) state = kIdle;
        alpha = alphaOf(fade);
        break;
    case kReplacing:
        if (fadeDown(host, fade)) {
            // The old name is out: the new one starts fading in.
            shown = previous;
            shownMs = 0;
            state = kFadingIn;
        }
        alpha = alphaOf(fade);
        break;
    default:
        break;
    }

    // A subtitle on screen hides the name and holds its counter.
    if (subtitleShowing(host)) return;
    shownMs = truncToInt32(frameMs(host) + static_cast<float>(shownMs));

    const std::uint8_t a = low8(alpha);
    host.set_text_option_a(false);
    host.set_text_proportional(true);
    host.set_text_background(false);
    const std::int32_t mode = host.host_mode_value();
    if (mode == kVehicleNarrowMode || mode == kBothNamesNarrowMode) {
        host.set_text_scale(sx(g_layout.BIGTEXT_SCALE.x * kVehicleNarrowing), sy(g_layout.BIGTEXT_SCALE.y));
    } else {
        host.set_text_scale(sx(g_layout.BIGTEXT_SCALE.x), sy(g_layout.BIGTEXT_SCALE.y));
    }
    host.set_text_right_align(true);
    host.set_text_right_wrap(0.0f);
    host.set_text_option_b(false);
    host.set_text_font(kNameFont);
    host.set_text_edge(kNameEdge);
    host.set_text_edge_colour(make_colour(0, 0, 0, a));
    const Rgba c = g_layout.colours.VEHICLE_COLOR;
    host.set_text_colour(make_colour(c.r, c.g, c.b, a));

    if (shown.chars == nullptr) return;
    host.print_text_variant(screenW() - sx(g_layout.VEHICLE_RIGHT), screenH() - sy(g_layout.VEHICLE_BOTTOM),
                            boundedText(shown));
}

}  // namespace tarn
