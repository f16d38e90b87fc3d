// Trace helpers shared by the radar, sight, radio and phone tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "simhost/host/textures.h"
#include "tests/support/host_fixture.h"
#include "tests/support/trace_support.h"

namespace tarn::test::overlays {

using tarn::simhost::TraceEntry;
using tarn::simhost::TraceEvent;
using tarn::simhost::TraceValue;
using Entries = std::vector<TraceEntry>;
using tarn::test::trace::integers;
using tarn::test::trace::opsOf;
using tarn::test::trace::reals;
using tarn::test::trace::withOp;

// The conversions from virtual units to pixels, as the host's screen size gives them.
struct Screen {
    float w, h;
    float sx(float v) const { return ((w * v) / 640.0f * 1.3333334f) / (w / h); }
    float sy(float v) const { return (h * v) / 448.0f; }
    float sMin(float v) const {
        const float m = w > h ? h : w;
        return static_cast<float>(static_cast<std::int32_t>(m * v / 1080.0f));
    }
};

inline Screen screenOf(const tarn::simhost::SimState& s) {
    return Screen{static_cast<float>(s.screen_width), static_cast<float>(s.screen_height)};
}

// The entries strictly after the first one that `from` matches (all of
// them when `from` is empty) and before the first one after it that `to` matches.
inline Entries between(const Entries& entries, const std::function<bool(const TraceEntry&)>& from,
                       const std::function<bool(const TraceEntry&)>& to) {
    Entries out;
    bool inside = !from;
    for (const TraceEntry& e : entries) {
        if (!inside) {
            inside = from(e);
            continue;
        }
        if (to && to(e)) break;
        out.push_back(e);
    }
    return out;
}

inline std::function<bool(const TraceEntry&)> isOp(std::string op) {
    return [op = std::move(op)](const TraceEntry& e) { return e.op == op; };
}

// The names looked up with find_texture, in order.
inline std::vector<std::string> lookedUp(const Entries& entries) {
    std::vector<std::string> out;
    for (const TraceEntry& e : withOp(entries, "find_texture")) out.push_back(e.args.at(0).text);
    return out;
}

// (state, value) pairs of set_render_state; a raster's value is -1.
inline std::vector<std::pair<std::int64_t, std::int64_t>> renderStates(const Entries& entries) {
    std::vector<std::pair<std::int64_t, std::int64_t>> out;
    for (const TraceEntry& e : withOp(entries, "set_render_state")) {
        const TraceValue& v = e.args.at(1);
        out.emplace_back(e.args.at(0).integer, v.kind == TraceValue::Kind::integer ? v.integer : -1);
    }
    return out;
}

// A sprite argument: the texture's name, or "" for an empty sprite.
inline std::string spriteName(const TraceValue& v) { return v.kind == TraceValue::Kind::texture ? v.text : ""; }

// Adds textures to the host's own dictionary, which the plugin falls back to
// for a dictionary file that is missing.
inline void addHostTextures(tarn::simhost::SimHost& host, const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        auto texture = std::make_shared<tarn::simhost::SimTexture>();
        texture->name = name;
        host.hostDictionary()->textures.push_back(texture);
    }
}

// Writes the layout file with exactly these lines.
inline void writeLayout(tarn::test::PluginHost& h, const std::string& lines) {
    h.writeFile(tarn::asset_path::kLayout.text, lines);
}

}  // namespace tarn::test::overlays
