// The wanted stars: six dark stars in the top right corner, one coloured per wanted level.
#include "plugin/assets/sprite_slots.h"
#include "plugin/hud/elements.h"
#include "plugin/hud/screen.h"
#include "plugin/settings/hud_layout.h"

namespace tarn {

namespace {

constexpr std::uint32_t kStarCount = 6;
constexpr std::int32_t kBlinkMs = 2000;     // the row blinks this long after the time stamp
constexpr std::uint8_t kBlinkFrameBit = 4;  // frame counter bit that shows the row while it blinks
constexpr Rgba kBackdropColour = make_colour(0, 0, 0, 200);

// Whether the row shows in this frame: steady once more than the blink time
// has passed since the stamp, else every other four frames. The time since
// is the wrapping difference, so a stamp ahead of the clock blinks too.
bool rowVisible(HostGame& host, const WantedRecord& wanted) {
    if (wrapSub(asSigned(host.host_clock_ms()), asSigned(wanted.time_stamp)) > kBlinkMs) return true;
    return (host.frame_counter() & kBlinkFrameBit) != 0;
}

struct StarLayout {
    float top, right, width, height, space;  // 1080-line units
};

// Star i counts from the right; every coordinate is a whole pixel.
void drawStar(HostGame& host, const StarLayout& l, std::uint32_t i, Rgba colour) {
    const float w = screenW();
    const float step = static_cast<float>(i) * l.space;
    const float rightX = w - sMin(step + l.right);
    const float leftX = w - sMin(step + (l.width + l.right));
    const float topY = sMin(l.top);
    const float bottomY = sMin(l.height + l.top);
    host.draw_sprite_quad(g_sprites.star_sprite, Point{leftX, bottomY}, Point{rightX, bottomY}, Point{leftX, topY},
                          Point{rightX, topY}, colour);
}

}  // namespace

void drawWantedStars() {
    HostGame& host = platform::host();
    const CharacterRecord* character = host.player_character();
    if (character == nullptr || character->wanted == nullptr) return;

    const StarLayout layout{g_layout.WANTED_POS_TOP, g_layout.WANTED_POS_RIGHT, g_layout.WANTED_STAR_SCALE.x,
                            g_layout.WANTED_STAR_SCALE.y, g_layout.WANTED_STAR_SPACE};

    // The wanted record is read afresh for every star.
    const WantedRecord& wanted = *character->wanted;
    if (wanted.wanted_level > 0 && rowVisible(host, wanted)) {
        for (std::uint32_t i = 0; i < kStarCount; ++i) drawStar(host, layout, i, kBackdropColour);
    }
    for (std::uint32_t i = 0; i < kStarCount; ++i) {
        if (wanted.wanted_level > i && rowVisible(host, wanted)) {
            drawStar(host, layout, i, g_layout.colours.WANTED_COLOR);
        }
    }
}

}  // namespace tarn
