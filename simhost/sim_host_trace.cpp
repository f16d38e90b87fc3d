// The simulated host's trace: how each operation the plugin calls is
// recorded, and the operations that do nothing but record themselves.
#include <cstdint>
#include <string>

#include "simhost/sim_host.h"
#include "simhost/text_utf.h"

namespace tarnhost {

using Op = TraceOpId;

namespace {

// Channels are widened to 64-bit integers and listed in the order r, g, b, a, so an opaque orange
// {255, 128, 0, 255} is traced as the list 255, 128, 0, 255.
TraceValue colourValue(tarn::Rgba c) {
    return TraceValue::list({TraceScalar::of(std::int64_t{c.r}), TraceScalar::of(std::int64_t{c.g}),
                             TraceScalar::of(std::int64_t{c.b}), TraceScalar::of(std::int64_t{c.a})});
}

// The list runs left, bottom, right, top, with bottom before top; whatever reads the items by
// position depends on this order.
TraceValue rectValue(tarn::Rect r) {
    return TraceValue::list({TraceScalar::of(r.left), TraceScalar::of(r.bottom), TraceScalar::of(r.right),
                             TraceScalar::of(r.top)});
}

TraceValue pointValue(tarn::Point p) { return TraceValue::list({TraceScalar::of(p.x), TraceScalar::of(p.y)}); }

}  // namespace

// --- Recording ---------------------------------------------------------------------

TraceEntry* SimHost::newEntry(TraceOpId op, bool byHost) {
    // The hook runs before the tracing test, so it sees plugin calls even while tracing is off.
    // The host's own operations never reach it.
    if (fault && !byHost) fault(TraceOp(op).name());
    // Null means there is no entry to fill, so a caller has to test the pointer before storing
    // arguments.
    if (!tracing) return nullptr;
    // Every member given, so the entry's argument storage is not zeroed.
    return &trace.emplace_back(TraceEntry{frame_, current_event_, byHost, op, TraceArgs()});
}

// A sprite is identified in the trace by its texture alone.
TraceValue SimHost::spriteValue(const tarn::Sprite& sprite) const { return TraceValue::of(textureOf(sprite.texture)); }

// Texts are interned in texts_: a label printed in a hundred frames is stored once, and all its
// entries share that string.
TraceValue SimHost::textValue(std::string_view utf8) {
    // Arguments are evaluated before record is entered, so the test is repeated here to spare the
    // lookup and the allocation when nothing is traced.
    if (!tracing) return TraceValue::null();
    auto it = texts_.find(utf8);
    if (it == texts_.end()) it = texts_.insert(std::make_shared<const std::string>(utf8)).first;
    return TraceValue::of(TraceText(*it));
}

TraceValue SimHost::textValue(std::u16string_view wide) {
    if (!tracing) return TraceValue::null();
    // utf8_ is a scratch buffer kept between calls and overwritten by each conversion. That is
    // fine here because the overload below copies the text when it first stores it.
    utf8FromWide(wide, utf8_);
    return textValue(std::string_view(utf8_));
}

// --- Radar and audio -----------------------------------------------------------------

void SimHost::draw_radar_content() { record(Op::draw_radar_content); }
// With no arguments to keep, the entry's presence and its place in the call order are all that is
// recorded.
void SimHost::draw_radar_overlay() { record(Op::draw_radar_overlay); }
void SimHost::draw_radar_extra() { record(Op::draw_radar_extra); }
void SimHost::audio_radio_request(std::int32_t value) { record(Op::audio_radio_request, TraceValue::ofInt(value)); }
void SimHost::audio_event(std::int32_t event, std::int32_t value) {
    record(Op::audio_event, TraceValue::ofInt(event), TraceValue::ofInt(value));
}

// --- Texts -----------------------------------------------------------------------------

bool SimHost::wide_equal(const char16_t* a, const char16_t* b, std::uint32_t max_chars) {
    // Only the limit is traced, not the two texts or the answer.
    record(Op::wide_equal, TraceValue::ofInt(max_chars));
    for (std::uint32_t i = 0; i < max_chars; ++i) {
        // The difference is tested before the terminator, so a zero found on the next line ends
        // both texts at once. Characters behind it are not looked at.
        if (a[i] != b[i]) return false;
        if (a[i] == 0) return true;
    }
    // No difference within the limit counts as equal: "ABCD" and "ABCE" match when max_chars is 3,
    // and any two texts match when it is 0.
    return true;
}

void SimHost::wide_copy(char16_t* dst, const char16_t* src, std::uint32_t max_chars) {
    // Traced before the copy, so the entry holds the source as it was passed even if the buffers
    // overlap.
    record(Op::wide_copy, textValue(boundedText(src, max_chars)), TraceValue::ofInt(max_chars));
    std::uint32_t i = 0;
    for (; i < max_chars && src[i] != 0; ++i) dst[i] = src[i];
    // The terminator is written only where there is room. "ABCD" with max_chars 6 sets dst[4] to 0
    // and leaves dst[5] as it was; with max_chars 4 it fills dst and adds no terminator.
    if (i < max_chars) dst[i] = 0;
}

std::uint32_t SimHost::wide_length(const char16_t* text, std::uint32_t max_chars) {
    // Measured before recording, because the entry's one argument is the result rather than the
    // text or the limit.
    const std::uint32_t n = static_cast<std::uint32_t>(boundedText(text, max_chars).size());
    record(Op::wide_length, TraceValue::ofInt(n));
    return n;
}

void SimHost::set_text_scale(float x, float y) { record(Op::set_text_scale, TraceValue::of(x), TraceValue::of(y)); }
void SimHost::set_text_colour(tarn::Rgba c) { record(Op::set_text_colour, colourValue(c)); }
void SimHost::set_text_edge(std::int32_t size) { record(Op::set_text_edge, TraceValue::ofInt(size)); }
void SimHost::set_text_edge_colour(tarn::Rgba c) { record(Op::set_text_edge_colour, colourValue(c)); }
void SimHost::set_text_font(std::int32_t font) { record(Op::set_text_font, TraceValue::ofInt(font)); }
void SimHost::set_text_right_align(bool on) { record(Op::set_text_right_align, TraceValue::of(on)); }
void SimHost::set_text_centre(bool on) { record(Op::set_text_centre, TraceValue::of(on)); }
void SimHost::set_text_proportional(bool on) { record(Op::set_text_proportional, TraceValue::of(on)); }
void SimHost::set_text_background(bool on) { record(Op::set_text_background, TraceValue::of(on)); }
void SimHost::set_text_background_colour(tarn::Rgba c) { record(Op::set_text_background_colour, colourValue(c)); }
void SimHost::set_text_option_a(bool on) { record(Op::set_text_option_a, TraceValue::of(on)); }
void SimHost::set_text_option_b(bool on) { record(Op::set_text_option_b, TraceValue::of(on)); }
void SimHost::text_option_c() { record(Op::text_option_c); }
void SimHost::set_text_wrap_x(float x) { record(Op::set_text_wrap_x, TraceValue::of(x)); }
void SimHost::set_text_centre_width(float w) { record(Op::set_text_centre_width, TraceValue::of(w)); }
void SimHost::set_text_right_wrap(float x) { record(Op::set_text_right_wrap, TraceValue::of(x)); }
void SimHost::set_text_alpha(float a) { record(Op::set_text_alpha, TraceValue::of(a)); }
void SimHost::set_text_rotation(float r) { record(Op::set_text_rotation, TraceValue::of(r)); }
void SimHost::set_text_rotation_centre(float x, float y) {
    record(Op::set_text_rotation_centre, TraceValue::of(x), TraceValue::of(y));
}
// The entry has position and text only. Scale, colour, font and the rest appear as earlier
// set_text entries, so a reader of the trace has to follow them in order.
void SimHost::print_text(float x, float y, std::u16string_view text) {
    record(Op::print_text, TraceValue::of(x), TraceValue::of(y), textValue(text));
}
void SimHost::print_text_variant(float x, float y, std::u16string_view text) {
    record(Op::print_text_variant, TraceValue::of(x), TraceValue::of(y), textValue(text));
}

void SimHost::widen_text(std::string_view src, std::span<char16_t> dst) {
    // An empty destination returns before record, so it leaves no entry.
    if (dst.empty()) return;
    const std::size_t n = widenLatin1(src, dst);
    // Traces the first n characters of src, n being what widenLatin1 returned, not the whole
    // source.
    record(Op::widen_text, textValue(src.substr(0, n)));
}

// --- Drawing and render states ----------------------------------------------------------

void SimHost::draw_sprite_rect(const tarn::Sprite& sprite, tarn::Rect rect, tarn::Rgba colour) {
    record(Op::draw_sprite_rect, spriteValue(sprite), rectValue(rect), colourValue(colour));
}

void SimHost::draw_sprite_rect_uv(const tarn::Sprite& sprite, tarn::Rect rect, tarn::Rgba colour, float u0, float v0,
                                  float u1, float v1, float u2, float v2, float u3, float v3) {
    // The four u, v pairs are flattened behind sprite, rect and colour, which puts u0 at argument
    // 3 and v3 at argument 10.
    record(Op::draw_sprite_rect_uv, spriteValue(sprite), rectValue(rect), colourValue(colour), TraceValue::of(u0), TraceValue::of(v0),
            TraceValue::of(u1), TraceValue::of(v1), TraceValue::of(u2), TraceValue::of(v2), TraceValue::of(u3),
            TraceValue::of(v3));
}

void SimHost::draw_sprite_quad(const tarn::Sprite& sprite, tarn::Point p0, tarn::Point p1, tarn::Point p2,
                               tarn::Point p3, tarn::Rgba colour) {
    // Each corner is a list of its own, in the order given, so the colour is argument 5.
    record(Op::draw_sprite_quad, spriteValue(sprite), pointValue(p0), pointValue(p1), pointValue(p2), pointValue(p3),
                                colourValue(colour));
}

void SimHost::draw_filled_rect(tarn::Rect rect, tarn::Rgba colour) {
    record(Op::draw_filled_rect, rectValue(rect), colourValue(colour));
}

void SimHost::draw_raster_quad(float x, float y, float z, float half_width, float half_height, std::uint8_t r,
                               std::uint8_t g, std::uint8_t b, std::int16_t intensity, float recip_z,
                               std::uint8_t alpha) {
    // Unlike the sprite calls, the colour is not a list here: r, g and b are arguments 5 to 7, and
    // alpha comes last, after intensity and recip_z.
    record(Op::draw_raster_quad, TraceValue::of(x), TraceValue::of(y), TraceValue::of(z), TraceValue::of(half_width),
                                TraceValue::of(half_height), TraceValue::ofInt(r), TraceValue::ofInt(g), TraceValue::ofInt(b),
                                TraceValue::ofInt(intensity), TraceValue::of(recip_z), TraceValue::ofInt(alpha));
}

void SimHost::set_render_state(std::int32_t rs, std::uintptr_t value) {
    if (rs == tarn::render_state::kTextureRaster) {
        // A raster is traced as the texture it belongs to (null when unknown).
        record(Op::set_render_state, TraceValue::ofInt(rs), TraceValue::of(textureOfRaster(value)));
        return;
    }
    // Other states keep their number. The cast is to a signed type, so on a 64-bit build a value
    // with the top bit set is traced as negative.
    record(Op::set_render_state, TraceValue::ofInt(rs), TraceValue::ofInt(static_cast<std::int64_t>(value)));
}

}  // namespace tarnhost
