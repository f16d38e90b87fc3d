// Draw call bounds from a trace.
#include "tools/serve/draw_calls.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "simhost/textures.h"

namespace tarnserve {

namespace {

using tarnhost::TraceEntry;
using tarnhost::TraceValue;
using Args = tarnhost::TraceArgs;

struct Point {
    double x, y;
};

template <class List>  // arguments, or a list's items
double real(const List& a, std::size_t i) {
    if (i >= a.size()) return NAN;
    if (a[i].kind == TraceValue::Kind::real) return a[i].real;
    if (a[i].kind == TraceValue::Kind::integer) return static_cast<double>(a[i].integer);
    return NAN;
}

// Item `k` of list argument `i`.
double item(const Args& a, std::size_t i, std::size_t k) { return i < a.size() ? real(a[i].items, k) : NAN; }

std::string textureName(const Args& a, std::size_t i) {
    if (i < a.size() && a[i].kind == TraceValue::Kind::texture && a[i].texture) return a[i].texture->name;
    return "(no texture)";
}

// The box around the points; false when one is not finite.
bool boxOf(std::initializer_list<Point> points, DrawCall& call) {
    call.left = call.top = INFINITY;
    call.right = call.bottom = -INFINITY;
    for (const Point& p : points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
        call.left = std::min(call.left, p.x);
        call.right = std::max(call.right, p.x);
        call.top = std::min(call.top, p.y);
        call.bottom = std::max(call.bottom, p.y);
    }
    return true;
}

// A rect argument (left, bottom, right, top).
bool rectBox(const Args& a, std::size_t i, DrawCall& call) {
    return boxOf({{item(a, i, 0), item(a, i, 1)}, {item(a, i, 2), item(a, i, 3)}}, call);
}

// A print's ink box, turned with the text about the rotation centre
// (anticlockwise on a screen whose y runs down).
bool textBox(tarnhost::render::HudRenderer& renderer, const Args& a, DrawCall& call) {
    const tarnhost::render::TextState& state = renderer.textState();
    const tarnhost::render::TextExtent e =
        renderer.text().print(nullptr, state, static_cast<float>(real(a, 0)), static_cast<float>(real(a, 1)), call.label);
    if (!e.drawn) return false;
    const double c = std::cos(state.rotation), s = std::sin(state.rotation);
    auto turned = [&](double x, double y) {
        const double dx = x - state.rotation_cx, dy = y - state.rotation_cy;
        return Point{state.rotation_cx + dx * c + dy * s, state.rotation_cy - dx * s + dy * c};
    };
    return boxOf({turned(e.left, e.top), turned(e.right, e.top), turned(e.left, e.bottom), turned(e.right, e.bottom)},
                 call);
}

// The call's name and bounds; false for an entry that draws nothing we outline.
bool describe(tarnhost::render::HudRenderer& renderer, const TraceEntry& e, DrawCall& call) {
    const Args& a = e.args;
    call.op = e.op;
    if (e.op == "print_text" || e.op == "print_text_variant") {
        call.label = a.size() > 2 ? a[2].text.str() : std::string();
        return textBox(renderer, a, call);
    }
    if (e.op == "draw_sprite_rect" || e.op == "draw_sprite_rect_uv") {
        call.label = textureName(a, 0);
        return rectBox(a, 1, call);
    }
    if (e.op == "draw_sprite_quad") {
        call.label = textureName(a, 0);
        return boxOf({{item(a, 1, 0), item(a, 1, 1)}, {item(a, 2, 0), item(a, 2, 1)}, {item(a, 3, 0), item(a, 3, 1)},
                      {item(a, 4, 0), item(a, 4, 1)}},
                     call);
    }
    if (e.op == "draw_filled_rect") {
        call.label = "(filled)";
        return rectBox(a, 0, call);
    }
    if (e.op == "draw_raster_quad") {
        const auto& raster = renderer.renderStates().raster;
        call.label = raster ? raster->name : "(no raster)";
        const double x = real(a, 0), y = real(a, 1), hw = real(a, 3), hh = real(a, 4);
        return boxOf({{x - hw, y - hh}, {x + hw, y + hh}}, call);
    }
    return false;
}

}  // namespace

std::vector<DrawCall> drawCallsOf(tarnhost::render::HudRenderer& renderer, const tarnhost::Trace& trace,
                                  std::int32_t frame) {
    std::vector<DrawCall> calls;
    renderer.reset();
    for (const TraceEntry& e : trace) {
        if (e.frame > frame) break;
        DrawCall call;
        call.entry = static_cast<std::size_t>(&e - trace.data());
        if (e.frame == frame && describe(renderer, e, call)) calls.push_back(std::move(call));
        renderer.apply(e, nullptr);
    }
    renderer.reset();
    return calls;
}

}  // namespace tarnserve
