// The HUD's elements as the page moves them: each one's position keys (the
// screen edge each counts from, the unit it is in) and its scale key, and
// the values that move an element by some pixels or steps on a screen.
#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "plugin/hud/screen_units.h"
#include "plugin/settings/hud_layout.h"
#include "tools/serve/previewer.h"

namespace tarn::serve {

// A position key of an element: the screen edge it counts from and its unit,
// as its row in the plugin's layout table gives them.
struct PositionKey {
    std::string_view key;
    tarn::KeyAnchor anchor;
    tarn::KeyUnit unit;
};

// One of the HUD's elements and the layout keys that place and size it.
struct MovableElement {
    std::string_view name;
    tarn::HudElement element;
    std::optional<PositionKey> across;  // moves it left and right
    std::optional<PositionKey> down;    // moves it up and down
    std::string_view scale;             // its text scale or sprite size key; empty when none
    bool movable() const { return across.has_value() || down.has_value(); }
};

// Every element, in the order of the plugin's element bits, with the keys
// its rows in the layout table name: a key anchored at the right edge
// moves it across, one anchored at the top, the bottom, the middle or the
// odd-job row moves it down, a size that is a text scale or a sprite's size
// scales it.
std::span<const MovableElement> hudElements();
const MovableElement* hudElement(std::string_view name);
// Those of them a key moves, in the same order.
std::span<const MovableElement> movableElements();
const MovableElement* movableElement(std::string_view name);

// The values (as the file writes them) that move `element` by `dx`, `dy`
// pixels (right and down) on `screen` from where `now` puts it.
std::map<std::string, std::string> movedBy(const MovableElement& element, const tarn::HudLayout& now,
                                           tarn::ScreenSize screen, double dx, double dy);
// The values that move it by whole steps of its keys' own units (right and
// down: a right-anchored key falls as the element moves right).
std::map<std::string, std::string> nudgedBy(const MovableElement& element, const tarn::HudLayout& now, int dx, int dy);
// The scale key's value times `factor` (both numbers of a pair).
std::map<std::string, std::string> scaledBy(const MovableElement& element, const tarn::HudLayout& now, double factor);

// Pixels on `screen` that `units` of `key` come to, with the sign of the
// screen's axis (right and down positive).
double pixelsFor(const PositionKey& key, tarn::ScreenSize screen, float from, float units);

// The group the page shows a key in: the elements its row names ("money",
// "zone name, vehicle name, ..."), "colours" for a preset key, "other" for
// a key of the HUD as a whole; and the order of groups.
std::string groupOf(std::string_view key, bool preset);
int groupOrder(std::string_view key, bool preset);

// Every key of an element's rows (layout, option and colour rows), in the
// order the check lists them.
std::vector<std::string_view> keysOf(const MovableElement& element);

// The textures an element that no key moves draws, by the asset manifest's
// names: the radar's frame and ring, the sights, the radio icons, the phone.
// Empty for the others.
std::vector<std::string> texturesOf(tarn::HudElement element);

// A host text an element prints, as a scenario's host variables name it:
// a variable, or one item of a list of texts.
struct HostText {
    std::string_view variable;
    int item = -1;  // -1: the variable itself
};

// The host texts an element no key moves and no texture names prints,
// which the preview's runs change to tell its draw calls: the big
// message's slot, the text box's texts. Empty for the others.
std::span<const HostText> hostTextsOf(tarn::HudElement element);

// Why an element no key moves stays where it is, as the page says it
// ("the game places it, ..."); empty for one a key moves.
std::string_view whyFixed(const MovableElement& element);

// The elements found on a picture as the page gets them: name, draw calls,
// box and keys, and for one no key moves why it stays; and those told by
// their textures ("fixed"), with their keys, why they stay and the
// textures that tell their draw calls, which no run finds.
nlohmann::json elementsJson(const ElementsView& found);

}  // namespace tarn::serve
