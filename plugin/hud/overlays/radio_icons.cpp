// The strip of five radio station icons at the top centre while the player drives.
#include <cmath>
#include <cstdint>

#include "plugin/assets/sprite_slots.h"
#include "plugin/core/pad_state.h"
#include "plugin/core/fade_window.h"
#include "plugin/hud/elements.h"
#include "plugin/hud/overlays/overlays.h"
#include "plugin/hud/screen.h"
#include "plugin/settings/hud_layout.h"
#include "platform/platform.h"

namespace tarn {

namespace {

// For the process: the radio strip shows until then.
ShowUntil g_radioShown{};

constexpr std::int32_t kRadioRequest = 10;     // the value handed to audio_radio_request
constexpr std::uint16_t kStripPatchedOff = 1;  // radio_display_patch_word: the strip is off
constexpr std::uint8_t kLastStation = 10;      // stations 0..10; above: no station
constexpr std::int32_t kStationCount = 11;
constexpr std::int32_t kShowMs = 4000;  // the strip stays after a radio key

constexpr double kRowDivisor = 12.0;          // the icon row is at H / 12
constexpr double kHalfSizeDivisor = 1.5;      // half size (H / 12) / 1.5
constexpr double kTurn = 1.5714285714285714;  // eleven sevenths: just over a right angle
constexpr double kHalf = 0.5;

// Alphas of the icons at positions -2 .. +2; the current station in the middle.
constexpr std::uint8_t kAlphas[] = {32, 64, 192, 64, 32};
constexpr std::int32_t kSide = 2;     // icons on each side of the middle one
constexpr std::uint8_t kWhite = 255;  // icons are white, faded by their alpha

Point point(double x, double y) { return Point{toFloat(x), toFloat(y)}; }

// Whether the strip shows this frame, with the vehicle's station: in a
// vehicle the player is in, tuned to a station, for kShowMs after a radio
// key (X asks the host to change the station instead).
bool stripShown(HostGame& host, std::uint8_t& station) {
    bool ok = false;
    if (VehicleRecord* vehicle = host.player_vehicle()) {
        station = vehicle->radio_station;
        ok = host.vehicle_test_character(vehicle, host.player_character());
    }
    if (host.radio_display_patch_word() == kStripPatchedOff) return false;
    if (!ok || station > kLastStation) return false;

    const std::int32_t now = asSigned(host.host_clock_ms());
    if (platform::isKeyDown(virtual_key::kX)) {
        host.audio_radio_request(kRadioRequest);
    } else if (platform::isKeyDown(virtual_key::kR) || padHudByteSet(host)) {
        g_radioShown.setTo(wrapAdd(now, kShowMs));
    }
    return g_radioShown.notPassed(now);
}

// The five icons around `station`, the current one in the middle.
void drawStrip(HostGame& host, std::uint8_t station) {
    host.set_render_state(render_state::kShading, render_value::kShadingFlat);
    host.set_render_state(render_state::kFilter, render_value::kFilterLinear);
    host.set_render_state(render_state::kVertexAlpha, render_value::kOn);

    const double w = static_cast<double>(screenW());
    const double h = static_cast<double>(screenH());
    const double space = static_cast<double>(g_layout.RADIO_ICON_SPACE);
    const double cy = h / kRowDivisor;
    // Each icon is a square of half size h / 12 / 1.5 turned by kTurn: its
    // corners lie (cosPart +- sinPart, ...) from its centre.
    const double halfSize = h / kRowDivisor / kHalfSizeDivisor;
    const double cosPart = halfSize * std::cos(kTurn);
    const double sinPart = halfSize * std::sin(kTurn);
    const double cx = w * kHalf;
    // Offsets of the icon centres from cx; a spacing of 0 gives infinite ones.
    const double near = ieeeQuotient(h, 2.0 * space);
    const double far = ieeeQuotient(h, space);
    const double offsets[] = {-far, -near, 0.0, near, far};

    for (std::int32_t k = -kSide; k <= kSide; ++k) {
        const std::size_t position = static_cast<std::size_t>(k + kSide);
        const std::int32_t shown = ((station + k) % kStationCount + kStationCount) % kStationCount;
        const double x = cx + offsets[position];
        host.draw_sprite_quad(
            g_sprites.radio_icon_sprites[shown], point(x + cosPart - sinPart, cy + cosPart + sinPart),
            point(x + cosPart + sinPart, cy + sinPart - cosPart), point(x - cosPart - sinPart, cy + cosPart - sinPart),
            point(x - cosPart + sinPart, cy - cosPart - sinPart), Rgba{kWhite, kWhite, kWhite, kAlphas[position]});
    }
}

}  // namespace

void drawRadioIcons() {
    HostGame& host = platform::host();
    std::uint8_t station = 0;
    if (stripShown(host, station)) drawStrip(host, station);
}

}  // namespace tarn
