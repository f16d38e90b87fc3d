// Elements the layout moves off a screen or onto another element, from the
// draw calls of the demo's moments with the defaults and with the values in
// force, call by call.
#include "tools/check/placement_check.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <tuple>

#include "simhost/scenario/demo.h"
#include "simhost/render/renderer.h"
#include "simhost/scenario/scenario_run.h"
#include "simhost/host/screens.h"

namespace tarn::check {

namespace fs = std::filesystem;

namespace {

using tarn::simhost::render::DrawnBox;

// The box and name of each entry of one frame, in call order; none for an
// entry that draws nothing.
using FrameBoxes = std::vector<std::optional<DrawnBox>>;
// Those of the demo's frames that end each of its moments, by frame.
using DemoBoxes = std::map<std::int32_t, FrameBoxes>;

// The layout keys whose values `layout` holds, written as a layout file.
std::string layoutText(const std::vector<const KeyInfo*>& keys, const tarn::HudLayout& layout) {
    std::string text;
    for (const KeyInfo* k : keys) text += std::string(k->key) + " = " + valueText(*k, layout) + "\n";
    return text;
}

// The frames that end each moment of the demo: the one before each change
// of its timeline, and its last.
std::set<std::int32_t> momentEnds(const tarn::simhost::Scenario& demo) {
    std::set<std::int32_t> frames{demo.frames};
    for (const tarn::simhost::TimelineEntry& t : demo.timeline) {
        if (t.frame > 1) frames.insert(t.frame - 1);
    }
    return frames;
}

// The demo's moments in the game folder `gameDir` with the layout file
// `text` in place of its own, on screen `s`.
std::optional<DemoBoxes> demoBoxes(tarn::simhost::render::HudRenderer& renderer, const fs::path& module,
                                   const fs::path& gameDir, const std::string& text, tarn::ScreenSize s) {
    tarn::simhost::Scenario demo;
    std::string error;
    if (!tarn::simhost::demoScenario(demo, error)) return std::nullopt;
    demo.files.push_back(
        tarn::simhost::FileEdit{std::string(tarn::asset_path::kFolder) + "/" + tarn::asset_path::kLayoutName, text});
    const std::set<std::int32_t> ends = momentEnds(demo);
    tarn::simhost::ScenarioRun run;
    if (!tarn::simhost::runToTheEnd(demo, tarn::simhost::RunOptions{module, gameDir}, s.width, s.height, run, error)) {
        return std::nullopt;
    }
    renderer.reset();
    DemoBoxes boxes;
    for (const tarn::simhost::TraceEntry& e : run.trace) {
        if (ends.count(e.frame) != 0) {
            DrawnBox box;
            boxes[e.frame].push_back(renderer.drawnBox(e, box) ? std::optional<DrawnBox>(box) : std::nullopt);
        }
        renderer.apply(e, nullptr);
    }
    renderer.reset();
    return boxes;
}

// The same moments' calls in two runs, one for one; false when a run made
// other calls (the values changed what is drawn, not only where).
bool sameCalls(const DemoBoxes& a, const DemoBoxes& b) {
    if (a.size() != b.size()) return false;
    for (const auto& [frame, calls] : a) {
        const auto it = b.find(frame);
        if (it == b.end() || it->second.size() != calls.size()) return false;
    }
    return true;
}

bool sameBox(const std::optional<DrawnBox>& a, const std::optional<DrawnBox>& b) {
    if (a.has_value() != b.has_value()) return false;
    return !a || (a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom);
}

bool meet(const DrawnBox& a, const DrawnBox& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The edge a box reaches past, or null.
const char* edgePassed(const DrawnBox& b, tarn::ScreenSize s) {
    if (b.left < 0) return "left";
    if (b.right > s.width) return "right";
    if (b.top < 0) return "top";
    if (b.bottom > s.height) return "bottom";
    return nullptr;
}

// A call's label as a message shows it: a long text cut short.
std::string quoted(const std::string& label) {
    constexpr std::size_t kShown = 24;  // bytes
    return "'" + (label.size() > kShown ? label.substr(0, kShown) + "..." : label) + "'";
}

// The demo with every default, by screen: the same for every check.
const DemoBoxes* defaultBoxes(tarn::simhost::render::HudRenderer& renderer, const fs::path& module,
                              const fs::path& gameDir, std::size_t screen) {
    static std::mutex lock;
    static std::map<std::tuple<fs::path, fs::path, std::size_t>, std::optional<DemoBoxes>> made;
    const std::lock_guard<std::mutex> hold(lock);
    auto [it, fresh] = made.try_emplace({module, gameDir, screen});
    if (fresh) it->second = demoBoxes(renderer, module, gameDir, "", tarn::simhost::kShownScreens[screen]);
    return it->second ? &*it->second : nullptr;
}

// The layout keys whose values differ from their defaults, grouped by the
// elements they change (keys of one element move it together).
std::map<std::uint32_t, std::vector<const KeyInfo*>> changedKeys(const tarn::HudLayout& inForce) {
    std::map<std::uint32_t, std::vector<const KeyInfo*>> groups;
    for (const KeyInfo& k : knownKeys()) {
        if ((k.kind != Kind::number && k.kind != Kind::pair) || k.schema.elements.bits == 0) continue;
        if (valueText(k, inForce) != valueText(k, defaultLayout())) groups[k.schema.elements.bits].push_back(&k);
    }
    return groups;
}

// What one group of keys does on the screens: the edges its calls pass and
// the calls of other elements they meet, each with the screens.
struct GroupPlacement {
    std::map<std::string, std::vector<std::string>> passes;       // "'label' reaches past the left edge": screens
    std::map<std::string, std::vector<std::string>> meets;        // "'label'": the labels it overlaps
    std::map<std::string, std::vector<std::string>> meetScreens;  // "'label'": the screens it overlaps on
};

void addScreen(std::vector<std::string>& screens, tarn::ScreenSize s) {
    const std::string name = std::to_string(s.width) + "x" + std::to_string(s.height);
    if (std::find(screens.begin(), screens.end(), name) == screens.end()) screens.push_back(name);
}

// The calls of a group: those that move or change when only its keys take
// their values; compared on screen `s` with the defaults.
void placeGroup(const FrameBoxes& base, const FrameBoxes& all, const FrameBoxes& alone, tarn::ScreenSize s,
                GroupPlacement& out) {
    for (std::size_t i = 0; i < alone.size(); ++i) {
        if (sameBox(alone[i], base[i]) || !all[i]) continue;
        const DrawnBox& mine = *all[i];
        const char* edge = edgePassed(mine, s);
        if (edge != nullptr && !(base[i] && edgePassed(*base[i], s))) {
            addScreen(out.passes[quoted(mine.label) + " reaches past the " + edge + " edge"], s);
        }
        for (std::size_t j = 0; j < all.size(); ++j) {
            // A call with the same name is taken as the element's own (a star of its row, which stays put).
            if (j == i || !all[j] || !sameBox(alone[j], base[j]) || all[j]->label == mine.label) continue;
            if (!meet(mine, *all[j])) continue;
            if (base[i] && base[j] && meet(*base[i], *base[j])) continue;
            std::vector<std::string>& others = out.meets[quoted(mine.label)];
            if (std::find(others.begin(), others.end(), quoted(all[j]->label)) == others.end()) {
                others.push_back(quoted(all[j]->label));
            }
            addScreen(out.meetScreens[quoted(mine.label)], s);
        }
    }
}

std::string joined(const std::vector<std::string>& parts) {
    std::string s;
    for (const std::string& p : parts) s += (s.empty() ? "" : ", ") + p;
    return s;
}

int lineOf(const IniFile& file, std::string_view key) {
    for (const IniLine& line : file.lines) {
        if (line.has_entry && line.key == key) return line.number;
    }
    return 0;
}

}  // namespace

std::vector<Finding> checkPlacement(const IniFile& layout, const std::string& shownAs, const tarn::HudLayout& inForce,
                                    const fs::path& gameDir, const fs::path& module) {
    std::vector<Finding> out;
    const auto groups = changedKeys(inForce);
    std::error_code ec;
    if (groups.empty() || !fs::is_regular_file(module, ec)) return out;
    tarn::simhost::render::HudRenderer renderer;
    if (!renderer.error().empty()) return out;
    std::vector<const KeyInfo*> changed;
    for (const auto& [bits, keys] : groups) changed.insert(changed.end(), keys.begin(), keys.end());

    std::map<std::uint32_t, GroupPlacement> placed;
    for (std::size_t screen = 0; screen < std::size(tarn::simhost::kShownScreens); ++screen) {
        const tarn::ScreenSize s = tarn::simhost::kShownScreens[screen];
        const DemoBoxes* base = defaultBoxes(renderer, module, gameDir, screen);
        const auto all = demoBoxes(renderer, module, gameDir, layoutText(changed, inForce), s);
        if (base == nullptr || !all || !sameCalls(*base, *all)) continue;
        for (const auto& [bits, keys] : groups) {
            const auto alone = demoBoxes(renderer, module, gameDir, layoutText(keys, inForce), s);
            if (!alone || !sameCalls(*base, *alone)) continue;
            for (const auto& [frame, calls] : *base) {
                placeGroup(calls, all->at(frame), alone->at(frame), s, placed[bits]);
            }
        }
    }
    for (const auto& [bits, p] : placed) {
        const KeyInfo& first = *groups.at(bits).front();
        const std::string head = std::string(first.key) + " " + valueText(first, inForce) + ": ";
        for (const auto& [what, screens] : p.passes) {
            out.push_back(Finding{shownAs, lineOf(layout, first.key), Level::warning, "leaves-screen",
                                  std::string(first.key), head + what + " at " + joined(screens)});
        }
        for (const auto& [what, others] : p.meets) {
            out.push_back(
                Finding{shownAs, lineOf(layout, first.key), Level::warning, "overlap", std::string(first.key),
                        head + what + " overlaps " + joined(others) + " at " + joined(p.meetScreens.at(what))});
        }
    }
    return out;
}

}  // namespace tarn::check
