// The values that move an element on the page: pixels become each key's own
// units, with its anchor's direction, on screens of every shape.
#include <gtest/gtest.h>

#include "tools/check/settings_keys.h"
#include "tools/serve/elements.h"

namespace {

using tarn::serve::movableElement;

TEST(ServeElements, PixelsBecomeEachKeysUnitsAndDirection) {
    struct Case {
        const char* element;
        tarn::ScreenSize screen;
        double dx, dy;
        const char* across;  // the key and its value after the move
        const char* acrossValue;
        const char* down;
        const char* downValue;
    };
    // Defaults: MONEY_POS_RIGHT 33, MONEY_POS_TOP 30, WANTED_POS_RIGHT 62,
    // WANTED_POS_TOP 40, ZONE_RIGHT 32, ZONE_BOTTOM 40.
    const Case cases[] = {
        // A virtual unit across is H / 480 pixels, down H / 448.
        {"money", {1920, 1080}, -45, 90, "MONEY_POS_RIGHT", "53", "MONEY_POS_TOP", "67.33"},
        {"money", {1280, 720}, 30, -30, "MONEY_POS_RIGHT", "13", "MONEY_POS_TOP", "11.33"},
        {"money", {2560, 1080}, -45, 0, "MONEY_POS_RIGHT", "53", nullptr, nullptr},
        // 1080-line units follow the shorter side.
        {"wanted stars", {1280, 720}, -20, 20, "WANTED_POS_RIGHT", "92", "WANTED_POS_TOP", "70"},
        {"wanted stars", {1080, 1920}, -10, 0, "WANTED_POS_RIGHT", "72", nullptr, nullptr},
        // From the bottom edge: down is a smaller value.
        {"zone name", {1920, 1080}, 0, 45, nullptr, nullptr, "ZONE_BOTTOM", "21.33"},
    };
    const tarn::HudLayout& now = tarn::check::defaultLayout();
    for (const Case& c : cases) {
        const auto values = tarn::serve::movedBy(*movableElement(c.element), now, c.screen, c.dx, c.dy);
        const std::string where =
            std::string(c.element) + " on " + std::to_string(c.screen.width) + "x" + std::to_string(c.screen.height);
        EXPECT_EQ(values.size(), (c.across ? 1u : 0u) + (c.down ? 1u : 0u)) << where;
        if (c.across) {
            EXPECT_EQ(values.at(c.across), c.acrossValue) << where;
        }
        if (c.down) {
            EXPECT_EQ(values.at(c.down), c.downValue) << where;
        }
    }
}

TEST(ServeElements, StepsAndScales) {
    const tarn::HudLayout& now = tarn::check::defaultLayout();
    const auto& money = *movableElement("money");
    // Right moves a right-anchored value down; down moves a top-anchored one up.
    const auto nudged = tarn::serve::nudgedBy(money, now, 1, 10);
    EXPECT_EQ(nudged.at("MONEY_POS_RIGHT"), "32");
    EXPECT_EQ(nudged.at("MONEY_POS_TOP"), "40");
    EXPECT_EQ(tarn::serve::nudgedBy(*movableElement("subtitle"), now, 5, -1).size(), 1u);  // no key across
    EXPECT_EQ(tarn::serve::scaledBy(money, now, 1.05).at("HUD_SCALE"), "0.462 0.902");
    EXPECT_EQ(tarn::serve::scaledBy(*movableElement("weapon icon"), now, 0.5).at("WEAPON_ICON_SCALE"), "57");
    EXPECT_EQ(movableElement("radar"), nullptr);
}

// What the rows' anchors, units and sizes make of the elements: a key shared
// by several elements scales each, a size that is no scale or a shift that is
// no position places none; the panel groups a key under every element its
// row names.
TEST(ServeElements, TheRowsPlaceAndScaleTheElements) {
    using tarn::serve::hudElement;
    const auto& stars = *movableElement("wanted stars");
    EXPECT_EQ(stars.across->unit, tarn::KeyUnit::lines1080);
    EXPECT_EQ(movableElement("odd-job messages")->down->anchor, tarn::KeyAnchor::aboveOddjobRow);
    EXPECT_EQ(movableElement("odd-job result")->down->anchor, tarn::KeyAnchor::aboveMiddle);
    EXPECT_EQ(hudElement("text box")->scale, "TEXT_BOX_TEXT_SCALE");  // not its added width
    EXPECT_EQ(hudElement("phone clock")->scale, "CLOCK_SCALE");
    EXPECT_FALSE(hudElement("big message")->movable());
    EXPECT_EQ(hudElement("big message")->scale, "BIGTEXT_SCALE");
    EXPECT_EQ(tarn::serve::groupOf("BIGTEXT_SCALE", false),
              "zone name, vehicle name, big message, mission title, odd-job messages, odd-job result");
    EXPECT_EQ(tarn::serve::groupOf("WEAPON_AMMO_TRANSITION_GAP", false), "weapon icon, ammunition");
    EXPECT_EQ(tarn::serve::groupOf("RADAR_TYPE", false), "radar");
    EXPECT_EQ(tarn::serve::groupOf("RELOAD_SETTINGS", false), "other");
    EXPECT_EQ(tarn::serve::groupOf("MONEY_COLOR", true), "colours");
    // An element no key moves still has keys: its option and colour rows too.
    const auto radarKeys = tarn::serve::keysOf(*hudElement("radar"));
    EXPECT_EQ(std::vector<std::string_view>(radarKeys.begin(), radarKeys.end()),
              (std::vector<std::string_view>{"RADAR_TYPE", "RADAR_HEALTH_COLOR", "RADAR_ARMOR_COLOR"}));
}

}  // namespace
