// The HUD's elements with the layout rows that place and size them, and
// the values that move them.
#include "tools/serve/elements.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "boundary/host_game.h"
#include "plugin/assets/asset_manifest.h"
#include "tools/check/settings_keys.h"

namespace tarn::serve {

namespace {

// The anchor alone decides the axis. A row whose anchor fits neither this test nor movesDown has
// no axis, and elementOf then asks scalesIt whether it is a size.
bool isAcross(tarn::KeyAnchor a) { return a == tarn::KeyAnchor::right; }
bool movesDown(tarn::KeyAnchor a) {
    return a == tarn::KeyAnchor::top || a == tarn::KeyAnchor::bottom || a == tarn::KeyAnchor::aboveMiddle ||
           a == tarn::KeyAnchor::aboveOddjobRow;
}

// A text scale, or a sprite's width and height: what the wheel and the
// handle change. Other sizes (the text box's added width) are not a scale.
bool scalesIt(const tarn::KeySchema& s) {
    return s.size &&
           (s.atOrBelowZero == tarn::AtOrBelowZero::nothingShown || s.atOrBelowZero == tarn::AtOrBelowZero::flipped);
}

// Fills the element's parts from the rows that name it. The anchor is tested before the size, so a
// row with a position anchor never becomes the scale key, and a row that plays none of the three
// parts is passed over. A row may name several elements; each of them then holds the same key, so
// a value written for one is a value written for all.
MovableElement elementOf(tarn::HudElement e) {
    MovableElement out{tarn::elementName(e), e, std::nullopt, std::nullopt, {}};
    // Two rows for one part of an element are a fault of the table, not
    // something the page could choose between.
    const auto once = [&](bool taken) {
        if (taken) throw std::logic_error("two layout rows play one part for " + std::string(out.name));
    };
    for (const tarn::LayoutRow& row : tarn::layoutRows()) {
        const tarn::KeySchema& s = row.schema;
        if (!s.elements.has(e)) continue;
        const PositionKey key{row.key, s.anchor, s.unit};
        if (isAcross(s.anchor)) {
            once(out.across.has_value());
            out.across = key;
        } else if (movesDown(s.anchor)) {
            once(out.down.has_value());
            out.down = key;
        } else if (scalesIt(s)) {
            once(!out.scale.empty());
            out.scale = row.key;
        }
    }
    return out;
}

struct Tables {
    std::vector<MovableElement> all, movable;
};

// Built on the first call and not changed after, so the spans and pointers handed out below stay
// valid until the program ends. If elementOf throws, the static stays uninitialised and the next
// call tries again.
const Tables& tables() {
    static const Tables t = [] {
        Tables made;
        for (std::uint32_t i = 0; i < tarn::kHudElementCount; ++i) {
            made.all.push_back(elementOf(tarn::elementAt(i)));
            // These are copies: for one name, movableElement() and hudElement() return different
            // addresses with the same content, so compare names and not pointers.
            if (made.all.back().movable()) made.movable.push_back(made.all.back());
        }
        return made;
    }();
    return t;
}

const MovableElement* named(std::span<const MovableElement> list, std::string_view name) {
    for (const MovableElement& e : list) {
        if (e.name == name) return &e;
    }
    return nullptr;
}

// The pixels a value comes to along its axis, before the anchor's sign.
float converted(const PositionKey& key, tarn::ScreenSize s, float v) {
    // A key in lines1080 goes through sMin on either axis; the other units go through sx across
    // and sy down.
    if (key.unit == tarn::KeyUnit::lines1080) return tarn::sMin(s, v);
    return isAcross(key.anchor) ? tarn::sx(s, v) : tarn::sy(s, v);
}

// +1 when a larger value moves the element right or down.
double screenSign(tarn::KeyAnchor a) { return a == tarn::KeyAnchor::top ? 1.0 : -1.0; }

// Reads the layout's field through the pointer to member in the key's entry. An unknown key, or
// one that holds something other than a single number, reads as 0.
float valueOf(std::string_view key, const tarn::HudLayout& layout) {
    const tarn::check::KeyInfo* k = tarn::check::findKey(key);
    return k != nullptr && k->number != nullptr ? layout.*(k->number) : 0.0f;
}

// Written to a hundredth of a unit (a scale to a ten-thousandth), the
// shortest text that reads back.
std::string valueText(double v, double places = 100.0) {
    // With 100 places 12.346 becomes 1234.6, then 1235, then 12.35. The rounding is done in double
    // and narrowed to float last, so that numberText sees the float nearest to the rounded value.
    return tarn::check::numberText(static_cast<float>(std::round(v * places) / places));
}
constexpr double kScalePlaces = 10000.0;

// Units of `key` that move it `pixels` along the screen's axis from `from`:
// the pixels per unit measured with the key's own conversion over a span,
// so that a conversion in whole pixels is not read at one step.
double unitsFor(const PositionKey& key, tarn::ScreenSize s, float from, double pixels) {
    constexpr float kSpan = 100000.0f;
    // If the conversion rounds to whole pixels and a unit is worth half a pixel, one step would
    // read as 0 or 1, while 100000 units read as about 50000 and give 0.5.
    const double perUnit = (converted(key, s, from + kSpan) - converted(key, s, from)) / kSpan;
    // At half a pixel per unit, 10 pixels to the right are 20 units, and a right-anchored key
    // falls by 20 because its sign is -1. A conversion that yields no pixels at all gives 0 units
    // instead of a division by zero.
    return perUnit == 0.0 ? 0.0 : pixels / perUnit * screenSign(key.anchor);
}

// Adds nothing to `out` when the element has no key for this axis or the distance is 0, so the
// other axis's line is left alone. The new value is not held to any range here.
void move(const std::optional<PositionKey>& key, const tarn::HudLayout& now, tarn::ScreenSize s, double pixels,
          std::map<std::string, std::string>& out) {
    if (!key || pixels == 0.0) return;
    const float v = valueOf(key->key, now);
    out[std::string(key->key)] = valueText(v + unitsFor(*key, s, v, pixels));
}

// Counts in the key's own units, so no screen size is needed: 3 steps right take a right-anchored
// 41 to 38, and 3 steps down take a top-anchored 41 to 44.
void nudge(const std::optional<PositionKey>& key, const tarn::HudLayout& now, int steps,
           std::map<std::string, std::string>& out) {
    if (!key || steps == 0) return;
    out[std::string(key->key)] = valueText(valueOf(key->key, now) + steps * screenSign(key->anchor));
}

}  // namespace

std::span<const MovableElement> hudElements() { return tables().all; }
const MovableElement* hudElement(std::string_view name) { return named(hudElements(), name); }
std::span<const MovableElement> movableElements() { return tables().movable; }
const MovableElement* movableElement(std::string_view name) { return named(movableElements(), name); }

// The reverse of unitsFor, but measured over the very units asked for, from where the key stands.
// Any whole-pixel rounding in the conversion therefore shows here, and the result may differ
// slightly from the pixels unitsFor was given.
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

// The map comes back empty when the element has no scale key, or when its key is neither a pair
// nor a number. A positive factor keeps the sign of each value.
std::map<std::string, std::string> scaledBy(const MovableElement& element, const tarn::HudLayout& now, double factor) {
    std::map<std::string, std::string> out;
    const tarn::check::KeyInfo* k = element.scale.empty() ? nullptr : tarn::check::findKey(element.scale);
    if (k == nullptr) return out;
    if (k->pair != nullptr) {
        const tarn::FloatPair p = now.*(k->pair);
        // A pair is written as two numbers with a space between: 0.5 and 1.2 times 1.1 become
        // "0.55 1.32".
        out[std::string(k->key)] = valueText(p.x * factor, kScalePlaces) + " " + valueText(p.y * factor, kScalePlaces);
    } else if (k->number != nullptr) {
        out[std::string(k->key)] = valueText(now.*(k->number) * factor, kScalePlaces);
    }
    return out;
}

namespace {

// Whether `key`'s row names element `e`.
bool changes(const MovableElement& e, std::string_view key) {
    const tarn::check::KeyInfo* k = tarn::check::findKey(key);
    return k != nullptr && k->schema.elements.has(e.element);
}

}  // namespace

// Names are joined in table order, so two keys whose rows name the same elements get the same text
// and fall into one group.
std::string groupOf(std::string_view key, bool preset) {
    if (preset) return "colours";
    std::string names;
    for (const MovableElement& e : hudElements()) {
        if (changes(e, key)) names += (names.empty() ? "" : ", ") + std::string(e.name);
    }
    return names.empty() ? "other" : names;
}

// A key sorts by the first element its row names. With 3 elements the numbers 0 to 2 are theirs, 3
// is "other" and 4 is "colours". Groups that start with the same element, such as one for it alone
// and one for it and another, share a number.
int groupOrder(std::string_view key, bool preset) {
    const std::span<const MovableElement> all = hudElements();
    const int count = static_cast<int>(all.size());
    if (preset) return count + 1;
    for (int i = 0; i < count; ++i) {
        if (changes(all[static_cast<std::size_t>(i)], key)) return i;
    }
    return count;
}

std::vector<std::string_view> keysOf(const MovableElement& element) {
    std::vector<std::string_view> keys;
    for (const tarn::check::KeyInfo& k : tarn::check::knownKeys()) {
        if (k.schema.elements.has(element.element)) keys.push_back(k.key);
    }
    return keys;
}

std::vector<std::string> texturesOf(tarn::HudElement element) {
    namespace a = tarn::assets;
    std::vector<std::string> names;
    const auto numbered = [&](const a::NumberedTextures& run, std::int32_t from) {
        // Includes run.last when the steps land on it, and relies on a step above 0 to end.
        for (std::int32_t n = from; n <= run.last; n += run.step) names.emplace_back(a::numberName(n).view());
    };
    switch (element) {
        case tarn::HudElement::radar:
            for (const a::RadarStyle& style : a::kRadarStyles) {
                for (const a::Texture* t : {style.back, style.front}) {
                    // Styles may share a texture, and each name is listed once.
                    if (std::find(names.begin(), names.end(), t->name) == names.end()) names.emplace_back(t->name);
                }
            }
            // The ring's run starts one step after its first number, which is left out; the radio
            // icons below start at the first.
            numbered(a::kRingSteps, a::kRingSteps.first + a::kRingSteps.step);
            break;
        case tarn::HudElement::sights:
            for (const a::SlotTexture& sight : a::kSightTextures) {
                if (sight.slot != a::kWeaponType16CopySlot) names.emplace_back(sight.texture.name);
            }
            break;
        case tarn::HudElement::radioIcons: numbered(a::kRadioIcons, a::kRadioIcons.first); break;
        case tarn::HudElement::phoneClock: names.emplace_back(a::kPhone.name); break;
        default: break;
    }
    return names;
}

std::span<const HostText> hostTextsOf(tarn::HudElement element) {
    // Static, because the returned span points into the array and must outlive the call.
    static constexpr HostText kBigMessage[] = {
        {"big_message_texts", static_cast<int>(tarn::message_slot::kBigMessage)}};
    // The box's own copies too, which a scenario may set to start mid-show.
    static constexpr HostText kTextBox[] = {{"text_box_text"}, {"text_box_previous_text"}, {"text_box_shown_text"}};
    switch (element) {
        case tarn::HudElement::bigMessage: return kBigMessage;
        case tarn::HudElement::textBox: return kTextBox;
        default: return {};
    }
}

std::string_view whyFixed(const MovableElement& element) {
    // An empty answer means movable, so the texts below are reached only when neither position key
    // exists.
    if (element.movable()) return {};
    switch (element.element) {
        case tarn::HudElement::bigMessage:
            return "the plugin centres it a little above the middle of the screen, no layout key moves it";
        case tarn::HudElement::textBox:
            return "the game places it (near the upper left, raised by the game's offset), no layout key moves "
                   "it";
        default: return "the game places it, no layout key moves it";
    }
}

namespace {

// A missing key becomes null, so the page finds every field present.
nlohmann::json keyName(const std::optional<PositionKey>& k) {
    return k ? nlohmann::json(std::string(k->key)) : nlohmann::json(nullptr);
}

nlohmann::json keysJson(const MovableElement& m) {
    nlohmann::json all = nlohmann::json::array();
    for (const std::string_view k : keysOf(m)) all.push_back(std::string(k));
    return {{"across", keyName(m.across)},
            {"down", keyName(m.down)},
            {"scale", m.scale.empty() ? nlohmann::json(nullptr) : nlohmann::json(std::string(m.scale))},
            {"all", all}};
}

}  // namespace

// Builds two independent lists: "elements" follows what was found on this picture, while "fixed"
// comes from the tables alone and is the same for any picture.
nlohmann::json elementsJson(const ElementsView& found) {
    nlohmann::json list = nlohmann::json::array();
    for (const PlacedElement& e : found.elements) {
        // The lookup is dereferenced below, so each name in `found` must be one that hudElements()
        // lists.
        const MovableElement* m = hudElement(e.name);
        nlohmann::json placed{
            {"name", e.name}, {"calls", e.calls}, {"box", {e.left, e.top, e.right, e.bottom}}, {"keys", keysJson(*m)}};
        if (!m->movable()) {
            placed["fixed"] = true;
            placed["why"] = whyFixed(*m);
        }
        list.push_back(std::move(placed));
    }
    nlohmann::json fixed = nlohmann::json::array();
    for (const MovableElement& m : hudElements()) {
        const std::vector<std::string> textures = texturesOf(m.element);
        // Only elements told by their textures belong in this list.
        if (textures.empty()) continue;
        fixed.push_back({{"name", m.name}, {"keys", keysJson(m)}, {"why", whyFixed(m)}, {"textures", textures}});
    }
    return nlohmann::json{{"elements", list}, {"fixed", fixed}};
}

}  // namespace tarn::serve
