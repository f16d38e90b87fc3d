// The host's text engine.
#include "simhost/render/text.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "simhost/render/raster.h"

namespace tarn::simhost::render {

namespace {

// A text scale of 1 (pixels) gives glyphs this many pixels across and
// down the em square: the host's text cells are twice as wide as they are
// tall per unit of scale.
constexpr double kEmPerScaleX = 40.0;
constexpr double kEmPerScaleY = 20.0;
// Larger glyphs are not drawn at all.
constexpr double kMaxEm = 2048.0;
// Sizes are kept to a quarter pixel, in FreeType's 1/64 units.
constexpr std::int32_t kSizeStep = 16;
// Baseline below the print's y, and line spacing, in em heights.
constexpr double kAscent = 0.8;
constexpr double kLineSpacing = 1.15;
// Fixed spacing: every character advances this many em widths.
constexpr double kFixedAdvance = 0.62;
// Edges wider than this are drawn this wide.
constexpr std::int32_t kMaxEdge = 16;
// The background box reaches this many em heights past the ink.
constexpr double kBoxPad = 0.15;
// Past this many kept glyph pictures the cache starts afresh (text whose
// scale changes in every frame would otherwise grow it without end).
constexpr std::size_t kMaxCachedGlyphs = 50000;

const char* const kFontFiles[3] = {"DejaVuSerif-Bold.ttf", "DejaVuSans-Bold.ttf", "DejaVuSansMono-Bold.ttf"};

bool finite(double v) { return std::isfinite(v); }

std::uint8_t scaledAlpha(std::uint8_t a, double factor) {
    return static_cast<std::uint8_t>(std::clamp(std::floor(a * factor + 0.5), 0.0, 255.0));
}

// The pixel nearest v, for v within the frame's reach (checked by callers).
int pixel(double v) { return static_cast<int>(std::floor(v + 0.5)); }

// Positions further than this from the frame are not drawn.
constexpr double kReach = 1.0e7;

}  // namespace

// The glyph size a print uses, in FreeType's 1/64 pixels, and in pixels.
struct TextEngine::Size {
    int font = 0;
    std::int32_t emx = 0, emy = 0, edge = 0;
    double emxPx = 0, emyPx = 0;
};

// A glyph placed on a line, its pen position from the line's start.
struct TextEngine::Placed {
    const Glyph* g;
    char32_t code;
    double pen;
};

// One line of a print: its glyphs, its pen advance and where its ink lies.
struct TextEngine::Line {
    std::vector<Placed> glyphs;
    double width = 0;
    double inkLeft = 0, inkRight = 0;
    bool ink = false;
};

std::u32string codePoints(std::string_view text) {
    std::u32string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        char32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
        bool ok = len > 0 && i + static_cast<std::size_t>(len) <= text.size();
        for (int k = 1; ok && k < len; ++k) {
            const auto c = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((c & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (c & 0x3F);
        }
        if (!ok) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(len);
    }
    return out;
}

const char* TextEngine::fontFile(int font) { return kFontFiles[font >= 0 && font < 3 ? font : 0]; }

std::size_t TextEngine::KeyHash::operator()(const Key& k) const {
    std::uint64_t h = 1469598103934665603ull;
    for (std::uint64_t v : {std::uint64_t(k.font), std::uint64_t(std::uint32_t(k.emx)),
                            std::uint64_t(std::uint32_t(k.emy)), std::uint64_t(k.edge), std::uint64_t(k.code)}) {
        h = (h ^ v) * 1099511628211ull;
    }
    return static_cast<std::size_t>(h);
}

TextEngine::TextEngine(const std::filesystem::path& fontDir) {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) {
        error_ = "cannot start FreeType";
        return;
    }
    library_ = lib;
    for (int i = 0; i < 3; ++i) {
        // Read by the stream, which opens paths in the system's own form;
        // FreeType's file reading takes narrow names only.
        const std::filesystem::path path = fontDir / kFontFiles[i];
        std::ifstream in(path, std::ios::binary);
        fontBytes_[i].assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        FT_Face face = nullptr;
        if (!in.good() && !in.eof()) fontBytes_[i].clear();
        if (fontBytes_[i].empty() ||
            FT_New_Memory_Face(lib, fontBytes_[i].data(), static_cast<FT_Long>(fontBytes_[i].size()), 0, &face) != 0) {
            if (error_.empty()) error_ = path.string() + ": cannot load the font";
            continue;
        }
        faces_[i] = face;
    }
}

TextEngine::~TextEngine() {
    for (void*& f : faces_) {
        if (f != nullptr) FT_Done_Face(static_cast<FT_Face>(f));
    }
    if (library_ != nullptr) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

namespace {

// The edge of `base`: its coverage spread by `edge` pixels in every
// direction within a disc.
void spreadEdge(const Glyph& base, std::int32_t edge, Glyph& g) {
    g.advance = base.advance;
    if (base.width <= 0 || base.height <= 0) return;
    g.width = base.width + 2 * edge;
    g.height = base.height + 2 * edge;
    g.left = base.left - edge;
    g.top = base.top + edge;
    g.coverage.assign(static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.height), 0);
    const int reach = edge * edge + edge;
    for (int y = 0; y < g.height; ++y) {
        for (int x = 0; x < g.width; ++x) {
            int best = 0;
            for (int dy = -edge; dy <= edge && best < 255; ++dy) {
                const int by = y - edge + dy;
                if (by < 0 || by >= base.height) continue;
                for (int dx = -edge; dx <= edge; ++dx) {
                    const int bx = x - edge + dx;
                    if (bx < 0 || bx >= base.width || dx * dx + dy * dy > reach) continue;
                    best = std::max<int>(best, base.coverage[static_cast<std::size_t>(by * base.width + bx)]);
                }
            }
            g.coverage[static_cast<std::size_t>(y * g.width + x)] = static_cast<std::uint8_t>(best);
        }
    }
}

// The glyph of `code` as the font renders it at emx by emy 64ths of a pixel
// (points at 72 dpi); left empty when the font cannot.
void renderGlyph(FT_Face face, std::int32_t emx, std::int32_t emy, char32_t code, Glyph& g) {
    if (FT_Set_Char_Size(face, emx, emy, 72, 72) != 0 ||
        FT_Load_Char(face, code, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) {
        return;
    }
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    g.advance = static_cast<double>(slot->advance.x) / 64.0;
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY || bm.width == 0 || bm.rows == 0) return;
    g.width = static_cast<int>(bm.width);
    g.height = static_cast<int>(bm.rows);
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.coverage.resize(static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.height));
    const int pitch = bm.pitch;
    for (int r = 0; r < g.height; ++r) {
        const unsigned char* src = pitch >= 0 ? bm.buffer + r * pitch : bm.buffer + (g.height - 1 - r) * -pitch;
        std::copy(src, src + g.width, g.coverage.begin() + static_cast<std::ptrdiff_t>(r) * g.width);
    }
}

}  // namespace

const Glyph* TextEngine::glyph(int font, std::int32_t emx, std::int32_t emy, char32_t code, std::int32_t edge) {
    const Key key{font, emx, emy, edge, code};
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second.get();
    auto g = std::make_unique<Glyph>();
    if (edge > 0) {
        spreadEdge(*glyph(font, emx, emy, code, 0), edge, *g);
    } else if (auto face = static_cast<FT_Face>(faces_[font]); face != nullptr) {
        renderGlyph(face, emx, emy, code, *g);
    }
    const Glyph* out = g.get();
    glyphs_.emplace(key, std::move(g));
    return out;
}

namespace {

// The size of the glyphs `st` prints at (x, y); false when nothing prints:
// a position or scale that is not finite, out of reach or too large.
bool printSize(const TextState& st, double x, double y, int& font, double& emxPx, double& emyPx, std::int32_t& emx,
               std::int32_t& emy) {
    if (!finite(x) || !finite(y) || std::fabs(x) > kReach || std::fabs(y) > kReach) return false;
    const double sx = st.scale_x, sy = st.scale_y;
    if (!finite(sx) || !finite(sy) || !(sx > 0.0) || !(sy > 0.0)) return false;
    emxPx = kEmPerScaleX * sx;
    emyPx = kEmPerScaleY * sy;
    if (emxPx > kMaxEm || emyPx > kMaxEm) return false;
    emx = static_cast<std::int32_t>(std::lround(emxPx * 64.0 / kSizeStep)) * kSizeStep;
    emy = static_cast<std::int32_t>(std::lround(emyPx * 64.0 / kSizeStep)) * kSizeStep;
    font = st.font >= 0 && st.font < 3 ? st.font : 0;
    return emx > 0 && emy > 0;
}

// How far a line may reach before it breaks: the centre width, the room
// left of x down to the right wrap, or the room right of x up to the wrap
// x. Not a number: lines never break.
double wrapLimit(const TextState& st, double x) {
    if (st.centre) return st.centre_width;
    if (st.right_align) return x - static_cast<double>(st.right_wrap);
    return static_cast<double>(st.wrap_x) - x;
}

}  // namespace

void TextEngine::layOut(const TextState& st, const Size& size, std::string_view text, double limit,
                        std::vector<Line>& lines) {
    const double fixedAdvance = std::floor(size.emxPx * kFixedAdvance + 0.5);
    auto glyphOf = [&](char32_t code) { return glyph(size.font, size.emx, size.emy, code, 0); };
    auto advanceOf = [&](const Glyph* g) { return st.proportional ? g->advance : fixedAdvance; };
    const bool wraps = !std::isnan(limit);
    lines.assign(1, Line{});
    const std::u32string codes = codePoints(text);
    std::size_t i = 0;
    while (i < codes.size()) {
        if (codes[i] == U'\n') {
            lines.emplace_back();
            ++i;
            continue;
        }
        // One word with the spaces before it.
        std::size_t j = i;
        while (j < codes.size() && codes[j] == U' ') ++j;
        std::size_t k = j;
        while (k < codes.size() && codes[k] != U' ' && codes[k] != U'\n') ++k;
        double wordWidth = 0;
        for (std::size_t n = i; n < k; ++n) wordWidth += advanceOf(glyphOf(codes[n]));
        Line* line = &lines.back();
        std::size_t from = i;
        if (wraps && !line->glyphs.empty() && line->width + wordWidth > limit) {
            lines.emplace_back();
            line = &lines.back();
            from = j;  // the spaces at the break are dropped
        }
        for (std::size_t n = from; n < k; ++n) {
            const Glyph* g = glyphOf(codes[n]);
            line->glyphs.push_back(Placed{g, codes[n], line->width});
            line->width += advanceOf(g);
        }
        i = k;
    }
    for (Line& line : lines) {
        for (const Placed& p : line.glyphs) {
            if (p.g->width <= 0) continue;
            const double l = p.pen + p.g->left, r = l + p.g->width;
            line.inkLeft = line.ink ? std::min(line.inkLeft, l) : l;
            line.inkRight = line.ink ? std::max(line.inkRight, r) : r;
            line.ink = true;
        }
    }
}

// Each line's start: left-aligned lines start at x; right-aligned ink ends
// at x; centred ink is centred on x. The extent covers every line's ink.
TextExtent TextEngine::placeLines(const TextState& st, double x, double y, double lineHeight,
                                  const std::vector<Line>& lines, std::vector<double>& starts) {
    starts.resize(lines.size());
    TextExtent extent;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const Line& line = lines[n];
        if (st.centre) {
            starts[n] = x - (line.inkLeft + line.inkRight) / 2.0;
        } else if (st.right_align) {
            starts[n] = x - line.inkRight;
        } else {
            starts[n] = x;
        }
        if (!line.ink) continue;
        const double l = starts[n] + line.inkLeft, r = starts[n] + line.inkRight;
        extent.left = extent.drawn ? std::min(extent.left, l) : l;
        extent.right = extent.drawn ? std::max(extent.right, r) : r;
        extent.drawn = true;
    }
    if (!extent.drawn) return extent;
    extent.top = y;
    extent.bottom = y + lineHeight * static_cast<double>(lines.size());
    return extent;
}

namespace {

// The rotation a print is turned by, when it is turned at all.
bool turned(const TextState& st) {
    return finite(st.rotation) && st.rotation != 0.0f && finite(st.rotation_cx) && finite(st.rotation_cy);
}

// The background box: the ink of all lines with a margin.
void drawBox(Image& frame, const TextState& st, const TextExtent& extent, double y, double emyPx, std::int32_t edge) {
    const double pad = std::max(2.0, std::floor(emyPx * kBoxPad + 0.5)) + edge;
    const double bl = extent.left - pad, br = extent.right + pad, bt = y - pad / 2.0, bb = extent.bottom;
    if (turned(st)) {
        fillRectTurned(frame, bl, bt, br, bb, st.rotation, st.rotation_cx, st.rotation_cy, st.background_colour);
    } else {
        fillRect(frame, bl, bt, br, bb, st.background_colour);
    }
}

}  // namespace

void TextEngine::drawGlyphs(Image& frame, const TextState& st, const Size& size, std::int32_t edgeSize, Colour colour,
                            double y, const std::vector<Line>& lines, const std::vector<double>& starts) {
    if (colour.a == 0) return;
    const double ascent = std::floor(size.emyPx * kAscent + 0.5);
    const double lineHeight = std::floor(size.emyPx * kLineSpacing + 0.5);
    const bool turn = turned(st);
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const double baseline = y + ascent + lineHeight * static_cast<double>(n);
        for (const Placed& p : lines[n].glyphs) {
            const Glyph* g = edgeSize > 0 ? glyph(size.font, size.emx, size.emy, p.code, edgeSize) : p.g;
            if (g->width <= 0) continue;
            const double gx = starts[n] + p.pen + g->left, gy = baseline - g->top;
            const Mask mask{g->width, g->height, g->coverage.data()};
            if (turn) {
                drawMaskTurned(frame, mask, gx, gy, st.rotation, st.rotation_cx, st.rotation_cy, colour);
            } else {
                drawMask(frame, mask, pixel(gx), pixel(gy), colour);
            }
        }
    }
}

bool TextEngine::extentCorners(const TextState& st, const TextExtent& e, Corner out[4]) {
    if (turned(st))
        return turnedCorners(e.left, e.top, e.right, e.bottom, st.rotation, st.rotation_cx, st.rotation_cy, out);
    out[0] = Corner{e.left, e.bottom};
    out[1] = Corner{e.right, e.bottom};
    out[2] = Corner{e.left, e.top};
    out[3] = Corner{e.right, e.top};
    return true;
}

TextExtent TextEngine::print(Image* frame, const TextState& st, float xf, float yf, std::string_view text) {
    const double x = xf, y = yf;
    Size size;
    if (!printSize(st, x, y, size.font, size.emxPx, size.emyPx, size.emx, size.emy)) return {};
    if (faces_[size.font] == nullptr) return {};
    size.edge = std::clamp(st.edge, 0, kMaxEdge);
    if (glyphs_.size() > kMaxCachedGlyphs) glyphs_.clear();

    layOut(st, size, text, wrapLimit(st, x), lines_);
    const double lineHeight = std::floor(size.emyPx * kLineSpacing + 0.5);
    const TextExtent extent = placeLines(st, x, y, lineHeight, lines_, starts_);
    if (!extent.drawn || frame == nullptr) return extent;

    if (st.background) drawBox(*frame, st, extent, y, size.emyPx, size.edge);
    // The text alpha scales the text's and the edge's alpha; the edge is
    // drawn under the text.
    const double textAlpha = std::isnan(st.alpha) ? 1.0 : std::clamp(static_cast<double>(st.alpha), 0.0, 255.0) / 255.0;
    if (size.edge > 0) {
        Colour e = st.edge_colour;
        e.a = scaledAlpha(e.a, textAlpha);
        drawGlyphs(*frame, st, size, size.edge, e, y, lines_, starts_);
    }
    Colour c = st.colour;
    c.a = scaledAlpha(c.a, textAlpha);
    drawGlyphs(*frame, st, size, 0, c, y, lines_, starts_);
    return extent;
}

}  // namespace tarn::simhost::render
