// The money readout: the player's money as a dollar amount near the top right corner.
#include "plugin/hud/elements.h"
#include "plugin/hud/host_text.h"
#include "plugin/hud/screen.h"
#include "plugin/settings/hud_layout.h"

namespace tarn {

namespace {

constexpr std::int32_t kMoneyEdge = 1;  // outline pixels
constexpr std::int32_t kMoneyFont = 2;
constexpr Rgba kOpaqueBlack = make_colour(0, 0, 0, 255);

}  // namespace

void drawMoney(std::uint8_t alpha) {
    HostGame& host = platform::host();
    const std::span<PlayerRecord> players = host.player_records();
    const std::size_t index = host.current_player_index();
    if (index >= players.size()) return;
    const std::int32_t money = players[index].player_money;

    const WideText text = widened(NumberText() << '$' << money);

    host.set_text_edge(kMoneyEdge);
    host.set_text_edge_colour(kOpaqueBlack);
    host.set_text_background(false);
    host.set_text_scale(sx(g_layout.HUD_SCALE.x), sy(g_layout.HUD_SCALE.y));
    host.set_text_centre_width(aspectCentreWidth());
    host.set_text_right_align(true);
    host.set_text_right_wrap(0.0f);
    host.set_text_font(kMoneyFont);
    host.set_text_proportional(false);
    // The money's green and blue channels are taken crossed: stored presets rely on it.
    const Rgba c = g_layout.colours.MONEY_COLOR;
    host.set_text_colour(make_colour(c.r, c.b, c.g, alpha));
    host.print_text(screenW() - sx(g_layout.MONEY_POS_RIGHT), sy(g_layout.MONEY_POS_TOP), text.view());
}

}  // namespace tarn
