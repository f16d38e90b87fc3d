// The movable elements and the values that move them.
#include "tools/serve/elements.h"

#include <cmath>

#include "tools/check/settings_keys.h"

namespace tarn::serve {

namespace {

constexpr Unit kV = Unit::virtual640;
constexpr Unit kL = Unit::lines1080;

const MovableElement kElements[] = {
    {"money", PositionKey{"MONEY_POS_RIGHT", Anchor::right, kV}, PositionKey{"MONEY_POS_TOP", Anchor::top, kV},
     "HUD_SCALE"},
    {"weapon icon", PositionKey{"WEAPON_ICON_POS_RIGHT", Anchor::right, kV},
     PositionKey{"WEAPON_ICON_POS_TOP", Anchor::top, kV}, "WEAPON_ICON_SCALE"},
    {"ammunition", PositionKey{"WEAPON_AMMO_POS_RIGHT", Anchor::right, kV},
     PositionKey{"WEAPON_AMMO_POS_TOP", Anchor::top, kV}, "AMMO_SCALE"},
    {"wanted stars", PositionKey{"WANTED_POS_RIGHT", Anchor::right, kL}, PositionKey{"WANTED_POS_TOP", Anchor::top, kL},
     "WANTED_STAR_SCALE"},
    {"zone name", PositionKey{"ZONE_RIGHT", Anchor::right, kV}, PositionKey{"ZONE_BOTTOM", Anchor::bottom, kV},
     "BIGTEXT_SCALE"},
    {"vehicle name", PositionKey{"VEHICLE_RIGHT", Anchor::right, kV}, PositionKey{"VEHICLE_BOTTOM", Anchor::bottom, kV},
     "BIGTEXT_SCALE"},
    {"mission title", PositionKey{"MISSION_RIGHT", Anchor::right, kV},
     PositionKey{"MISSION_BOTTOM", Anchor::bottom, kV}, "BIGTEXT_SCALE"},
    {"subtitle", std::nullopt, PositionKey{"SUBTITLE_BOTTOM", Anchor::bottom, kV}, "SUBTEXT_SCALE"},
    {"odd-job messages", std::nullopt, PositionKey{"ODDJOB_CENTRE", Anchor::up, kV}, "BIGTEXT_SCALE"},
    {"odd-job result", std::nullopt, PositionKey{"ODDJOB_RESULT_CENTRE", Anchor::up, kV}, "BIGTEXT_SCALE"},
    {"mission timers", PositionKey{"MISSIONTIMERS_POS_RIGHT", Anchor::right, kV},
     PositionKey{"MISSIONTIMERS_POS_BOTTOM", Anchor::bottom, kV}, "MISSIONTIMERS_SCALE"},
};

bool isAcross(Anchor a) { return a == Anchor::right; }

// The pixels a value comes to along its axis, before the anchor's sign.
float converted(const PositionKey& key, tarn::ScreenSize s, float v) {
    if (key.unit == Unit::lines1080) return tarn::sMin(s, v);
    return isAcross(key.anchor) ? tarn::sx(s, v) : tarn::sy(s, v);
}

// +1 when a larger value moves the element right or down.
double screenSign(Anchor a) { return a == Anchor::top ? 1.0 : -1.0; }

float valueOf(std::string_view key, const tarn::HudLayout& layout) {
    const tarn::check::KeyInfo* k = tarn::check::findKey(key);
    return k != nullptr && k->number != nullptr ? layout.*(k->number) : 0.0f;
}

// Written to a hundredth of a unit (a scale to a ten-thousandth), the
// shortest text that reads back.
std::string valueText(double v, double places = 100.0) {
    return tarn::check::numberText(static_cast<float>(std::round(v * places) / places));
}
constexpr double kScalePlaces = 10000.0;

// Units of `key` that move it `pixels` along the screen's axis from `from`:
// the pixels per unit measured with the key's own conversion over a span,
// so that a conversion in whole pixels is not read at one step.
double unitsFor(const PositionKey& key, tarn::ScreenSize s, float from, double pixels) {
    constexpr float kSpan = 100000.0f;
    const double perUnit = (converted(key, s, from + kSpan) - converted(key, s, from)) / kSpan;
    return perUnit == 0.0 ? 0.0 : pixels / perUnit * screenSign(key.anchor);
}

void move(const std::optional<PositionKey>& key, const tarn::HudLayout& now, tarn::ScreenSize s, double pixels,
          std::map<std::string, std::string>& out) {
    if (!key || pixels == 0.0) return;
    const float v = valueOf(key->key, now);
    out[std::string(key->key)] = valueText(v + unitsFor(*key, s, v, pixels));
}

void nudge(const std::optional<PositionKey>& key, const tarn::HudLayout& now, int steps,
           std::map<std::string, std::string>& out) {
    if (!key || steps == 0) return;
    out[std::string(key->key)] = valueText(valueOf(key->key, now) + steps * screenSign(key->anchor));
}

}  // namespace

std::span<const MovableElement> movableElements() { return kElements; }

const MovableElement* movableElement(std::string_view name) {
    for (const MovableElement& e : kElements) {
        if (e.name == name) return &e;
    }
    return nullptr;
}

double pixelsFor(const PositionKey& key, tarn::ScreenSize screen, float from, float units) {
    return (converted(key, screen, from + units) - converted(key, screen, from)) * screenSign(key.anchor);
}

std::map<std::string, std::string> movedBy(const MovableElement& element, const tarn::HudLayout& now,
                                           tarn::ScreenSize screen, double dx, double dy) {
    std::map<std::string, std::string> out;
    move(element.across, now, screen, dx, out);
    move(element.down, now, screen, dy, out);
    return out;
}

std::map<std::string, std::string> nudgedBy(const MovableElement& element, const tarn::HudLayout& now, int dx, int dy) {
    std::map<std::string, std::string> out;
    nudge(element.across, now, dx, out);
    nudge(element.down, now, dy, out);
    return out;
}

std::map<std::string, std::string> scaledBy(const MovableElement& element, const tarn::HudLayout& now, double factor) {
    std::map<std::string, std::string> out;
    const tarn::check::KeyInfo* k = element.scale.empty() ? nullptr : tarn::check::findKey(element.scale);
    if (k == nullptr) return out;
    if (k->pair != nullptr) {
        const tarn::FloatPair p = now.*(k->pair);
        out[std::string(k->key)] = valueText(p.x * factor, kScalePlaces) + " " + valueText(p.y * factor, kScalePlaces);
    } else if (k->number != nullptr) {
        out[std::string(k->key)] = valueText(now.*(k->number) * factor, kScalePlaces);
    }
    return out;
}

namespace {

bool places(const MovableElement& e, std::string_view key) {
    return (e.across && e.across->key == key) || (e.down && e.down->key == key) || e.scale == key;
}

}  // namespace

std::string groupOf(std::string_view key, bool preset) {
    if (preset) return "colours";
    std::string names;
    for (const MovableElement& e : kElements) {
        if (places(e, key)) names += (names.empty() ? "" : ", ") + std::string(e.name);
    }
    return names.empty() ? "other" : names;
}

int groupOrder(std::string_view key, bool preset) {
    const int count = static_cast<int>(std::size(kElements));
    if (preset) return count + 1;
    for (int i = 0; i < count; ++i) {
        if (places(kElements[i], key)) return i;
    }
    return count;
}

nlohmann::json elementsJson(const ElementsView& found) {
    nlohmann::json list = nlohmann::json::array();
    const auto keyName = [](const std::optional<PositionKey>& k) {
        return k ? nlohmann::json(std::string(k->key)) : nlohmann::json(nullptr);
    };
    for (const PlacedElement& e : found.elements) {
        const MovableElement* m = movableElement(e.name);
        list.push_back(
            {{"name", e.name},
             {"calls", e.calls},
             {"box", {e.left, e.top, e.right, e.bottom}},
             {"keys",
              {{"across", keyName(m->across)},
               {"down", keyName(m->down)},
               {"scale", m->scale.empty() ? nlohmann::json(nullptr) : nlohmann::json(std::string(m->scale))}}}});
    }
    return nlohmann::json{{"elements", list}};
}

}  // namespace tarn::serve
