// The workbench's renderer: replays a trace of host calls into pictures.
// It keeps the host's global text state and render states itself, from
// the trace's set_* entries, and draws every drawing entry of a frame over
// a backdrop; it knows nothing of the plugin beyond the trace.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "simhost/render/host_pictures.h"
#include "simhost/render/image.h"
#include "simhost/render/raster.h"
#include "simhost/render/text.h"
#include "simhost/formats/trace.h"

namespace tarn::simhost::render {

// The host fonts' folder: fonts/ beside the running executable, where the
// build puts them.
std::filesystem::path defaultFontFolder();

// Where one entry draws on the screen: the box around its pixels' corners,
// in pixels, and what it draws (a texture's name or a text).
struct DrawnBox {
    std::string label;
    double left = 0, top = 0, right = 0, bottom = 0;
};

class HudRenderer {
public:
    explicit HudRenderer(const std::filesystem::path& fontDir = defaultFontFolder());

    // Empty when the fonts loaded, else what failed.
    const std::string& error() const { return text_.error(); }

    // A picture to use as the backdrop, scaled to each screen (null: the
    // generated scene). Its own alpha is laid over black.
    void setBackground(std::shared_ptr<const Image> picture);

    // Back to the host's starting states.
    void reset();
    // One trace entry: its state change, and its drawing into `frame` when
    // `frame` is not null.
    void apply(const TraceEntry& entry, Image* frame);
    // The backdrop for the frame's size, into the frame.
    void drawBackdrop(Image& frame);

    // Frame `frame` of `trace` on a width x height screen: the states the
    // entries before it leave, then the backdrop and the frame's drawing.
    // The renderer remembers the trace by its place in memory and its
    // length: a trace changed in place between calls must be handed to a
    // fresh renderer, or to this one after forgetTrace().
    Image renderFrame(const Trace& trace, std::int32_t frame, int width, int height);
    // The same into `picture`, whose width and height give the screen; its
    // pixel buffer is reused.
    void renderFrame(const Trace& trace, std::int32_t frame, Image& picture);
    // The next renderFrame replays its trace from the first entry.
    void forgetTrace();
    // The same into the renderer's own picture, which stays as it is until
    // the next call; only the parts the call before drew are put back to
    // the backdrop first, as nothing else can change that picture.
    const Image& drawFrame(const Trace& trace, std::int32_t frame, int width, int height);

    // Where `entry` draws, with the states the entries before it left; false
    // for an entry that draws nothing (not finite, or text that prints
    // nothing) and for the host's own pictures.
    bool drawnBox(const TraceEntry& entry, DrawnBox& box);

    const TextState& textState() const { return textState_; }
    const RenderStates& renderStates() const { return states_; }
    TextEngine& text() { return text_; }

private:
    static int opNumber(TraceOp op);
    void apply(const TraceEntry& entry, int op, Image* frame);
    // The drawing of operation `op` into `frame`.
    void draw(int op, const TraceArgs& args, Image& frame);
    void prepareBackdrop(int width, int height);
    // The entries of `trace` up to and with frame `frame`, that frame's
    // drawing into `picture`.
    void replay(const Trace& trace, std::int32_t frame, Image& picture);

    TextEngine text_;
    HostPictures pictures_;
    TextState textState_;
    RenderStates states_;
    std::shared_ptr<const Image> background_;
    Image backdrop_;  // for the size it was last made for
    std::uint64_t backdropsMade_ = 0;
    // drawFrame's picture, the backdrop it holds (a count of backdropsMade_;
    // 0: none) and what was drawn over it.
    Image own_;
    std::uint64_t ownBackdrop_ = 0;
    Damage ownDrawn_;
    const TraceEntry* opsOf_ = nullptr;  // the trace whose operation numbers ops_ holds
    std::vector<std::int16_t> ops_;
    // The states before the first entry of the frame drawn last.
    struct Resume {
        bool valid = false;
        std::int32_t frame = 0;
        std::size_t index = 0;
        TextState text;
        RenderStates states;
    } resume_;
};

}  // namespace tarn::simhost::render
