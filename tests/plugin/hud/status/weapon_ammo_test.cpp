// The weapon icon and ammunition count: which texts show in which colours, the icon's square and the lift.
#include <gtest/gtest.h>

#include <set>

#include "tests/plugin/hud/status/status_support.h"

namespace {

using namespace tarn::test::status;

// Checks the weapon readout by arming player 0, opening the readout with a key, running a frame
// and cutting the readout's calls out of the trace. arm fills the host's records from a Weapon,
// weaponBlock finds the calls, printed reduces them to texts with their colours, and placementOf
// to heights. `total` includes the rounds in the clip, so the reserve is total - inClip. With the
// money on screen the search must begin behind the money's print, because the money makes calls of
// the same kinds.
struct Weapon {
    std::int32_t type;
    std::uint8_t slot;
    std::int32_t inClip;
    std::int32_t total;
    std::int32_t clipSize;
};

// Can also describe weapons that the host has no room for. A slot number beyond the table is still
// made the current one, but no slot record is written, and a type outside the clip size table
// leaves that table alone. The test for a negative type has to come before the cast to an unsigned
// index.
void arm(tarn::test::PluginHost& h, const Weapon& w) {
    tarn::CharacterRecord& c = h.state().player_records[0].character->record;
    c.current_weapon_slot = w.slot;
    if (w.slot < tarn::kWeaponSlotCount) c.weapon_slots[w.slot] = tarn::WeaponSlot{w.type, w.inClip, w.total};
    if (w.type >= 0 && static_cast<std::size_t>(w.type) < h.state().weapon_clip_sizes.size()) {
        h.state().weapon_clip_sizes[static_cast<std::size_t>(w.type)] = w.clipSize;
    }
}

// The weapon readout's entries: from its first widen_text on, as long as
// the entries are the readout's kinds of call.
std::vector<TraceEntry> weaponBlock(const std::vector<TraceEntry>& entries, std::size_t from = 0) {
    // The block ends at the first call of another kind, so it is bounded without knowing what is
    // drawn next. If there is no widen_text from the starting index on, the block is empty.
    const std::set<std::string> kinds{"widen_text", "draw_sprite_quad", "ammo_display_suppressed", "print_text"};
    std::vector<TraceEntry> out;
    std::size_t i = from;
    while (i < entries.size() && entries[i].op != "widen_text") ++i;
    for (; i < entries.size(); ++i) {
        const std::string& op = entries[i].op;
        if (!kinds.contains(op) && !op.starts_with("set_text_")) break;
        out.push_back(entries[i]);
    }
    return out;
}

// One frame with the weapon window open and the money hidden.
std::vector<TraceEntry> drawWeapon(const Weapon& w, bool suppressed = false) {
    tarn::test::PluginHost h;
    arm(h, w);
    h.state().ammo_display_suppressed = suppressed;
    // Control alone: with Escape down as well, the money would be drawn first and its widen_text
    // would be taken for the start of the block.
    h.state().keys_down = {kKeyLeftControl};
    startWithDefaults(h);
    h.host().runFrame();
    return weaponBlock(hudEntries(h, 1));
}

// Printed texts with the text colour in force, as `text (r g b a)`.
std::vector<std::string> printed(const std::vector<TraceEntry>& block) {
    std::vector<std::string> out;
    // Stays "?" if a text is printed before any colour is set within the block, which no expected
    // text matches.
    std::string colour = "?";
    for (const TraceEntry& e : block) {
        if (e.op == "set_text_colour") colour = show(e.args[0]);
        if (e.op == "print_text") out.push_back(e.args[2].text.str() + " " + colour);
    }
    return out;
}

constexpr const char* kAmmo = "(255 255 255 255)";  // default AMMO_COLOR, weapon alpha 255
constexpr const char* kClip = "(100 100 100 255)";  // default AMMO_CLIP_COLOR

TEST(WeaponAmmo, ShowsReserveAndClipOrTheTotal) {
    struct Case {
        const char* name;
        Weapon weapon;
        bool suppressed;
        std::vector<std::string> texts;
    };
    const std::string a = kAmmo;
    const std::string c = kClip;
    // Clip sizes 2 to 999 give "reserve clip", here 80 - 12 = 68 and 12; other sizes give the
    // plain total. The clip is then printed again in its own colour, except for types 12 and 36.
    // Type 31 counts in tenths, (2000 - 500) / 10 = 150, but only in the split form. A reserve of
    // 9999 (10000 - 1) or a negative one (5 - 10) hides the count, whereas a negative plain total
    // is printed.
    const Case cases[] = {
        {"clip 17: reserve then clip", {22, 3, 12, 80, 17}, false, {"68 12 " + a, "12 " + c}},
        {"type 31 in tenths", {31, 3, 500, 2000, 50}, false, {"150 50 " + a, "50 " + c}},
        {"clip size 0: total", {22, 3, 12, 80, 0}, false, {"80 " + a}},
        {"clip size 1: total", {22, 3, 12, 80, 1}, false, {"80 " + a}},
        {"clip size 2: reserve and clip", {22, 3, 1, 80, 2}, false, {"79 1 " + a, "1 " + c}},
        {"clip size 999: reserve and clip", {22, 3, 12, 80, 999}, false, {"68 12 " + a, "12 " + c}},
        {"clip size 1000: total", {22, 3, 12, 80, 1000}, false, {"80 " + a}},
        {"reserve 9998 shown", {22, 3, 2, 10000, 17}, false, {"9998 2 " + a, "2 " + c}},
        {"reserve 9999 hidden", {22, 3, 1, 10000, 17}, false, {}},
        {"total below the clip hidden", {22, 3, 10, 5, 17}, false, {}},
        {"host suppresses the count", {22, 3, 12, 80, 17}, true, {}},
        {"slot 0 never", {22, 0, 12, 80, 17}, false, {}},
        {"slot 1 never", {22, 1, 12, 80, 17}, false, {}},
        {"slot 2 shows", {22, 2, 12, 80, 17}, false, {"68 12 " + a, "12 " + c}},
        {"type 34 never", {34, 5, 12, 80, 17}, false, {}},
        {"one colour type 12", {12, 3, 12, 80, 17}, false, {"68 12 " + a}},
        {"one colour type 36", {36, 3, 12, 80, 17}, false, {"68 12 " + a}},
        {"type 31 without clips: total whole", {31, 3, 500, 2000, 1}, false, {"2000 " + a}},
        {"negative total printed signed", {22, 3, -5, -5, 0}, false, {"-5 " + a}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(printed(drawWeapon(k.weapon, k.suppressed)), k.texts);
    }
}

// The host's suppression is asked only once the reserve is small enough,
// and before the slot and the type are looked at.
TEST(WeaponAmmo, HidingTestsRunInTheirOrder) {
    struct Case {
        const char* name;
        Weapon weapon;
        std::size_t queries;
    };
    // With reserve 10000 - 1 = 9999 the count is dropped before the host is asked. Slot 0 and type
    // 34 are rejected only after the question, so one query is traced.
    const Case cases[] = {
        {"reserve 9999", {22, 3, 1, 10000, 17}, 0},
        {"slot 0", {22, 0, 12, 80, 17}, 1},
        {"type 34", {34, 3, 12, 80, 17}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto block = drawWeapon(c.weapon);
        EXPECT_EQ(withOp(block, "draw_sprite_quad").size(), 1u);  // the icon whatever the count
        EXPECT_EQ(withOp(block, "ammo_display_suppressed").size(), c.queries);
    }
}

TEST(WeaponAmmo, SetsItsTextStateInOrderAndLeavesTheRightWrap) {
    const auto block = drawWeapon({22, 3, 12, 80, 17});
    // Both texts are widened before the first setting, and the icon is drawn between the settings
    // and the prints. Both prints share the right-aligned point 1848, 132.59, so the second "12"
    // lands on the clip part of "68 12" and recolours it. No right wrap is set: the readout uses
    // whatever is in force.
    const std::vector<std::string> expected{
        "widen_text \"68 12\"",
        "widen_text \"12\"",
        "set_text_edge 1",
        "set_text_edge_colour (0 0 0 255)",
        "set_text_background off",
        "set_text_centre_width 1440.00",
        "set_text_font 2",
        "set_text_colour (255 255 255 255)",
        "set_text_scale 0.96 1.98",
        "set_text_proportional on",
        "set_text_right_align on",
        "draw_sprite_quad 22 (1607.25 407.41) (1863.75 407.41) (1607.25 132.59) (1863.75 132.59) (255 255 255 255)",
        "ammo_display_suppressed",
        "print_text 1848.00 132.59 \"68 12\"",
        "set_text_colour (100 100 100 255)",
        "print_text 1848.00 132.59 \"12\"",
    };
    EXPECT_EQ(show(block), expected);
}

TEST(WeaponAmmo, PrintsWithTheRightWrapTheMoneySetBeforeIt) {
    tarn::test::PluginHost h;
    arm(h, {22, 3, 12, 80, 17});
    h.state().keys_down = {kKeyEscape, kKeyLeftControl};
    startWithDefaults(h);
    h.host().runFrame();
    const auto entries = hudEntries(h, 1);
    const auto money = findText(entries, "print_text", "$0");
    ASSERT_TRUE(money);
    // Starts behind the money's print, so every call in the block belongs to the weapon.
    const auto block = weaponBlock(entries, *money + 1);
    ASSERT_FALSE(block.empty());
    EXPECT_TRUE(withOp(block, "set_text_right_wrap").empty());
    // The last right wrap set before the count is the money's.
    const auto count = findText(entries, "print_text", "68 12");
    ASSERT_TRUE(count);
    std::optional<std::size_t> lastWrap;
    for (std::size_t i = 0; i < *count; ++i) {
        if (entries[i].op == "set_text_right_wrap") lastWrap = i;
    }
    ASSERT_TRUE(lastWrap);
    // The wrap in force was set between the money's widen_text and its print, which places it
    // inside the money's own drawing.
    EXPECT_GT(*lastWrap, *findText(entries, "widen_text", "$0"));
    EXPECT_LT(*lastWrap, *money);
}

// The icon square and the count's y, in pixels at 1920 x 1080.
struct Placement {
    float iconTop, iconBottom, textY;
};

Placement placementOf(const std::vector<TraceEntry>& block) {
    const auto quads = withOp(block, "draw_sprite_quad");
    const auto prints = withOp(block, "print_text");
    // Negative marks for a block without exactly one icon or without any print. The expected
    // positions are positive, so such a block fails the comparisons instead of being indexed.
    if (quads.size() != 1 || prints.empty()) return {-1, -1, -1};
    // Corner 3 is the left top and corner 1 the left bottom; the first print carries the count's
    // y.
    return {pointY(quads[0].args[3]), pointY(quads[0].args[1]), real(prints[0].args[1])};
}

TEST(WeaponAmmo, RaisedTypesAndTheGapLiftTheElement) {
    const float unit = 1080.0f / 448.0f;  // pixels per virtual unit down
    struct Case {
        const char* name;
        std::int32_t type;
        std::vector<std::int32_t> keys;
        float iconTop;  // virtual units
        float textTop;
    };
    // Types 0 and 6 raise the icon alone by 15 units, from 75 to 60, and the count stays at 75;
    // type 7 shows where that ends. Hidden money moves icon and count up together by 20, so type 0
    // then has 60 - 20 = 40 and 75 - 20 = 55.
    const Case cases[] = {
        {"money shown: no gap", 22, {kKeyEscape, kKeyLeftControl}, 75.0f, 75.0f},
        {"money hidden: gap 20", 22, {kKeyLeftControl}, 55.0f, 55.0f},
        {"type 0 at the icon top itself", 0, {kKeyEscape, kKeyLeftControl}, 60.0f, 75.0f},
        {"type 6 at the icon top itself", 6, {kKeyEscape, kKeyLeftControl}, 60.0f, 75.0f},
        {"type 7 lower", 7, {kKeyEscape, kKeyLeftControl}, 75.0f, 75.0f},
        {"type 0 with the gap", 0, {kKeyLeftControl}, 40.0f, 55.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tarn::test::PluginHost h;
        arm(h, {c.type, 3, 12, 80, 17});
        h.state().keys_down = c.keys;
        startWithDefaults(h);
        h.host().runFrame();
        const auto entries = hudEntries(h, 1);
        const auto money = findText(entries, "print_text", "$0");
        // Without money on screen there is nothing to skip, and the search starts at the first
        // entry.
        const Placement p = placementOf(weaponBlock(entries, money ? *money + 1 : 0));
        EXPECT_NEAR(p.iconTop, c.iconTop * unit, 1e-3);
        // The icon is 114 units high wherever it is placed, so its bottom follows its top.
        EXPECT_NEAR(p.iconBottom, (c.iconTop + 114.0f) * unit, 1e-3);
        EXPECT_NEAR(p.textY, c.textTop * unit, 1e-3);
    }
}

TEST(WeaponAmmo, LiftedAlreadyWhileTheMoneyFades) {
    tarn::test::PluginHost h;
    arm(h, {22, 3, 12, 80, 17});
    h.state().keys_down = {kKeyEscape, kKeyLeftControl};
    startWithDefaults(h);
    const std::uint32_t opened = h.state().host_clock_ms;
    h.host().runFrame();
    h.state().keys_down = {kKeyLeftControl};
    // Counted from the clock read before the first frame, so it does not depend on what that frame
    // did to the clock. With Escape released, the money is 10 ms past its hold.
    h.state().host_clock_ms = opened + 10000 + 10;  // the money fades
    h.host().runFrame();
    const auto entries = hudEntries(h, 2);
    const auto money = findText(entries, "print_text", "$0");
    ASSERT_TRUE(money);
    const Placement p = placementOf(weaponBlock(entries, *money + 1));
    // The money is still printed in this frame, yet the count is already at 75 - 20 = 55 units:
    // the lift does not wait for the fade to end.
    EXPECT_NEAR(p.textY, 55.0f * 1080.0f / 448.0f, 1e-3);
}

TEST(WeaponAmmo, IconSlotIsTheWeaponTypeAndOnlyWithinTheTable) {
    struct Case {
        const char* name;
        std::int32_t type;
        std::size_t quads;
        std::vector<std::string> texts;
    };
    // For type 31 the reserve is taken before dividing: (80 - 12) / 10 is cut to 6, and 12 / 10 to
    // 1; dividing first would give 8 - 1 = 7. Type 42 loses only its icon. For -1 and 5000 arm
    // stores no clip size, so the plain total 80 is shown.
    const Case cases[] = {
        {"type 31: its slot, counts in tenths", 31, 1, {"6 1 " + std::string(kAmmo), "1 " + std::string(kClip)}},
        {"type 41: the last slot", 41, 1, {"68 12 " + std::string(kAmmo), "12 " + std::string(kClip)}},
        {"type 42: no slot, count shown", 42, 0, {"68 12 " + std::string(kAmmo), "12 " + std::string(kClip)}},
        {"type -1: no slot", -1, 0, {"80 " + std::string(kAmmo)}},
        {"type 5000: no slot, no weapon information", 5000, 0, {"80 " + std::string(kAmmo)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto block = drawWeapon({c.type, 3, 12, 80, 17});
        const auto quads = withOp(block, "draw_sprite_quad");
        ASSERT_EQ(quads.size(), c.quads);
        // The shared setup names textures only up to 34, so the name tells the slot for type 31;
        // type 41 is checked by its number of quads.
        if (c.type == 31) {
            EXPECT_EQ(show(quads[0].args[0]), "31");
        }
        EXPECT_EQ(printed(block), c.texts);
    }
}

TEST(WeaponAmmo, NothingWithoutACharacterOrAWeaponSlot) {
    // Both numbers lie beyond the slot table, so arm sets the current slot but writes no weapon.
    // Not even the icon or a text setting may appear.
    for (const std::uint8_t slot : {std::uint8_t{13}, std::uint8_t{255}}) {
        // Braced to int so that the trace message shows a number and not a character.
        SCOPED_TRACE(int{slot});
        EXPECT_TRUE(drawWeapon({22, slot, 12, 80, 17}).empty());
    }
    tarn::test::PluginHost h;
    h.state().player_records[0].character.reset();
    h.state().keys_down = {kKeyLeftControl};
    startWithDefaults(h);
    h.host().runFrame();
    EXPECT_TRUE(weaponBlock(hudEntries(h, 1)).empty());
}

}  // namespace
