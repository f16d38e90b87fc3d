// What each settings key holds and does on screen: its kind of value, unit,
// anchor, the elements it changes and one line saying how. The plugin reads
// only keys, fields and defaults; the tools explain and edit the files from
// the rest.
#pragma once

#include <cstdint>
#include <string_view>

namespace tarn {

// How a value is written.
enum class KeyKind : std::uint8_t {
    number,   // one float
    pair,     // two floats: across then down (a text scale), or width then height
    integer,  // one signed 32-bit integer
    boolean,  // true or false as asBool reads it
    colour,   // red green blue alpha, 0 to 255 each
};

// What one unit of the value is.
enum class KeyUnit : std::uint8_t {
    virtual640,     // the 640 x 448 virtual screen: across through sx, down through sy
    lines1080,      // pixels of a screen whose shorter side has 1080, through sMin
    degrees,        // a text rotation
    heightDivisor,  // a number the screen height is divided by
    keyCode,        // a virtual-key code
    choice,         // one of a few numbered choices
    truth,          // true or false
    channel,        // a colour channel
};

// Where a position counts from, and which way a larger value moves it.
enum class KeyAnchor : std::uint8_t {
    none,            // not a position
    right,           // leftwards from the right edge: x = W - sx(v)
    top,             // down from the top edge: y = sy(v)
    bottom,          // up from the bottom edge: y = H - sy(v)
    aboveMiddle,     // up from the screen's middle: y = H / 2 - sy(v)
    aboveOddjobRow,  // up from the odd-job row 140 units below the top: y = sy(140) - sy(v)
};

// What a value of 0 or below does.
enum class AtOrBelowZero : std::uint8_t {
    pastAnchor,      // an offset: 0 is the anchor itself, below 0 lies beyond it
    otherWay,        // a turn or a shift: below 0 it goes the other way
    nothingShown,    // a text scale: text of no size, nothing shows
    flipped,         // a sprite's size: 0 draws nothing, below 0 turns it round past its corner
    stacked,         // a spacing: 0 puts them on one place, below 0 the row runs the other way
    sideIconsAway,   // 0 sends the side icons infinitely far, below 0 swaps their sides
    narrower,        // a width past a base: the element still draws, narrower
    likeFour,        // a choice outside 1 to 4 is taken as 4
    trueUnlessZero,  // only 0 is false: below 0 is true
    keyOff,          // 0 off, -1 at every frame step
    lowBits,         // a channel keeps the low 8 bits: -1 is 255
};

// The HUD's elements, one bit each, so that a key may change several.
enum class HudElement : std::uint32_t {
    money = 1u << 0,
    weaponIcon = 1u << 1,
    ammo = 1u << 2,
    wantedStars = 1u << 3,
    zoneName = 1u << 4,
    vehicleName = 1u << 5,
    subtitle = 1u << 6,
    bigMessage = 1u << 7,
    missionTitle = 1u << 8,
    oddjobMessages = 1u << 9,
    oddjobResult = 1u << 10,
    textBox = 1u << 11,
    radar = 1u << 12,
    sights = 1u << 13,
    radioIcons = 1u << 14,
    phoneClock = 1u << 15,
    missionTimers = 1u << 16,
};
constexpr std::uint32_t kHudElementCount = 17;

// A set of elements; empty for a key that changes the HUD as a whole.
struct Elements {
    std::uint32_t bits = 0;
    constexpr bool has(HudElement e) const { return (bits & static_cast<std::uint32_t>(e)) != 0; }
};
constexpr Elements operator|(HudElement a, HudElement b) {
    return {static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b)};
}
constexpr Elements operator|(Elements a, HudElement b) { return {a.bits | static_cast<std::uint32_t>(b)}; }
constexpr Elements only(HudElement e) { return {static_cast<std::uint32_t>(e)}; }

// The element of bit `index` (0 to kHudElementCount - 1) and its name as
// the tools show it ("money", "weapon icon", ...).
constexpr HudElement elementAt(std::uint32_t index) { return static_cast<HudElement>(1u << index); }
constexpr std::string_view elementName(HudElement e) {
    switch (e) {
        case HudElement::money: return "money";
        case HudElement::weaponIcon: return "weapon icon";
        case HudElement::ammo: return "ammunition";
        case HudElement::wantedStars: return "wanted stars";
        case HudElement::zoneName: return "zone name";
        case HudElement::vehicleName: return "vehicle name";
        case HudElement::subtitle: return "subtitle";
        case HudElement::bigMessage: return "big message";
        case HudElement::missionTitle: return "mission title";
        case HudElement::oddjobMessages: return "odd-job messages";
        case HudElement::oddjobResult: return "odd-job result";
        case HudElement::textBox: return "text box";
        case HudElement::radar: return "radar";
        case HudElement::sights: return "weapon sights";
        case HudElement::radioIcons: return "radio icons";
        case HudElement::phoneClock: return "phone clock";
        case HudElement::missionTimers: return "mission timers";
    }
    return "";
}

// How the tools name a unit, an anchor and what 0 or below does.
constexpr std::string_view unitName(KeyUnit u) {
    switch (u) {
        case KeyUnit::virtual640: return "virtual 640 x 448";
        case KeyUnit::lines1080: return "1080-line";
        case KeyUnit::degrees: return "degrees";
        case KeyUnit::heightDivisor: return "divides the screen height";
        case KeyUnit::keyCode: return "virtual-key code";
        case KeyUnit::choice: return "choice";
        case KeyUnit::truth: return "true or false";
        case KeyUnit::channel: return "0 to 255 a channel";
    }
    return "";
}
constexpr std::string_view anchorName(KeyAnchor a) {
    switch (a) {
        case KeyAnchor::none: return "none";
        case KeyAnchor::right: return "right edge";
        case KeyAnchor::top: return "top edge";
        case KeyAnchor::bottom: return "bottom edge";
        case KeyAnchor::aboveMiddle: return "up from the middle";
        case KeyAnchor::aboveOddjobRow: return "up from the odd-job row";
    }
    return "";
}
// Written to follow "KEY VALUE: " in a message.
constexpr std::string_view atOrBelowZeroText(AtOrBelowZero z) {
    switch (z) {
        case AtOrBelowZero::pastAnchor: return "an offset of 0 is the anchor itself, below 0 lies beyond it";
        case AtOrBelowZero::otherWay: return "below 0 it goes the other way";
        case AtOrBelowZero::nothingShown: return "a text scale of 0 or below has no size, so nothing shows";
        case AtOrBelowZero::flipped:
            return "a size of 0 draws nothing, below 0 the sprite turned half round beyond its corner";
        case AtOrBelowZero::stacked:
            return "a spacing of 0 draws every star on one place, below 0 the row runs rightwards";
        case AtOrBelowZero::sideIconsAway:
            return "a spacing of 0 sends the side icons infinitely far, so only the current station's shows; below 0 "
                   "swaps their sides";
        case AtOrBelowZero::narrower: return "the box still draws, narrower";
        case AtOrBelowZero::likeFour: return "taken as 4";
        case AtOrBelowZero::trueUnlessZero: return "0 is false, below 0 true";
        case AtOrBelowZero::keyOff: return "0 is off, -1 reads them at every frame step";
        case AtOrBelowZero::lowBits: return "a channel keeps its low 8 bits, so -1 is 255";
    }
    return "";
}

// One key's schema.
struct KeySchema {
    KeyKind kind;
    KeyUnit unit;
    KeyAnchor anchor;
    bool size;  // a width, height or text scale
    AtOrBelowZero atOrBelowZero;
    Elements elements;
    std::string_view description;  // one line: what the value does on screen
};

}  // namespace tarn
