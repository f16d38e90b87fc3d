// The subtitle line: the host's subtitle text centred near the bottom edge, light grey with a black edge.
#include "plugin/hud/elements.h"
#include "plugin/hud/host_text.h"
#include "plugin/hud/screen.h"
#include "plugin/settings/hud_layout.h"

namespace tarn {

namespace {

constexpr std::uint8_t kSubtitleOverride = 1;  // shows the subtitle while the HUD is blocked

// Virtual units.
constexpr float kMarginOuter = 40.0f;  // left margin, first part
constexpr float kMarginInner = 8.0f;   // left margin, second part; also taken off the right
constexpr float kRightInset = 50.0f;   // taken off the right edge
constexpr float kWrapX = 200.0f;
constexpr float kCentreShift = 1.0f;  // the centre moves this much left and up
constexpr float kDrop = 4.0f;         // the line sits this much below SUBTITLE_BOTTOM

constexpr Rgba kBackgroundColour = make_colour(0, 0, 0, 128);
constexpr Rgba kEdgeColour = make_colour(0, 0, 0, 255);
constexpr Rgba kTextColour = make_colour(235, 235, 235, 255);
constexpr std::int32_t kSubtitleFont = 1;
constexpr std::int32_t kSubtitleEdge = 1;  // outline pixels while printing
constexpr std::int32_t kNoEdge = 0;
constexpr float kHalf = 0.5f;  // the centre of the centre width

}  // namespace

void drawSubtitle() {
    HostGame& host = platform::host();
    const std::span<const char16_t> subtitle = host.subtitle_text();
    if (hostTextEmpty(subtitle)) return;
    if (!hostTextEmpty(host.big_message_text(message_slot::kHostHeld))) return;
    if (host.subtitle_override() != kSubtitleOverride && host.hud_blocked() != 0) return;

    const float margin = sx(kMarginOuter) + sx(kMarginInner);
    const float centreWidth = ((screenW() - sx(kRightInset)) - sx(kMarginInner)) - margin;

    host.set_text_option_a(false);
    host.set_text_background(false);
    // With the background off no box is drawn; the colour stays set for later elements.
    host.set_text_background_colour(kBackgroundColour);
    host.set_text_scale(sx(g_layout.SUBTEXT_SCALE.x), sy(g_layout.SUBTEXT_SCALE.y));
    host.set_text_centre(true);
    host.set_text_proportional(true);
    host.set_text_wrap_x(sx(kWrapX));
    host.set_text_font(kSubtitleFont);
    host.set_text_centre_width(centreWidth);
    host.set_text_edge(kSubtitleEdge);
    host.set_text_edge_colour(kEdgeColour);
    host.set_text_colour(kTextColour);
    const float x = ((centreWidth * kHalf) + margin) - sx(kCentreShift);
    const float y = ((screenH() - sy(g_layout.SUBTITLE_BOTTOM)) + sy(kDrop)) - sy(kCentreShift);
    host.print_text(x, y, boundedText(subtitle));
    host.set_text_edge(kNoEdge);
}

}  // namespace tarn
