// The trace renderer.
#include "simhost/render/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string_view>
#include <unordered_map>

#include "simhost/render/backdrop.h"
#include "simhost/system.h"
#include "simhost/host/textures.h"

namespace tarn::simhost::render {

namespace {

using Args = TraceArgs;
// Stands for a number that is missing or of the wrong kind. Unlike 0 it can't pass for a real
// coordinate: boxAround rejects it through std::isfinite.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Integers are accepted because a whole coordinate may be traced as one; a boolean or text gives
// NaN, as an index past the end does.
template <class List>  // arguments, or a list's items
float real(const List& a, std::size_t i) {
    if (i >= a.size()) return kNaN;
    if (a[i].kind == TraceValue::Kind::real) return a[i].real;
    if (a[i].kind == TraceValue::Kind::integer) return static_cast<float>(a[i].integer);
    return kNaN;
}

// A real is not truncated to an integer: it yields `otherwise`, just like a missing argument.
// Callers choose that default to suit what absence should mean, 0 for flags and -1 for render
// states.
std::int64_t integer(const Args& a, std::size_t i, std::int64_t otherwise = 0) {
    if (i >= a.size()) return otherwise;
    if (a[i].kind == TraceValue::Kind::integer) return a[i].integer;
    if (a[i].kind == TraceValue::Kind::boolean) return a[i].boolean ? 1 : 0;
    return otherwise;
}

bool boolean(const Args& a, std::size_t i) { return integer(a, i) != 0; }

// Keeps the low eight bits, so values wrap instead of clamping: 256 becomes 0 and -1 becomes 255.
std::uint8_t channel(const TraceScalar& v) { return static_cast<std::uint8_t>(v.integer & 0xFF); }

// An argument that is missing or has fewer than four items gives opaque white, which leaves a
// modulated texture's own colours unchanged. Items after the fourth are ignored.
Colour colour(const Args& a, std::size_t i) {
    if (i >= a.size() || a[i].items.size() < 4) return Colour{255, 255, 255, 255};
    const auto& c = a[i].items;
    return Colour{channel(c[0]), channel(c[1]), channel(c[2]), channel(c[3])};
}

// The four floats of a rect (left, bottom, right, top) or two of a point.
bool reals(const Args& a, std::size_t i, float* out, std::size_t n) {
    // Only the item count decides the result. An item that is not a number still passes and
    // arrives as NaN, so a true return does not mean the coordinates are finite. On false `out` is
    // left unwritten.
    if (i >= a.size() || a[i].items.size() < n) return false;
    for (std::size_t k = 0; k < n; ++k) out[k] = real(a[i].items, k);
    return true;
}

// The pointer is borrowed from the argument's owner, so it may be used only while the trace entry
// lives.
const SimTexture* texture(const Args& a, std::size_t i) {
    return i < a.size() && a[i].kind == TraceValue::Kind::texture ? a[i].texture.get() : nullptr;
}

std::string_view textArg(const Args& a, std::size_t i) {
    return i < a.size() && a[i].kind == TraceValue::Kind::text ? std::string_view(a[i].text.str()) : std::string_view();
}

// A sprite rect's corners: texture coordinates for its top-left, top-right,
// bottom-left and bottom-right corners.
void rectCorners(const float r[4], const float uv[8], Corner k[4]) {
    // Corners go out in drawQuad's order, bottom edge first, while `uv` lists the top edge first;
    // hence corner 0 takes uv[4] and uv[5]. With kWholeTexture the left bottom corner gets (0, 1)
    // and the left top one (0, 0).
    const double left = r[0], bottom = r[1], right = r[2], top = r[3];
    k[0] = Corner{left, bottom, uv[4], uv[5]};
    k[1] = Corner{right, bottom, uv[6], uv[7]};
    k[2] = Corner{left, top, uv[0], uv[1]};
    k[3] = Corner{right, top, uv[2], uv[3]};
}

// Four (u, v) pairs in the order rectCorners expects: top-left, top-right, bottom-left,
// bottom-right. v grows downwards.
constexpr float kWholeTexture[8] = {0, 0, 1, 0, 0, 1, 1, 1};

// The operations the renderer acts on are the trace's own.
using Op = TraceOpId;

// The global text state's set_* operations; false for any other operation.
bool setTextState(TextState& t, Op op, const Args& a) {
    // A true result tells apply that the entry is used up and draws nothing. Missing arguments are
    // still stored through the readers' defaults: NaN for numbers, white for colours, false for
    // switches.
    switch (op) {
        case Op::set_text_scale:
            t.scale_x = real(a, 0);
            t.scale_y = real(a, 1);
            break;
        case Op::set_text_colour: t.colour = colour(a, 0); break;
        case Op::set_text_edge: t.edge = static_cast<std::int32_t>(integer(a, 0)); break;
        case Op::set_text_edge_colour: t.edge_colour = colour(a, 0); break;
        case Op::set_text_font: t.font = static_cast<std::int32_t>(integer(a, 0)); break;
        // Right alignment and centring exclude each other: switching one on
        // switches the other off.
        case Op::set_text_right_align:
            t.right_align = boolean(a, 0);
            if (t.right_align) t.centre = false;
            break;
        case Op::set_text_centre:
            t.centre = boolean(a, 0);
            if (t.centre) t.right_align = false;
            break;
        case Op::set_text_proportional: t.proportional = boolean(a, 0); break;
        case Op::set_text_background: t.background = boolean(a, 0); break;
        case Op::set_text_background_colour: t.background_colour = colour(a, 0); break;
        case Op::set_text_option_a: t.option_a = boolean(a, 0); break;
        case Op::set_text_option_b: t.option_b = boolean(a, 0); break;
        // The host's third text option switches right alignment off (and
        // leaves centring as it is).
        case Op::text_option_c:
            ++t.option_c_calls;
            t.right_align = false;
            break;
        case Op::set_text_wrap_x: t.wrap_x = real(a, 0); break;
        case Op::set_text_centre_width: t.centre_width = real(a, 0); break;
        case Op::set_text_right_wrap: t.right_wrap = real(a, 0); break;
        case Op::set_text_alpha: t.alpha = real(a, 0); break;
        case Op::set_text_rotation: t.rotation = real(a, 0); break;
        case Op::set_text_rotation_centre:
            t.rotation_cx = real(a, 0);
            t.rotation_cy = real(a, 1);
            break;
        default: return false;
    }
    return true;
}

// set_render_state (state, value): the states the pictures depend on.
void setRenderState(RenderStates& states, const Args& a) {
    // A missing or non-integer value reads as -1. The blend cases refuse that and keep the old
    // factor, whereas vertex alpha takes it as on, since it is not 0.
    const std::int64_t state = integer(a, 0, -1);
    const std::int64_t value = integer(a, 1, -1);
    switch (state) {
        // The raster comes from the argument's texture, not from `value`. Holding it by shared
        // pointer keeps it alive for later raster quads; a missing argument clears it, and those
        // quads are then drawn flat.
        case tarn::render_state::kTextureRaster: states.raster = a.size() > 1 ? a[1].texture : nullptr; break;
        case tarn::render_state::kAddressing: states.addressing = static_cast<std::int32_t>(value); break;
        case tarn::render_state::kDepthTest: states.depth_test = value; break;
        case tarn::render_state::kShading: states.shading = value; break;
        case tarn::render_state::kDepthWrite: states.depth_write = value; break;
        case tarn::render_state::kFilter: states.filter = static_cast<std::int32_t>(value); break;
        // Blend factors outside the host's ten leave the factor as it was.
        case tarn::render_state::kSourceBlend:
            if (value >= kBlendZero && value <= kBlendInvDestColour)
                states.src_blend = static_cast<std::int32_t>(value);
            break;
        case tarn::render_state::kDestBlend:
            if (value >= kBlendZero && value <= kBlendInvDestColour)
                states.dst_blend = static_cast<std::int32_t>(value);
            break;
        case tarn::render_state::kVertexAlpha: states.vertex_alpha = value != 0; break;
        default: break;
    }
}

// Where a sprite routine's corners fall (rects, rects with texture
// coordinates, quads and flat rects), their texture, colour and texture
// coordinates; false for another operation or arguments it cannot draw.
struct SpriteDrawing {
    // In the order drawQuad wants them, so they can be passed on unchanged.
    Corner corners[4];
    // Borrowed from the entry's arguments; null makes drawQuad fill with the plain colour.
    const SimTexture* texture = nullptr;
    Colour colour{};
};

// Both drawSprite and drawnBox go through here, so the box reported for a sprite comes from the
// same corners that are drawn. A new sprite operation needs a case here and one in
// HudRenderer::draw.
bool spriteDrawing(Op op, const Args& a, SpriteDrawing& d) {
    switch (op) {
        case Op::draw_sprite_rect: {
            float r[4];
            if (!reals(a, 1, r, 4)) return false;
            rectCorners(r, kWholeTexture, d.corners);
            d.texture = texture(a, 0);
            d.colour = colour(a, 2);
            return true;
        }
        case Op::draw_sprite_rect_uv: {
            float r[4];
            // Texture, rect and colour take arguments 0 to 2 and the eight texture coordinates
            // take 3 to 10, which makes eleven.
            if (!reals(a, 1, r, 4) || a.size() < 11) return false;
            float uv[8];
            for (std::size_t i = 0; i < 8; ++i) uv[i] = real(a, 3 + i);
            rectCorners(r, uv, d.corners);
            d.texture = texture(a, 0);
            d.colour = colour(a, 2);
            return true;
        }
        case Op::draw_sprite_quad: {
            float p[4][2];
            for (std::size_t i = 0; i < 4; ++i) {
                // Each corner is its own point argument, 1 to 4, which moves the colour to
                // argument 5. One incomplete point drops the whole quad.
                if (!reals(a, 1 + i, p[i], 2)) return false;
            }
            // (left, bottom), (right, bottom), (left, top), (right, top).
            const Corner k[4] = {
                {p[0][0], p[0][1], 0, 1}, {p[1][0], p[1][1], 1, 1}, {p[2][0], p[2][1], 0, 0}, {p[3][0], p[3][1], 1, 0}};
            std::copy(std::begin(k), std::end(k), d.corners);
            d.texture = texture(a, 0);
            d.colour = colour(a, 5);
            return true;
        }
        case Op::draw_filled_rect: {
            float r[4];
            // There is no texture argument, so the rect and colour sit one place earlier than in
            // the sprite operations and d.texture stays null.
            if (!reals(a, 0, r, 4)) return false;
            rectCorners(r, kWholeTexture, d.corners);
            d.colour = colour(a, 1);
            return true;
        }
        default: return false;
    }
}

// The host's 2D sprite routines blend with their colour's alpha whatever
// the vertex alpha state says.
void drawSprite(Op op, const Args& a, Image& frame, const RenderStates& states) {
    SpriteDrawing d;
    if (!spriteDrawing(op, a, d)) return;
    // The override goes into a copy because `states` is the renderer's running state: a raster
    // quad later in the trace must still see the vertex alpha that was set.
    RenderStates sprite = states;
    sprite.vertex_alpha = true;
    drawQuad(frame, d.corners, d.texture, d.colour, sprite);
}

// draw_raster_quad (x, y, z, half width, half height, r, g, b, intensity,
// 1/z, alpha): a screen-facing square about (x, y).
void rasterQuadCorners(const Args& a, Corner k[4]) {
    // Arguments 3 and 4 are half sizes, so x = 100 with a half width of 8 spans 92 to 108. y grows
    // downwards, so y + hh is the bottom edge and takes v = 1. The depth values, arguments 2 and
    // 9, are not used.
    const double x = real(a, 0), y = real(a, 1), hw = real(a, 3), hh = real(a, 4);
    const Corner corners[4] = {
        {x - hw, y + hh, 0, 1}, {x + hw, y + hh, 1, 1}, {x - hw, y - hh, 0, 0}, {x + hw, y - hh, 1, 0}};
    std::copy(std::begin(corners), std::end(corners), k);
}

// draw_raster_quad with the raster of render state 1; it obeys the vertex
// alpha state, and the intensity scales the colour.
void drawRasterQuad(const Args& a, Image& frame, const RenderStates& states) {
    // The clamp keeps the scaled channels within a byte; a larger intensity would wrap in the cast
    // below.
    const std::int64_t intensity = std::clamp<std::int64_t>(integer(a, 8), 0, 255);
    auto lit = [&](std::size_t i) {
        // Adding 127 before dividing rounds to the nearest value: channel 200 at intensity 127 is
        // 25400 / 255 = 99.6, and 25527 / 255 gives 100. Intensity 255 leaves a channel as it was,
        // and a missing channel counts as a default value.
        return static_cast<std::uint8_t>(
            (static_cast<std::int64_t>(channel(a.size() > i ? a[i] : TraceValue{})) * intensity + 127) / 255);
    };
    // Alpha is not scaled by the intensity; only its low byte counts, and a missing alpha is 0.
    const Colour c{lit(5), lit(6), lit(7), static_cast<std::uint8_t>(integer(a, 10) & 0xFF)};
    Corner k[4];
    rasterQuadCorners(a, k);
    drawQuad(frame, k, states.raster.get(), c, states);
}

// The box around four corners; false when one is not finite.
bool boxAround(const Corner k[4], DrawnBox& box) {
    // Starting from an inside-out box lets the first corner set all four sides.
    box.left = box.top = INFINITY;
    box.right = box.bottom = -INFINITY;
    for (int i = 0; i < 4; ++i) {
        // The test has to be explicit: std::min and std::max as called here would keep the old
        // bound when given a NaN, and the bad corner would go unnoticed. On false the box is only
        // partly filled and must not be used.
        if (!std::isfinite(k[i].x) || !std::isfinite(k[i].y)) return false;
        box.left = std::min(box.left, k[i].x);
        box.right = std::max(box.right, k[i].x);
        box.top = std::min(box.top, k[i].y);
        box.bottom = std::max(box.bottom, k[i].y);
    }
    return true;
}

}  // namespace

std::filesystem::path defaultFontFolder() { return sys::executableFolder() / "fonts"; }

HudRenderer::HudRenderer(const std::filesystem::path& fontDir) : text_(fontDir) {}

void HudRenderer::setBackground(std::shared_ptr<const Image> picture) {
    background_ = std::move(picture);
    // Emptying the cache makes the next prepareBackdrop rebuild even at an unchanged size. A null
    // picture brings back the generated backdrop.
    backdrop_ = Image();
}

// The resume point, the operation numbers and the backdrop survive this. replay relies on these
// defaults when it has to start from the first entry.
void HudRenderer::reset() {
    textState_ = TextState{};
    states_ = RenderStates{};
}

// The frame's width and height must be set beforehand; its pixels are replaced whole.
void HudRenderer::drawBackdrop(Image& frame) {
    prepareBackdrop(frame.width, frame.height);
    frame.rgba = backdrop_.rgba;
}

void HudRenderer::prepareBackdrop(int width, int height) {
    Image frame;
    frame.width = width;
    frame.height = height;
    // The backdrop is kept between frames and rebuilt only when the size changes or setBackground
    // has emptied it.
    if (backdrop_.width != frame.width || backdrop_.height != frame.height || backdrop_.rgba.empty()) {
        if (background_) {
            backdrop_ = scaledImage(*background_, frame.width, frame.height);
            // Blending the scaled picture over a fresh image settles its transparency once here,
            // so frames can start from a plain byte copy.
            Image black(frame.width, frame.height);
            drawImage(black, backdrop_, 0, 0);
            backdrop_ = std::move(black);
        } else {
            backdrop_ = generatedBackdrop(frame.width, frame.height);
        }
        // drawFrame compares this count to learn that its picture was built on an older backdrop,
        // so it has to rise with every rebuild.
        ++backdropsMade_;
    }
}

Image HudRenderer::renderFrame(const Trace& trace, std::int32_t frame, int width, int height) {
    Image picture;
    // Only the size is set here; the overload below allocates and fills the pixels.
    picture.width = width;
    picture.height = height;
    renderFrame(trace, frame, picture);
    return picture;
}

void HudRenderer::renderFrame(const Trace& trace, std::int32_t frame, Image& picture) {
    reset();
    prepareBackdrop(picture.width, picture.height);
    // memcpy needs the destination to have the backdrop's size already. Whatever the picture held
    // before is overwritten.
    resizePixels(picture.rgba, backdrop_.rgba.size());
    std::memcpy(picture.rgba.data(), backdrop_.rgba.data(), backdrop_.rgba.size());
    replay(trace, frame, picture);
}

// The reference is to the renderer's own picture, which the next call draws over. Reusing it means
// only the tiles touched last time need restoring, not the whole frame.
const Image& HudRenderer::drawFrame(const Trace& trace, std::int32_t frame, int width, int height) {
    reset();
    prepareBackdrop(width, height);
    // Restoring tiles is right only if the untouched ones still show this very backdrop, so both
    // its build count and the size must match.
    if (ownBackdrop_ == backdropsMade_ && own_.width == width && own_.height == height) {
        ownDrawn_.restore(backdrop_, own_);
    } else {
        own_.width = width;
        own_.height = height;
        resizePixels(own_.rgba, backdrop_.rgba.size());
        std::copy(backdrop_.rgba.begin(), backdrop_.rgba.end(), own_.rgba.begin());
        ownBackdrop_ = backdropsMade_;
    }
    // Must follow the restore above, which still needs the previous frame's marks.
    ownDrawn_.reset(width, height);
    // The picture marks what its drawing changes while the frame is drawn.
    struct Marking {
        Image& picture;
        // As a destructor it runs even if the replay throws, so later drawing into this picture
        // does not go on marking tiles.
        ~Marking() { picture.damage = nullptr; }
    } marking{own_};
    own_.damage = &ownDrawn_;
    replay(trace, frame, own_);
    return own_;
}

// Entries must be in ascending frame order, since the loop stops at the first later one. The
// caller resets the states first; they stand unless a resume point replaces them.
void HudRenderer::replay(const Trace& trace, std::int32_t frame, Image& picture) {
    // Operation numbers are looked up once per trace, and the states at the
    // start of the frame drawn last are kept: a later frame of the same
    // trace replays only the entries after them.
    if (opsOf_ != trace.data() || ops_.size() != trace.size()) {
        ops_.resize(trace.size());
        for (std::size_t i = 0; i < trace.size(); ++i) ops_[i] = static_cast<std::int16_t>(opNumber(trace[i].op));
        opsOf_ = trace.data();
        // The saved index and states belong to the previous trace and mean nothing in this one.
        resume_ = Resume{};
    }
    std::size_t i = 0;
    // Resuming works only forwards. After frame 10, a request for 12 starts at the first entry of
    // 10, while a request for 9 starts from entry 0 with the reset states.
    if (resume_.valid && resume_.frame <= frame) {
        i = resume_.index;
        textState_ = resume_.text;
        states_ = resume_.states;
    }
    for (; i < trace.size(); ++i) {
        const TraceEntry& e = trace[i];
        if (e.frame > frame) break;
        if (e.frame == frame && !(resume_.valid && resume_.frame == frame)) {
            // Saved before the frame's first entry is applied, so drawing the same frame again
            // starts from identical states. The condition keeps the frame's later entries from
            // overwriting it.
            resume_ = Resume{true, frame, i, textState_, states_};
        }
        // Entries of earlier frames get no picture: they only bring the states up to date.
        apply(e, ops_[i], e.frame == frame ? &picture : nullptr);
    }
}

// replay knows a trace by its data address and length alone. Entries changed in place, or a new
// trace of equal length at the same address, are noticed only after this call.
void HudRenderer::forgetTrace() {
    opsOf_ = nullptr;
    ops_.clear();
    resume_ = Resume{};
}

// Unknown operations become -1, which apply skips.
int HudRenderer::opNumber(TraceOp op) { return op.id() == TraceOpId::unknown ? -1 : static_cast<int>(op.id()); }

// For stepping through a trace one entry at a time. States carry over from call to call, so
// entries must come in trace order.
void HudRenderer::apply(const TraceEntry& e, Image* frame) { apply(e, opNumber(e.op), frame); }

void HudRenderer::apply(const TraceEntry& e, int number, Image* frame) {
    if (number < 0) return;
    const Op op = static_cast<Op>(number);
    // State operations take effect before the frame is looked at, so they count even when nothing
    // is to be drawn.
    if (setTextState(textState_, op, e.args)) return;
    if (op == Op::set_render_state) {
        setRenderState(states_, e.args);
        return;
    }
    if (frame != nullptr) draw(number, e.args, *frame);
}

// Measures with the current text and render states, so the entries before this one must have been
// applied already. Radar and stock HUD operations reach the default case and give false. The label
// may be set even when the result is false.
bool HudRenderer::drawnBox(const TraceEntry& e, DrawnBox& box) {
    const Op op = e.op.id();
    const Args& a = e.args;
    Corner k[4];
    switch (op) {
        case Op::print_text:
        case Op::print_text_variant: {
            box.label = std::string(textArg(a, 2));
            // With no image the text is only measured, using the same position and states that
            // draw would use.
            const TextExtent extent = text_.print(nullptr, textState_, real(a, 0), real(a, 1), box.label);
            return extent.drawn && TextEngine::extentCorners(textState_, extent, k) && boxAround(k, box);
        }
        case Op::draw_raster_quad:
            box.label = states_.raster ? states_.raster->name : "(no raster)";
            rasterQuadCorners(a, k);
            return boxAround(k, box);
        default: {
            SpriteDrawing d;
            if (!spriteDrawing(op, a, d)) return false;
            // A filled rect never has a texture, so it is tested first to tell it from a sprite
            // whose texture is missing.
            box.label = op == Op::draw_filled_rect ? "(filled)"
                        : d.texture != nullptr     ? d.texture->name
                                                   : "(no texture)";
            return boxAround(d.corners, box);
        }
    }
}

void HudRenderer::draw(int number, const Args& a, Image& frame) {
    // Only drawing operations arrive here, as apply has already dealt with the state ones; a known
    // operation without a case draws nothing.
    switch (const Op op = static_cast<Op>(number)) {
        case Op::print_text:
        case Op::print_text_variant: text_.print(&frame, textState_, real(a, 0), real(a, 1), textArg(a, 2)); break;
        case Op::draw_sprite_rect:
        case Op::draw_sprite_rect_uv:
        case Op::draw_sprite_quad:
        case Op::draw_filled_rect: drawSprite(op, a, frame, states_); break;
        case Op::draw_raster_quad: drawRasterQuad(a, frame, states_); break;
        // The radar and stock HUD pictures take nothing from the entry's arguments.
        case Op::draw_radar_content: pictures_.radarContent(frame); break;
        case Op::draw_radar_overlay: pictures_.radarOverlay(frame); break;
        case Op::draw_radar_extra: pictures_.radarExtra(frame); break;
        case Op::host_hud_routine_1: pictures_.stockHud(frame, text_, 1); break;
        case Op::host_hud_routine_2: pictures_.stockHud(frame, text_, 2); break;
        case Op::host_hud_routine_3: pictures_.stockHud(frame, text_, 3); break;
        default: break;
    }
}

}  // namespace tarn::simhost::render
