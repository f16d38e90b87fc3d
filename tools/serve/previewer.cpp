// The preview page's pictures, the elements found on them and an element
// drawn moved.
#include "tools/serve/previewer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>

#include "boundary/host_game.h"
#include "simhost/scenario/demo.h"
#include "simhost/files/file_system.h"
#include "simhost/files/folder_copy.h"
#include "simhost/render/png_io.h"
#include "simhost/files/temp_folder.h"
#include "simhost/formats/text_utf.h"
#include "tools/serve/elements.h"
#include "tools/serve/settings_edit.h"

namespace tarn::serve {

namespace {

namespace fs = std::filesystem;
using tarn::simhost::TraceValue;

// How far the runs that find the elements move each one's keys, in the
// keys' units: down eight times as far as across, so that every number
// that follows one can be told from one that follows the other.
constexpr float kProbeAcross = 2.0f;
constexpr float kProbeDown = 16.0f;
// Pixels around an element's box redrawn with it.
constexpr double kPatchMargin = 4.0;
// Views kept drawn: a few screens or frames of the one scenario.
constexpr std::size_t kDrawnViews = 4;

double msSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

bool isNumber(const tarn::simhost::TraceScalar& v) {
    return v.kind == TraceValue::Kind::real || v.kind == TraceValue::Kind::integer;
}
double numberOf(const tarn::simhost::TraceScalar& v) {
    return v.kind == TraceValue::Kind::real ? v.real : static_cast<double>(v.integer);
}
// A negative `item` means the argument itself, otherwise an element of its list; both must be in
// range. It returns a reference because moved() writes new numbers through it.
tarn::simhost::TraceScalar& scalarAt(tarn::simhost::TraceEntry& e, std::uint8_t arg, std::int8_t item) {
    TraceValue& v = e.args[arg];
    return item < 0 ? static_cast<tarn::simhost::TraceScalar&>(v) : v.items[static_cast<std::size_t>(item)];
}

// The first and one past the last entry of `frame`.
std::pair<std::size_t, std::size_t> frameRange(const tarn::simhost::Trace& trace, std::int32_t frame) {
    // Counts on the entries of a frame lying together in the trace. A frame with no entries gives
    // an empty range at the trace's end.
    const auto first = std::find_if(trace.begin(), trace.end(), [&](const auto& e) { return e.frame == frame; });
    const auto last = std::find_if(first, trace.end(), [&](const auto& e) { return e.frame != frame; });
    return {static_cast<std::size_t>(first - trace.begin()), static_cast<std::size_t>(last - trace.begin())};
}

// Every text of `texts` the scenario sets, at its start and in its
// timeline, changed in each of its characters and in no other way: as long
// as before, as empty or not, and equal or not to the others as before, so
// that the plugin makes the same calls, but those that print them.
void changeTexts(tarn::simhost::Scenario& scenario, std::span<const HostText> texts) {
    // A value that is no string, or no valid UTF-8, stays as it is.
    const auto change = [](tarn::simhost::ScenarioJson& text) {
        std::u16string wide;
        if (!text.is_string() || !tarn::simhost::wideFromUtf8(text.get<std::string>(), wide)) return;
        // Flipping the lowest bit pairs characters off one to one, which keeps equal texts equal
        // and different ones different: "AB" becomes "@C". Code 1 is left out because flipping it
        // would give 0.
        for (char16_t& c : wide) {
            // Each character swapped with its neighbour, but the end of a
            // text and the halves of a pair.
            if (c > 1 && (c < 0xD800 || c > 0xDFFF)) c ^= 1;
        }
        text = tarn::simhost::utf8FromWide(wide);
    };
    // Changes what the host object sets already and adds nothing: a missing variable, or an array
    // too short for the item, is passed over.
    const auto in = [&](tarn::simhost::ScenarioJson& host) {
        if (!host.is_object()) return;
        for (const HostText& t : texts) {
            const auto v = host.find(t.variable);
            if (v == host.end()) continue;
            if (t.item < 0) {
                change(*v);
            } else if (v->is_array() && v->size() > static_cast<std::size_t>(t.item)) {
                change((*v)[static_cast<std::size_t>(t.item)]);
            }
        }
    };
    in(scenario.host);
    for (tarn::simhost::TimelineEntry& entry : scenario.timeline) in(entry.host);
}

// The pixels the element moves along an axis when its key moves `units`.
double shiftOf(const std::optional<PositionKey>& key, const tarn::HudLayout& now, tarn::ScreenSize s, float units) {
    // Zero stands for "does not move along this axis", and probe() relies on it when it sorts
    // changes into across and down.
    if (!key) return 0.0;
    const tarn::check::KeyInfo* k = tarn::check::findKey(key->key);
    return pixelsFor(*key, s, k != nullptr && k->number != nullptr ? now.*(k->number) : 0.0f, units);
}

}  // namespace

Previewer::Previewer(tarn::simhost::RunOptions where, std::map<std::string, std::filesystem::path> scenarios)
    : where_(std::move(where)), scenarios_(std::move(scenarios)) {}

namespace {
// Moments kept for the tabs that show them.
constexpr std::size_t kKeptMoments = 16;
// The blank at the end belongs to the prefix: what follows it is digits alone, which addMoment
// reads back as a number.
constexpr std::string_view kMomentPrefix = "moment ";
}  // namespace

// The text is parsed here only to refuse a bad one early; the text itself is stored and parsed
// again for each run. It takes momentsMutex_ and not mutex_, so adding a moment does not wait for
// a picture being made. Numbers are not reused, so the name of a dropped moment becomes unknown
// and does not come to mean another one.
std::string Previewer::addMoment(const std::string& text, std::string& error) {
    tarn::simhost::Scenario checked;
    if (!tarn::simhost::parseScenario(text, "the moment", checked, error)) return {};
    std::lock_guard lock(momentsMutex_);
    const std::string name = std::string(kMomentPrefix) + std::to_string(nextMoment_++);
    moments_[name] = text;
    // The oldest goes: names count up, so it is the one with the smallest number.
    while (moments_.size() > kKeptMoments) {
        // Compared as numbers because the map orders names as text, where "moment 10" comes before
        // "moment 9".
        auto oldest = std::min_element(moments_.begin(), moments_.end(), [](const auto& a, const auto& b) {
            return std::stoull(a.first.substr(kMomentPrefix.size())) <
                   std::stoull(b.first.substr(kMomentPrefix.size()));
        });
        moments_.erase(oldest);
    }
    return name;
}

// The answer holds for this instant only: a moment may be dropped before its view is asked for,
// and scenarioOf then reports the unknown name.
bool Previewer::knows(const std::string& name) {
    std::lock_guard lock(momentsMutex_);
    return scenarios_.count(name) != 0 || moments_.count(name) != 0;
}

bool Previewer::runOn(const ViewRequest& request, const fs::path& gameDir, std::int32_t last,
                      tarn::simhost::ScenarioRun& done, std::string& error, std::span<const HostText> changed) {
    // Loaded afresh for every run, since changeTexts alters it and the run takes it by move.
    tarn::simhost::Scenario s;
    if (!scenarioOf(request.scenario, s, error)) return false;
    changeTexts(s, changed);
    // Its runs only read the game folder's files: linked, not copied.
    const tarn::simhost::RunOptions where{where_.plugin, gameDir, true};
    return last == kWholeRun
               ? tarn::simhost::runToTheEnd(std::move(s), where, request.width, request.height, done, error)
               : tarn::simhost::runUpTo(std::move(s), where, request.width, request.height, last, done, error);
}

bool Previewer::run(const ViewRequest& request, std::int32_t last, std::string& error) {
    // Marked invalid before anything can fail, so a failed run is never taken for a kept one;
    // keep() sets the flag again after success. The probe goes too, because its entries are
    // indices into the trace being replaced.
    kept_.valid = false;
    probe_.valid = false;
    // The new run records into the last one's storage, whose pages are in
    // memory already; the renderer, which knows a trace by its place in
    // memory and its length, forgets it.
    tarn::simhost::ScenarioRun done;
    done.trace = std::move(kept_.trace);
    kept_.trace.clear();
    renderer_.forgetTrace();
    // The mirror must be current before the run, which reads its files from there and not from the
    // game folder itself.
    if (!mirror(error) || !runOn(request, mirror_.path(), last, done, error)) return false;
    kept_.trace = std::move(done.trace);
    kept_.frames = done.frames;
    kept_.showFrame = done.show_frame;
    // The last frame the trace covers. With `last` 0, a show_frame of 120 and 300 frames it is
    // 120; for the whole run it is 300. keep() compares against it to see whether a later frame
    // needs another run.
    kept_.ranTo = last == kWholeRun ? done.frames : std::min(last == 0 ? done.show_frame : last, done.frames);
    kept_.screenWidth = done.screen_width;
    kept_.screenHeight = done.screen_height;
    return true;
}

// Compares a stamp for each file with that of the last pass and copies just what differs.
// `mirrored_` is replaced only at the end, so after a failure the old stamps stand and the next
// call copies the changed files again.
bool Previewer::mirror(std::string& error) {
    // Made on first use and then kept for the later runs.
    if (mirror_.path().empty() && !mirror_.make("tarnhud-serve-", error)) return false;
    const fs::path from = where_.game_dir / tarn::asset_path::kFolder;
    const fs::path to = mirror_.path() / tarn::asset_path::kFolder;
    std::map<fs::path, tarn::cli::sys::FileStamp> now;
    std::error_code ec;
    fs::create_directories(to, ec);
    for (fs::recursive_directory_iterator it(from, fs::directory_options::follow_directory_symlink, ec), end;
         !ec && it != end; it.increment(ec)) {
        const fs::path relative = it->path().lexically_relative(from);
        std::error_code e;
        if (it->is_directory(e)) {
            fs::create_directories(to / relative, e);
            continue;
        }
        tarn::cli::sys::FileStamp stamp;
        // A file skipped here does not get into `now`, so a copy of it from an earlier pass is
        // removed below.
        if (tarn::simhost::isTemporaryName(it->path()) || !tarn::cli::sys::fileStamp(it->path(), stamp)) continue;
        // Copied again also when the copy has gone (a cleaner of old
        // temporary files may have taken it).
        const auto was = mirrored_.find(relative);
        if (was == mirrored_.end() || !(was->second == stamp) || !fs::exists(to / relative, e)) {
            // A new file in its place: a run's folder may still link the old.
            fs::remove(to / relative, e);
            if (!tarn::simhost::copyFileShared(it->path(), to / relative, e)) {
                if (!fs::exists(it->path(), e)) continue;  // gone since it was listed
                error = it->path().string() + ": cannot copy it for the preview's runs";
                return false;
            }
        }
        // Recorded only once the copy is known to be in place.
        now[relative] = stamp;
    }
    // Must come before the removal below: after a listing cut short, files it never reached would
    // look deleted and lose their copies.
    if (ec) {
        error = from.string() + ": cannot read the asset folder: " + ec.message();
        return false;
    }
    // What was mirrored before and was not met in this pass has gone from the asset folder, so its
    // copy goes as well.
    for (const auto& [relative, stamp] : mirrored_) {
        if (now.count(relative) == 0) fs::remove(to / relative, ec);
    }
    mirrored_ = std::move(now);
    return true;
}

// An empty name is the demo, and a scenario file wins over a moment of the same name. Files are
// read again at each call, so an edited scenario takes effect with the next run.
bool Previewer::scenarioOf(const std::string& name, tarn::simhost::Scenario& out, std::string& error) {
    if (name.empty()) return tarn::simhost::demoScenario(out, error);
    const auto file = scenarios_.find(name);
    if (file != scenarios_.end()) return tarn::simhost::loadScenario(file->second, out, error);
    std::string text;
    {
        // The text is copied out under the lock and parsed after it, so a moment dropped meanwhile
        // does no harm and parsing holds up nobody.
        std::lock_guard lock(momentsMutex_);
        const auto moment = moments_.find(name);
        if (moment == moments_.end()) {
            error = "no scenario named " + name;
            return false;
        }
        text = moment->second;
    }
    return tarn::simhost::parseScenario(text, name, out, error);
}

// Makes kept_ hold a trace that covers the frame asked for, and fills in the view's frame numbers
// and size. The caller must hold mutex_. view, elements, moved and textureOf all come through
// here, so they agree on which frame a request means.
bool Previewer::keep(const ViewRequest& request, std::uint64_t generation, View& v) {
    if (!renderer_.error().empty()) {
        v.error = renderer_.error();
        return false;
    }
    // The frame is left out of the comparison: one trace serves many frames of the same scenario,
    // screen and generation.
    const bool same = kept_.valid && kept_.scenario == request.scenario && kept_.width == request.width &&
                      kept_.height == request.height && kept_.generation == generation;
    const auto start = std::chrono::steady_clock::now();
    // The frame a view opens on needs the frames up to it only; one asked
    // for by number (the slider's) has the whole run made.
    if (!same) {
        if (!run(request, request.frame >= 1 ? kWholeRun : 0, v.error)) return false;
        // The key is written only after the run succeeded, together with the flag that makes it
        // count.
        kept_.valid = true;
        kept_.scenario = request.scenario;
        kept_.width = request.width;
        kept_.height = request.height;
        kept_.generation = generation;
    }
    v.frames = kept_.frames;
    // A number outside the run falls back to the opening frame: 0, or 500 in a run of 300, shows
    // showFrame.
    v.frame = request.frame >= 1 && request.frame <= kept_.frames ? request.frame : kept_.showFrame;
    // Happens when the view was opened first and the slider moved after: a trace that ran to 120
    // does not hold frame 200. The scenario, screen and generation are those already in kept_, so
    // only the valid flag has to be set again.
    const bool further = v.frame > kept_.ranTo;
    if (further) {
        if (!run(request, kWholeRun, v.error)) return false;
        kept_.valid = true;
    }
    if (!same || further) v.runMs = msSince(start);
    v.width = kept_.screenWidth;
    v.height = kept_.screenHeight;
    return true;
}

View Previewer::view(const ViewRequest& request, std::uint64_t generation) {
    std::lock_guard lock(mutex_);
    // Remembered before drawing, so drawAhead repeats this request even if it fails now.
    lastAsked_ = request;
    return drawnView(request, generation);
}

// The picture is not returned but left in drawn_, where the next view() for the same request and
// generation finds it. Does nothing until a view has been asked for.
void Previewer::drawAhead(std::uint64_t generation) {
    std::lock_guard lock(mutex_);
    if (lastAsked_) drawnView(*lastAsked_, generation);
}

std::uint64_t Previewer::draws() {
    std::lock_guard lock(mutex_);
    return draws_;
}

// The caller must hold mutex_. The generation is part of the match, so a picture of older files is
// not handed out for a newer generation.
View Previewer::drawnView(const ViewRequest& request, std::uint64_t generation) {
    for (const Drawn& d : drawn_) {
        if (d.request == request && d.generation == generation) return d.view;
    }
    View v = draw(request, generation);
    // A failed view is not kept, so asking again tries again. The view dropped is the one drawn
    // longest ago, even if it was asked for since.
    if (v.error.empty()) {
        drawn_.push_back({request, generation, v});
        if (drawn_.size() > kDrawnViews) drawn_.pop_front();
    }
    return v;
}

View Previewer::draw(const ViewRequest& request, std::uint64_t generation) {
    View v;
    if (!keep(request, generation, v)) return v;
    ++draws_;
    auto start = std::chrono::steady_clock::now();
    // The picture takes the size the run reported, which may differ from the request's, where 0
    // stands for the scenario's own screen.
    picture_.width = v.width;
    picture_.height = v.height;
    renderer_.renderFrame(kept_.trace, v.frame, picture_);
    v.renderMs = msSince(start);
    start = std::chrono::steady_clock::now();
    if (!encoder_.encode(picture_, v.png, v.error)) return v;
    v.pngMs = msSince(start);
    v.calls = drawCallsOf(renderer_, kept_.trace, v.frame);
    return v;
}

// Finds which trace entries belong to which element: the plugin runs once more for each element
// with its keys or texts changed, and each changed frame is compared with the kept one, entry by
// entry. keep() must have succeeded for this frame first. The result lasts until another frame is
// probed or run() replaces the trace.
bool Previewer::probe(std::int32_t frame, std::string& error) {
    if (probe_.valid && probe_.frame == frame) return true;
    probe_ = {};
    // A copy of the asset folder, whose layout file each run changes.
    tarn::simhost::TempFolder scratch;
    if (!scratch.make("tarnhud-elements-", error)) return false;
    std::error_code ec;
    const fs::path assets = scratch.path() / tarn::asset_path::kFolder;
    fs::create_directories(assets, ec);
    tarn::simhost::copyFolderInto(where_.game_dir / tarn::asset_path::kFolder, assets, ec);
    if (ec) {
        error = "cannot copy the asset folder to find the elements: " + ec.message();
        return false;
    }
    const GameFiles files{where_.game_dir};
    // The shifts start from the values in force, while the text they are written into is the
    // layout file as it stands.
    const tarn::HudLayout now = files.inForce();
    const std::string layout = readWhole(files.layoutPath());
    const fs::path scratchLayout = GameFiles{scratch.path()}.layoutPath();
    const tarn::ScreenSize screen{kept_.screenWidth, kept_.screenHeight};
    const ViewRequest request{kept_.scenario, kept_.width, kept_.height, frame};
    const auto [first, last] = frameRange(kept_.trace, frame);
    tarn::simhost::Trace moved;
    for (const MovableElement& element : hudElements()) {
        // Moved by its position keys, or told by the texts it prints.
        const std::span<const HostText> texts = hostTextsOf(element.element);
        if (!element.movable() && texts.empty()) continue;
        // Each element starts from the unchanged text, so the shift of one does not carry over
        // into the run of the next.
        std::string text = layout;
        const auto shift = [&](const std::optional<PositionKey>& key, float units) {
            if (!key) return;
            const tarn::check::KeyInfo* k = tarn::check::findKey(key->key);
            text = rewriteValue(text, key->key, tarn::check::numberText(now.*(k->number) + units)).text;
        };
        shift(element.across, kProbeAcross);
        shift(element.down, kProbeDown);
        // The stream is a temporary that closes at the end of this statement, so the whole text is
        // in the file before the run reads it.
        std::ofstream(scratchLayout, std::ios::binary) << text;
        tarn::simhost::ScenarioRun run;
        // Calls runOn and not run(), which would throw away the kept trace this one is compared
        // with. It goes no further than the frame being probed.
        if (!runOn(request, scratch.path(), frame, run, error, texts)) return false;
        moved = std::move(run.trace);
        const auto [mFirst, mLast] = frameRange(moved, frame);
        // A frame that draws otherwise when changed is left out: nothing of
        // it can be said to be the element's.
        if (mLast - mFirst != last - first) continue;
        // The shifts in pixels, not in the keys' units, since the changes are stored per pixel
        // moved.
        const double across = shiftOf(element.across, now, screen, kProbeAcross);
        const double down = shiftOf(element.down, now, screen, kProbeDown);
        Probed found{std::string(element.name), {}, {}};
        for (std::size_t i = first; i < last; ++i) {
            tarn::simhost::TraceEntry& base = kept_.trace[i];
            tarn::simhost::TraceEntry& other = moved[mFirst + (i - first)];
            // Entries are paired by their place in the frame. One pair of different calls makes
            // all the pairing doubtful, so what was found for this element is dropped and it is
            // not added below.
            if (base.op.id() != other.op.id() || base.args.size() != other.args.size()) {
                found.follows.clear();
                found.entries.clear();
                break;
            }
            bool changed = false;
            const auto compare = [&](std::uint8_t arg, std::int8_t item) {
                const tarn::simhost::TraceScalar& a = scalarAt(base, arg, item);
                const tarn::simhost::TraceScalar& b = scalarAt(other, arg, item);
                // Only numbers can follow a position; scalars of other kinds are passed over.
                if (!isNumber(a) || !isNumber(b)) return;
                // With shifts of 2 pixels across and 16 down, a change of 4 counts as across: it
                // is 2 times the one and a quarter of the other, and the ratio nearer to 1 wins.
                const double d = numberOf(b) - numberOf(a);
                if (std::abs(d) < 1e-4) return;
                // Across or down: the nearer of the two shifts, by ratio.
                const bool isAcross = down == 0.0 || (across != 0.0 && std::abs(std::log(std::abs(d / across))) <
                                                                           std::abs(std::log(std::abs(d / down))));
                // Kept as change per pixel, with the other axis at zero: a change of 1 under a
                // shift of 2 across gives perAcross 0.5, so a move of 10 pixels adds 5.
                found.follows.push_back({i, arg, item, isAcross ? d / across : 0.0, isAcross ? 0.0 : d / down});
                changed = true;
            };
            for (std::uint8_t a = 0; a < base.args.size(); ++a) {
                compare(a, -1);
                const TraceValue& x = base.args[a];
                const TraceValue& y = other.args[a];
                // A different text marks the entry as the element's but adds nothing to `follows`,
                // as there is no number to move.
                if (x.kind == TraceValue::Kind::text && y.kind == TraceValue::Kind::text &&
                    x.text.str() != y.text.str())
                    changed = true;
                if (base.args[a].kind == TraceValue::Kind::list &&
                    base.args[a].items.size() == other.args[a].items.size()) {
                    // Lists are compared item by item only when their lengths agree.
                    for (std::int8_t k = 0; k < static_cast<std::int8_t>(base.args[a].items.size()); ++k) compare(a, k);
                }
            }
            // Added in rising order, which the binary searches in elements() and moved() depend
            // on.
            if (changed) found.entries.push_back(i);
        }
        if (!found.entries.empty()) probe_.elements.push_back(std::move(found));
    }
    // Set after the last element, so a probe that failed halfway is started over at the next call.
    probe_.valid = true;
    probe_.frame = frame;
    return true;
}

ElementsView Previewer::elements(const ViewRequest& request, std::uint64_t generation) {
    std::lock_guard lock(mutex_);
    ElementsView out;
    View v;
    // keep() reports into v.error and probe() into out.error, so the one that is filled tells
    // which step failed.
    if (!keep(request, generation, v) || !probe(v.frame, out.error)) {
        if (out.error.empty()) out.error = v.error;
        return out;
    }
    const std::vector<DrawCall> calls = drawCallsOf(renderer_, kept_.trace, v.frame);
    for (const Probed& p : probe_.elements) {
        // The box starts inside out, so the first call's bounds replace all four sides.
        PlacedElement e{p.name, {}, INFINITY, INFINITY, -INFINITY, -INFINITY};
        for (std::size_t c = 0; c < calls.size(); ++c) {
            if (!std::binary_search(p.entries.begin(), p.entries.end(), calls[c].entry)) continue;
            e.calls.push_back(static_cast<int>(c));
            e.left = std::min(e.left, calls[c].left);
            e.top = std::min(e.top, calls[c].top);
            e.right = std::max(e.right, calls[c].right);
            e.bottom = std::max(e.bottom, calls[c].bottom);
        }
        // An element whose changed entries include no draw call has no box and is left out.
        if (!e.calls.empty()) out.elements.push_back(std::move(e));
    }
    return out;
}

// Changes the kept trace in place, draws the frame, puts the numbers back and cuts out the part
// that changed. No plugin run is needed once the frame has been probed, which suits repeated calls
// with new distances. The trace must leave here as it came, because later views and probes use it.
MovedPatch Previewer::moved(const ViewRequest& request, std::uint64_t generation, std::string_view element, double dx,
                            double dy) {
    std::lock_guard lock(mutex_);
    MovedPatch out;
    // Elements known only by their texts stop here, since no key gives them a distance to move by.
    if (movableElement(element) == nullptr) {
        out.error = "no layout key moves " + std::string(element);
        return out;
    }
    View v;
    if (!keep(request, generation, v) || !probe(v.frame, out.error)) {
        if (out.error.empty()) out.error = v.error;
        return out;
    }
    const auto p = std::find_if(probe_.elements.begin(), probe_.elements.end(),
                                [&](const Probed& e) { return e.name == element; });
    if (p == probe_.elements.end()) {
        out.error = std::string(element) + " is not drawn in this frame";
        return out;
    }
    const auto start = std::chrono::steady_clock::now();
    // Where it was: the box of its calls now.
    const std::vector<DrawCall> calls = drawCallsOf(renderer_, kept_.trace, v.frame);
    double left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
    for (const DrawCall& c : calls) {
        if (!std::binary_search(p->entries.begin(), p->entries.end(), c.entry)) continue;
        left = std::min(left, c.left);
        top = std::min(top, c.top);
        right = std::max(right, c.right);
        bottom = std::max(bottom, c.bottom);
    }
    // Drawn with its numbers moved, then put back as they were.
    std::vector<double> kept;
    for (const Follow& f : p->follows) {
        tarn::simhost::TraceScalar& s = scalarAt(kept_.trace[f.entry], f.arg, f.item);
        // A float widened to double and narrowed again comes back the same, so putting it back is
        // exact.
        kept.push_back(numberOf(s));
        // With perAcross 1 and `dx` 10, a left edge of 100 becomes 110. Integer arguments are
        // rounded to the nearest whole number.
        const double to = numberOf(s) + f.perAcross * dx + f.perDown * dy;
        if (s.kind == TraceValue::Kind::real)
            s.real = static_cast<float>(to);
        else
            s.integer = static_cast<std::int64_t>(std::llround(to));
    }
    // The numbers changed in place, so the trace has the same address and length as before and the
    // renderer would take it for the one it knows.
    renderer_.forgetTrace();
    // A reference to the image drawFrame returns, not a copy: the patch must be cut from it before
    // the renderer draws again.
    const tarn::simhost::render::Image& frame = renderer_.drawFrame(kept_.trace, v.frame, v.width, v.height);
    // No return may come between the change above and this loop, or the kept trace would stay
    // moved.
    for (std::size_t i = 0; i < p->follows.size(); ++i) {
        const Follow& f = p->follows[i];
        tarn::simhost::TraceScalar& s = scalarAt(kept_.trace[f.entry], f.arg, f.item);
        if (s.kind == TraceValue::Kind::real)
            s.real = static_cast<float>(kept[i]);
        else
            s.integer = static_cast<std::int64_t>(std::llround(kept[i]));
    }
    // Forgotten a second time, because what the renderer knows now is the trace with the moved
    // numbers.
    renderer_.forgetTrace();
    // The box around where it was and where it goes.
    const auto clampX = [&](double x) { return std::clamp(static_cast<int>(std::floor(x)), 0, v.width); };
    const auto clampY = [&](double y) { return std::clamp(static_cast<int>(std::floor(y)), 0, v.height); };
    // For an element from 100 to 150 moved 20 to the right, the patch starts at 96 and ends before
    // 175, so it is 79 wide. Covering the old place as well lets the patch wipe the element from
    // there.
    out.left = clampX(std::min(left, left + dx) - kPatchMargin);
    out.top = clampY(std::min(top, top + dy) - kPatchMargin);
    // The added 1 makes up for rounding down, as the right and bottom edges are exclusive; that is
    // also why the clamp allows the full width and height.
    const int r = clampX(std::max(right, right + dx) + kPatchMargin + 1);
    const int b = clampY(std::max(bottom, bottom + dy) + kPatchMargin + 1);
    out.width = std::max(0, r - out.left);
    out.height = std::max(0, b - out.top);
    tarn::simhost::render::Image patch(out.width, out.height);
    for (int y = 0; y < out.height; ++y) {
        // Four bytes a pixel, so the left offset and the row length are both multiplied by 4.
        std::copy_n(frame.row(out.top + y) + static_cast<std::size_t>(out.left) * 4,
                    static_cast<std::size_t>(out.width) * 4, patch.row(y));
    }
    // When both places lie outside the picture nothing is encoded: the PNG stays empty and no
    // error is set.
    if (out.width > 0 && out.height > 0) tarn::simhost::render::encodePng(patch, out.png, out.error);
    out.ms = msSince(start);
    return out;
}

}  // namespace tarn::serve

namespace tarn::serve {

// `call` counts the draw calls of the frame that keep() settles on for this request, so it must
// come from a view of the same request and generation.
std::shared_ptr<const tarn::simhost::SimTexture> Previewer::textureOf(const ViewRequest& request,
                                                                      std::uint64_t generation, std::size_t call,
                                                                      std::string& error) {
    std::lock_guard lock(mutex_);
    View v;
    if (!keep(request, generation, v)) {
        error = v.error;
        return nullptr;
    }
    const std::vector<DrawCall> calls = drawCallsOf(renderer_, kept_.trace, v.frame);
    if (call >= calls.size()) {
        error = "no draw call " + std::to_string(call) + " in this frame";
        return nullptr;
    }
    const tarn::simhost::TraceArgs& args = kept_.trace[calls[call].entry].args;
    // The texture is looked for in the call's first argument; a call without arguments, or with
    // another kind of value there, has none to give.
    if (args.size() == 0 || args[0].kind != TraceValue::Kind::texture || !args[0].texture) {
        error = "draw call " + std::to_string(call) + " draws no texture";
        return nullptr;
    }
    // The pointer shares ownership, so the texture outlives the lock and a later run that replaces
    // the trace.
    return args[0].texture;
}

}  // namespace tarn::serve
