// Shared helpers of the on-screen message tests: writing host texts and
// picking the message routines' calls out of a frame's trace.
#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/host_fixture.h"
#include "tests/support/trace_support.h"

namespace tarn::test::messages {

using tarn::simhost::TraceEntry;
using tarn::simhost::TraceEvent;
using tarn::test::trace::opsOf;

// Writes `text` into a host text buffer, with its terminating 0 when it fits.
inline void put(std::span<char16_t> dst, std::u16string_view text) {
    std::fill(dst.begin(), dst.end(), u'\0');
    std::copy_n(text.begin(), std::min(text.size(), dst.size()), dst.begin());
}

// The plugin's own calls in the HUD phase of a frame, without the frame
// driver's rotation reset and the host's own HUD routines.
inline std::vector<TraceEntry> ownEntries(const tarn::test::PluginHost& h, std::int32_t frame) {
    std::vector<TraceEntry> out;
    for (const TraceEntry& e : h.frameEntries(frame, TraceEvent::hudDraw)) {
        if (!e.by_host && e.op != "set_text_rotation") out.push_back(e);
    }
    return out;
}

// Entries of one operation, in call order.
inline std::vector<TraceEntry> only(const std::vector<TraceEntry>& entries, std::string_view op) {
    return tarn::test::trace::withOp(entries, op);
}

// The texts printed, in call order.
inline std::vector<std::string> printedTexts(const std::vector<TraceEntry>& entries) {
    std::vector<std::string> out;
    for (const TraceEntry& e : only(entries, "print_text")) out.push_back(e.args[2].text);
    return out;
}

// The index of the first print of `text`, or entries.size().
inline std::size_t printIndex(const std::vector<TraceEntry>& entries, std::string_view text) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].op == "print_text" && entries[i].args[2].text == text) return i;
    }
    return entries.size();
}

inline std::vector<long> colourOf(const TraceEntry& e) {
    std::vector<long> c;
    for (const auto& v : e.args[0].items) c.push_back(static_cast<long>(v.integer));
    return c;
}

}  // namespace tarn::test::messages
