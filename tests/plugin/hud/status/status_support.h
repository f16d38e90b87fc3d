// Shared by the status readout tests: a host with the layout and colour
// defaults, textures named after their slots, and short views of the trace.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "simhost/host/textures.h"
#include "tests/support/host_fixture.h"
#include "tests/support/trace_support.h"

namespace tarn::test::status {

using tarn::simhost::TraceEntry;
using tarn::simhost::TraceEvent;
using tarn::simhost::TraceValue;
using tarn::test::trace::show;
using tarn::test::trace::withOp;

constexpr std::int32_t kKeyEscape = tarn::virtual_key::kEscape;            // shows the money
constexpr std::int32_t kKeyLeftControl = tarn::virtual_key::kLeftControl;  // shows the weapon readout

// A host whose layout and colours are the built-in defaults (no layout file,
// no preset file) and whose own dictionary holds a texture for every name
// the status readouts look up, so a drawn sprite shows which slot it is.
inline void startWithDefaults(tarn::test::PluginHost& h) {
    h.removeFile(tarn::asset_path::kLayout.text);
    h.removeFile(tarn::asset_path::kDovraPreset.text);
    for (const char* dictionary : {tarn::asset_path::kMainDictionary.text, tarn::asset_path::kWeaponDictionary.text}) {
        h.removeFile(dictionary);
    }
    std::vector<std::string> names{"star"};
    for (int i = 0; i <= 34; ++i) names.push_back(std::to_string(i));
    for (const std::string& name : names) {
        auto t = std::make_shared<tarn::simhost::SimTexture>();
        t->name = name;
        t->width = 1;
        t->height = 1;
        t->rgba = {255, 255, 255, 255};
        h.host().hostDictionary()->textures.push_back(t);
    }
    h.start();
}

inline std::vector<TraceEntry> hudEntries(const tarn::test::PluginHost& h, std::int32_t frame) {
    return h.frameEntries(frame, TraceEvent::hudDraw);
}

// Index of the first entry of `op` whose last argument is the text `text`.
inline std::optional<std::size_t> findText(const std::vector<TraceEntry>& entries, const std::string& op,
                                           const std::string& text, std::size_t from = 0) {
    for (std::size_t i = from; i < entries.size(); ++i) {
        const TraceEntry& e = entries[i];
        if (e.op == op && !e.args.empty() && e.args.back().kind == TraceValue::Kind::text &&
            e.args.back().text == text) {
            return i;
        }
    }
    return std::nullopt;
}

// The entries [first, last] of a block.
inline std::vector<TraceEntry> slice(const std::vector<TraceEntry>& entries, std::size_t first, std::size_t last) {
    return std::vector<TraceEntry>(entries.begin() + static_cast<std::ptrdiff_t>(first),
                                   entries.begin() + static_cast<std::ptrdiff_t>(last + 1));
}

// Reals of a point list or of a flat list of reals.
inline float real(const TraceValue& v) { return v.real; }
inline float pointX(const TraceValue& p) { return p.items.at(0).real; }
inline float pointY(const TraceValue& p) { return p.items.at(1).real; }

// The alpha of a colour argument.
inline std::int64_t alphaOf(const TraceValue& colour) { return colour.items.at(3).integer; }

}  // namespace tarn::test::status
