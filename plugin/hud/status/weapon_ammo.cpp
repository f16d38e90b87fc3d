// The weapon icon and its ammunition count (reserve, then clip) near the top right corner.
#include <array>

#include "plugin/assets/sprite_slots.h"
#include "plugin/hud/elements.h"
#include "plugin/hud/host_text.h"
#include "plugin/hud/one_of.h"
#include "plugin/hud/screen.h"
#include "plugin/settings/hud_layout.h"

namespace tarn {

namespace {

constexpr std::int32_t kAmmoEdge = 1;  // outline pixels
constexpr std::int32_t kAmmoFont = 2;

constexpr std::int32_t kMinClipSize = 2;        // smaller clips show the total alone
constexpr std::int32_t kMaxClipSize = 999;      // larger clips show the total alone
constexpr std::uint32_t kHiddenReserve = 9999;  // a reserve this large hides the count

constexpr std::int32_t kTenthsWeapon = 31;  // both counts shown divided by 10
constexpr std::uint32_t kTenthsDivisor = 10;
constexpr std::int32_t kNoCountWeapon = 34;  // never shows a count
constexpr std::uint8_t kFirstCountSlot = 2;  // slots 0 and 1 never show a count

constexpr float kIconDrop = 15.0f;  // virtual units: icons sit this much lower but for the raised types
constexpr std::array<std::int32_t, 2> kRaisedIconWeapons{0, 6};
// Weapons whose count is printed in one colour, without the clip overlay.
constexpr std::array<std::int32_t, 8> kOneColourWeapons{12, 13, 15, 19, 21, 28, 30, 36};

// The count texts: the reserve and the clip for a weapon with clips, the total
// for one without. Both are widened here, before any text setup.
struct AmmoTexts {
    WideText main;  // printed in the ammunition colour
    WideText clip;  // printed over the main text's end in the clip colour
    bool hasClip;
};

AmmoTexts ammoTexts(std::int32_t type, std::uint32_t reserve, std::int32_t inClip, std::int32_t total,
                    std::int32_t clipSize) {
    AmmoTexts texts{};
    texts.hasClip = clipSize >= kMinClipSize && clipSize <= kMaxClipSize;
    if (!texts.hasClip) {
        texts.main = widened(NumberText() << total);
        return texts;
    }
    std::uint32_t reserveShown = reserve;
    std::uint32_t clipShown = static_cast<std::uint32_t>(inClip);
    if (type == kTenthsWeapon) {
        reserveShown = reserveShown / kTenthsDivisor;
        clipShown = clipShown / kTenthsDivisor;
    }
    // The 32 bits shown as a signed number, as %d shows them.
    const auto reserveSigned = static_cast<std::int32_t>(reserveShown);
    const auto clipSigned = static_cast<std::int32_t>(clipShown);
    texts.main = widened(NumberText() << reserveSigned << ' ' << clipSigned);
    texts.clip = widened(NumberText() << clipSigned);
    return texts;
}

void setUpAmmoText(HostGame& host, std::uint8_t alpha) {
    host.set_text_edge(kAmmoEdge);
    host.set_text_edge_colour(make_colour(0, 0, 0, alpha));
    host.set_text_background(false);
    host.set_text_centre_width(aspectCentreWidth());
    host.set_text_font(kAmmoFont);
    const Rgba ammo = g_layout.colours.AMMO_COLOR;
    host.set_text_colour(make_colour(ammo.r, ammo.g, ammo.b, alpha));
    host.set_text_scale(sx(g_layout.AMMO_SCALE.x), sy(g_layout.AMMO_SCALE.y));
    host.set_text_proportional(true);
    // The right wrap stays as the element drawn before left it.
    host.set_text_right_align(true);
}

// The weapon's icon, lifted by the gap; a type past the weapon sprite slots has none.
void drawIcon(HostGame& host, std::int32_t type, float gap, std::uint8_t alpha) {
    const float top =
        isOneOf(type, kRaisedIconWeapons) ? g_layout.WEAPON_ICON_POS_TOP : g_layout.WEAPON_ICON_POS_TOP + kIconDrop;
    const float size = g_layout.WEAPON_ICON_SCALE;
    const float right = g_layout.WEAPON_ICON_POS_RIGHT;
    const float leftX = screenW() - sx(size + right);
    const float rightX = screenW() - sx(right);
    const float topY = sy(top - gap);
    const float bottomY = sy((size + top) - gap);
    if (type < 0 || static_cast<std::size_t>(type) >= assets::kWeaponSpriteCount) return;
    host.draw_sprite_quad(g_sprites.weapon_sprites[type], Point{leftX, bottomY}, Point{rightX, bottomY},
                          Point{leftX, topY}, Point{rightX, topY}, make_colour(255, 255, 255, alpha));
}

// Whether the count is shown at all for this slot and weapon.
bool countShown(HostGame& host, std::uint32_t reserve, std::uint8_t slotIndex, std::int32_t type) {
    if (reserve >= kHiddenReserve) return false;
    if (host.ammo_display_suppressed()) return false;
    return slotIndex >= kFirstCountSlot && type != kNoCountWeapon;
}

// The main count, then the clip count over it in its own colour.
void printCounts(HostGame& host, const AmmoTexts& texts, std::int32_t type, float gap, std::uint8_t alpha) {
    const float x = screenW() - sx(g_layout.WEAPON_AMMO_POS_RIGHT);
    const float y = sy(g_layout.WEAPON_AMMO_POS_TOP - gap);
    host.print_text(x, y, texts.main.view());
    if (isOneOf(type, kOneColourWeapons) || !texts.hasClip) return;
    const Rgba clip = g_layout.colours.AMMO_CLIP_COLOR;
    host.set_text_colour(make_colour(clip.r, clip.g, clip.b, alpha));
    host.print_text(x, y, texts.clip.view());
}

}  // namespace

void drawWeaponAndAmmo(float gap, std::uint8_t alpha) {
    HostGame& host = platform::host();
    const CharacterRecord* character = host.player_character();
    if (character == nullptr) return;
    const std::uint8_t slotIndex = character->current_weapon_slot;
    // A slot index past the slot array names no weapon: nothing to show.
    if (slotIndex >= kWeaponSlotCount) return;
    const WeaponSlot& slot = character->weapon_slots[slotIndex];
    const std::int32_t type = slot.weapon_type;
    // A type the host has no information for is taken as one without clips.
    const WeaponInfo* info = host.weapon_info(type);
    const std::int32_t clipSize = info != nullptr ? info->clip_size : 0;
    // Unsigned: a total below the clip count gives a very large reserve.
    const std::uint32_t reserve =
        static_cast<std::uint32_t>(slot.ammo_total) - static_cast<std::uint32_t>(slot.ammo_in_clip);
    const AmmoTexts texts = ammoTexts(type, reserve, slot.ammo_in_clip, slot.ammo_total, clipSize);

    setUpAmmoText(host, alpha);
    drawIcon(host, type, gap, alpha);
    if (countShown(host, reserve, slotIndex, type)) printCounts(host, texts, type, gap, alpha);
}

}  // namespace tarn
