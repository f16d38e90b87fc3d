// The zone and vehicle names in the lower right corner, faded in and out on the host's name states.
#include "plugin/hud/display_states.h"
#include "plugin/hud/elements.h"
#include "plugin/hud/frame_time.h"
#include "plugin/hud/host_text.h"
#include "plugin/hud/screen.h"
#include "plugin/settings/hud_layout.h"

namespace tarn {

namespace {

// Display states of both names, kept in host variables.
using display_state::kFadingIn;
using display_state::kFadingOut;
using display_state::kIdle;
using display_state::kReplacing;
using display_state::kShown;

constexpr std::int32_t kOpaqueFade = 1000;  // fade level of a fully shown name
constexpr std::int32_t kHoldMs = 10000;     // a name fades out once more than this is counted
constexpr std::int32_t kZoneReplaceMs = 5;  // a replacing zone name's counter restarts here
constexpr float kFadeToAlpha = 0.001f;      // fade level to a fraction of opaque
constexpr float kOpaqueAlpha = 255.0f;

constexpr std::int32_t kNameEdge = 2;  // outline pixels
constexpr std::int32_t kNameFont = 0;
constexpr FloatPair kZoneModeScale{1.36f, 1.8f};  // zone name scale in the narrow-both mode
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

// One twin's host variables.
struct NameVars {
    HostTextRef current;    // the host's name, may be null
    HostTextRef& previous;  // the name last seen
    HostTextRef* held;      // the name on screen when kept apart from the current one, else null
    std::int32_t& state;
    std::int32_t& fade;
    std::int32_t& shownMs;
    std::int32_t& otherState;  // the other twin's state
};

// Where the twins' state machines differ.
struct NameRules {
    bool clearedWhenNull;     // a null name resets the display at once (else nothing changes)
    std::int32_t replacedMs;  // the counter of a name replaced while on screen
    bool idlePassesFadeOut;   // an idle name steps to fading out, which ends at once at level 0
    bool opaqueWhileShown;    // a shown name sets its fade level opaque in every frame
    float unknownStateAlpha;  // the alpha of a state outside the machine
    bool subtitleHides;       // a subtitle on screen hides the name (its counter holds either way)
    bool fontBeforeEdge;      // the text setup sets the font before the outline, else after
};

constexpr NameRules kZoneRules{.clearedWhenNull = false,
                               .replacedMs = kZoneReplaceMs,
                               .idlePassesFadeOut = true,
                               .opaqueWhileShown = true,
                               .unknownStateAlpha = kOpaqueAlpha,
                               .subtitleHides = false,
                               .fontBeforeEdge = false};
constexpr NameRules kVehicleRules{.clearedWhenNull = true,
                                  .replacedMs = 0,
                                  .idlePassesFadeOut = false,
                                  .opaqueWhileShown = false,
                                  .unknownStateAlpha = 0.0f,
                                  .subtitleHides = true,
                                  .fontBeforeEdge = true};

// How one twin looks in this frame.
struct NameLook {
    FloatPair scale;  // virtual units
    Rgba colour;
    float right;   // virtual units from the right edge
    float bottom;  // virtual units from the bottom edge
    bool blocked;  // set up but not printed
};

// A new name: one starting from idle fades in and sends the other twin out;
// one arriving while a name is up replaces it.
void noticeNewName(NameVars& v, const NameRules& rules) {
    if (v.current == v.previous) return;
    if (v.state == kIdle) {
        v.state = kFadingIn;
        if (v.held != nullptr) *v.held = v.current;
        v.shownMs = 0;
        v.fade = 0;
        if (onScreenTwin(v.otherState)) v.otherState = kFadingOut;
    } else if (v.state >= kShown && v.state <= kReplacing) {
        v.shownMs = rules.replacedMs;
        v.state = kReplacing;
    }
    v.previous = v.current;
}

// One frame of the fade; returns the element alpha.
float stepFade(HostGame& host, NameVars& v, const NameRules& rules) {
    switch (v.state) {
        case kShown:
            if (rules.opaqueWhileShown) v.fade = kOpaqueFade;
            if (v.shownMs > kHoldMs) {
                v.fade = kOpaqueFade;
                v.state = kFadingOut;
            }
            return kOpaqueAlpha;
        case kFadingIn:
            if (fadeUp(host, v.fade)) v.state = kShown;
            return alphaOf(v.fade);
        case kFadingOut:
            if (fadeDown(host, v.fade)) v.state = kIdle;
            return alphaOf(v.fade);
        case kReplacing:
            if (fadeDown(host, v.fade)) {
                // The old name is out: the new one starts fading in.
                if (v.held != nullptr) {
                    *v.held = v.previous;
                    v.shownMs = 0;
                }
                v.state = kFadingIn;
            }
            return alphaOf(v.fade);
        default: return rules.unknownStateAlpha;
    }
}

void setUpNameText(HostGame& host, const NameLook& look, const NameRules& rules, std::uint8_t a) {
    host.set_text_option_a(false);
    host.set_text_proportional(true);
    host.set_text_background(false);
    host.set_text_scale(sx(look.scale.x), sy(look.scale.y));
    host.set_text_right_align(true);
    host.set_text_right_wrap(0.0f);
    host.set_text_option_b(false);
    if (rules.fontBeforeEdge) host.set_text_font(kNameFont);
    host.set_text_edge(kNameEdge);
    host.set_text_edge_colour(make_colour(0, 0, 0, a));
    if (!rules.fontBeforeEdge) host.set_text_font(kNameFont);
    host.set_text_colour(make_colour(look.colour.r, look.colour.g, look.colour.b, a));
}

// Both twins' frame: notice a new name, step the fade, count the time shown
// and draw the name at its corner.
void drawName(HostGame& host, NameVars v, const NameRules& rules, const NameLook& look) {
    if (v.current.chars == nullptr) {
        if (rules.clearedWhenNull) {
            v.previous = HostTextRef{nullptr, 0};
            v.state = kIdle;
            v.fade = 0;
            v.shownMs = 0;
        }
        return;
    }
    noticeNewName(v, rules);
    if (v.state == kIdle) {
        if (rules.idlePassesFadeOut) v.state = kFadingOut;
        return;
    }
    const float alpha = stepFade(host, v, rules);

    // A subtitle on screen holds the counter.
    if (subtitleShowing(host)) {
        if (rules.subtitleHides) return;
    } else {
        v.shownMs = truncToInt32(frameMs(host) + static_cast<float>(v.shownMs));
    }

    setUpNameText(host, look, rules, low8(alpha));
    // The zone name prints the current name, also while an old one is being faded out.
    const HostTextRef shown = v.held != nullptr ? *v.held : v.current;
    if (look.blocked || shown.chars == nullptr) return;
    host.print_text_variant(screenW() - sx(look.right), screenH() - sy(look.bottom), boundedText(shown));
}

}  // namespace

void drawZoneName() {
    HostGame& host = platform::host();
    const FloatPair scale = host.host_mode_value() == host_mode::kNarrowTexts ? kZoneModeScale : g_layout.BIGTEXT_SCALE;
    drawName(host,
             NameVars{host.zone_name_text(), host.zone_name_previous(), nullptr, host.zone_name_state(),
                      host.zone_name_fade(), host.zone_name_shown_ms(), host.vehicle_name_state()},
             kZoneRules,
             NameLook{scale, g_layout.colours.ZONE_COLOR, g_layout.ZONE_RIGHT, g_layout.ZONE_BOTTOM,
                      host.zone_name_block() != 0});
}

void drawVehicleName() {
    HostGame& host = platform::host();
    const std::int32_t mode = host.host_mode_value();
    FloatPair scale = g_layout.BIGTEXT_SCALE;
    if (mode == host_mode::kNarrowVehicleName || mode == host_mode::kNarrowTexts) scale.x = scale.x * kVehicleNarrowing;
    drawName(host,
             NameVars{host.vehicle_name_text(), host.vehicle_name_previous(), &host.vehicle_name_shown(),
                      host.vehicle_name_state(), host.vehicle_name_fade(), host.vehicle_name_shown_ms(),
                      host.zone_name_state()},
             kVehicleRules,
             NameLook{scale, g_layout.colours.VEHICLE_COLOR, g_layout.VEHICLE_RIGHT, g_layout.VEHICLE_BOTTOM, false});
}

}  // namespace tarn
