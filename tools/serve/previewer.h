// The pictures of the preview page: the plugin run in the simulated host
// on the game folder's current files, one frame drawn and encoded as PNG,
// with the bounds of that frame's draw calls.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "simhost/files/temp_folder.h"
#include "simhost/render/png_io.h"
#include "simhost/render/renderer.h"
#include "simhost/scenario/scenario_run.h"
#include "simhost/host/screens.h"
#include "tools/serve/draw_calls.h"
#include "tools/system.h"

namespace tarn::serve {

// What the page asks for.
struct ViewRequest {
    std::string scenario;  // a name of scenarios(); empty: the built-in demo
    int width = 0;         // 0: the scenario's own screen (kDemoScreen for the demo)
    int height = 0;
    std::int32_t frame = 0;  // from 1; 0: the scenario's show_frame, else its last
    bool operator==(const ViewRequest&) const = default;
};

struct View {
    std::string error;  // empty when drawn
    std::int32_t frames = 0;
    std::int32_t frame = 0;
    int width = 0, height = 0;
    std::string png;
    std::vector<DrawCall> calls;
    double runMs = 0, renderMs = 0, pngMs = 0;  // this request's costs; run 0 when the trace was kept
};

// The screens the page offers beside a custom one.
using Screen = tarn::ScreenSize;
inline constexpr const auto& kScreens = tarn::simhost::kShownScreens;
// The largest screen side the page may ask for.
constexpr int kMaxServeSide = 4096;

// An element of the frame shown: the draw calls it makes
// (indices into View::calls) and the box around them, in pixels.
struct PlacedElement {
    std::string name;
    std::vector<int> calls;
    double left = 0, top = 0, right = 0, bottom = 0;
};
struct ElementsView {
    std::string error;
    std::vector<PlacedElement> elements;
};

// The part of the picture an element moved by some pixels changes, drawn
// without writing any file.
struct MovedPatch {
    std::string error;
    int left = 0, top = 0, width = 0, height = 0;
    std::string png;
    double ms = 0;  // drawing and encoding
};

struct HostText;  // a text an element prints (elements.h)

class Previewer {
public:
    // `scenarios`: name -> file.
    Previewer(tarn::simhost::RunOptions where, std::map<std::string, std::filesystem::path> scenarios);

    const std::map<std::string, std::filesystem::path>& scenarios() const { return scenarios_; }

    // A moment from the page: a scenario's text, checked, kept under the name
    // returned (the last few are kept); empty with `error` when it is none.
    std::string addMoment(const std::string& text, std::string& error);
    // Whether `name` names a scenario file or a moment kept.
    bool knows(const std::string& name);
    // Empty when the renderer's fonts loaded.
    const std::string& error() const { return renderer_.error(); }

    // The picture for `request` from the files as they are at `generation`:
    // the run is kept until the generation, scenario or screen changes, and
    // the last views drawn are kept, so that the tabs showing one view have
    // it drawn once for them all.
    View view(const ViewRequest& request, std::uint64_t generation);
    // Draws the view asked for last, at `generation`, ready for its next asking.
    void drawAhead(std::uint64_t generation);
    // How many pictures have been drawn and encoded.
    std::uint64_t draws();

    // The elements of the frame `request` shows, found by running the plugin
    // again with each one's position keys changed, or for a text no key
    // moves (the big message, the text box) with its texts changed: what
    // changes is that element's. Kept with the run.
    ElementsView elements(const ViewRequest& request, std::uint64_t generation);
    // The picture with `element` moved `dx`, `dy` pixels: its entries' numbers
    // as its position keys move them, as the runs of elements() measured;
    // the box around where it was and where it goes, as a PNG.
    MovedPatch moved(const ViewRequest& request, std::uint64_t generation, std::string_view element, double dx,
                     double dy);

    // The texture draw call `call` (an index into View::calls) draws; null
    // for a call that draws none.
    std::shared_ptr<const tarn::simhost::SimTexture> textureOf(const ViewRequest& request, std::uint64_t generation,
                                                               std::size_t call, std::string& error);

private:
    View drawnView(const ViewRequest& request, std::uint64_t generation);
    View draw(const ViewRequest& request, std::uint64_t generation);
    // A run up to frame `last` (0: the frame the scenario opens on), or the
    // whole run for kWholeRun.
    static constexpr std::int32_t kWholeRun = -1;
    bool run(const ViewRequest& request, std::int32_t last, std::string& error);
    // The run of `request` on the game folder `gameDir` into `done`, with
    // the host texts `changed` changed (see elements.h).
    bool runOn(const ViewRequest& request, const std::filesystem::path& gameDir, std::int32_t last,
               tarn::simhost::ScenarioRun& done, std::string& error, std::span<const HostText> changed = {});
    // Brings the mirror up to date with the game folder's asset folder,
    // file by file.
    bool mirror(std::string& error);
    bool keep(const ViewRequest& request, std::uint64_t generation, View& v);
    bool probe(std::int32_t frame, std::string& error);
    // The scenario of that name (a file's or a moment's), or the demo for "".
    bool scenarioOf(const std::string& name, tarn::simhost::Scenario& out, std::string& error);

    tarn::simhost::RunOptions where_;
    std::map<std::string, std::filesystem::path> scenarios_;
    std::mutex momentsMutex_;
    std::uint64_t nextMoment_ = 1;
    std::map<std::string, std::string> moments_;  // name -> scenario text
    std::mutex mutex_;                            // one run and one renderer for all requests
    // A copy of the asset folder the runs link their files from: linking
    // the user's own would change their change times, which the watch sees.
    tarn::simhost::TempFolder mirror_;
    std::map<std::filesystem::path, tarn::cli::sys::FileStamp> mirrored_;  // by path in the asset folder
    tarn::simhost::render::HudRenderer renderer_;
    tarn::simhost::render::Image picture_;
    tarn::simhost::render::PngEncoder encoder_;  // the views' pictures
    struct Drawn {
        ViewRequest request;
        std::uint64_t generation;
        View view;
    };
    std::deque<Drawn> drawn_;  // the last views drawn, the newest last
    std::uint64_t draws_ = 0;
    std::optional<ViewRequest> lastAsked_;
    // The run kept, and what it was made for.
    struct Kept {
        bool valid = false;
        std::string scenario;
        int width = 0, height = 0;
        std::uint64_t generation = 0;
        tarn::simhost::Trace trace;
        std::int32_t frames = 0;
        std::int32_t showFrame = 0;  // the frame a view opens on
        std::int32_t ranTo = 0;      // the last frame the trace holds
        int screenWidth = 0, screenHeight = 0;
    } kept_;

    // How the kept run's entries of one frame follow an element's position
    // keys: each number that moved in that element's run, with how far per
    // pixel the element moved across and down; none for an element no key
    // moves.
    struct Follow {
        std::size_t entry;
        std::uint8_t arg;
        std::int8_t item;           // -1: the argument itself
        double perAcross, perDown;  // its change per pixel the element moves
    };
    struct Probed {
        std::string name;
        std::vector<Follow> follows;
        std::vector<std::size_t> entries;  // the entries that change, in order
    };
    struct Probe {
        bool valid = false;
        std::int32_t frame = 0;
        std::vector<Probed> elements;
    } probe_;
};

}  // namespace tarn::serve
