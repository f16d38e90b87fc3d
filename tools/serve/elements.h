// The HUD's elements as the page moves them: each one's position keys (the
// screen edge each counts from, the unit it is in) and its scale key, and
// the values that move an element by some pixels or steps on a screen.
#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "plugin/hud/screen_units.h"
#include "plugin/settings/hud_layout.h"
#include "tools/serve/previewer.h"

namespace tarn::serve {

// Which way a larger value moves a position on the screen, and in which unit.
enum class Anchor { right, top, bottom, up };  // up: from a line above the bottom half (a centre)
enum class Unit { virtual640, lines1080 };

struct PositionKey {
    std::string_view key;
    Anchor anchor;
    Unit unit;
};

struct MovableElement {
    std::string_view name;
    std::optional<PositionKey> across;  // moves it left and right
    std::optional<PositionKey> down;    // moves it up and down
    std::string_view scale;             // its size or text scale key; empty when none
};

// The elements that can be moved, in the frame driver's order.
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

// The group the page shows a key in: the movable elements it places or
// scales ("money", "zone name, vehicle name, ..."), "colours" for a preset
// key, "other" for the rest of the layout file; and the order of groups.
std::string groupOf(std::string_view key, bool preset);
int groupOrder(std::string_view key, bool preset);

// The elements found on a picture as the page gets them: name, draw calls,
// box and keys.
nlohmann::json elementsJson(const ElementsView& found);

}  // namespace tarn::serve
