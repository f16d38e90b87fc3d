// The reference for the settings conversions: classic-locale stream
// extraction, as the reader once did it, with where the stream stopped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <locale>
#include <sstream>
#include <string>
#include <string_view>

#include "plugin/settings/value_read.h"

namespace tarn::test {

// `text >> T` from offset `at` in a classic-locale string stream.
// One stream a thread, its text replaced for each reading: making a stream
// and its locale is most of the cost, and the fuzz targets read many.
template <typename T>
tarn::Extracted<T> streamExtract(std::string_view text, std::size_t at) {
    thread_local std::istringstream in = [] {
        std::istringstream made;
        made.imbue(std::locale::classic());
        return made;
    }();
    in.str(std::string(text.substr(at)));
    in.clear();
    T v{};
    const bool ok = static_cast<bool>(in >> v);
    in.clear();
    const std::streamoff pos = in.tellg();
    const std::size_t end = pos < 0 ? text.size() : at + static_cast<std::size_t>(pos);
    return {ok, ok ? v : T{}, end};
}

inline tarn::Extracted<float> streamFloat(std::string_view text, std::size_t at = 0) {
    return streamExtract<float>(text, at);
}

// A long long extraction kept only when it fits in 32 bits.
inline tarn::Extracted<std::int32_t> streamInt32(std::string_view text, std::size_t at = 0) {
    const tarn::Extracted<long long> v = streamExtract<long long>(text, at);
    const bool fits = v.ok && v.value >= std::numeric_limits<std::int32_t>::min() &&
                      v.value <= std::numeric_limits<std::int32_t>::max();
    return {fits, fits ? static_cast<std::int32_t>(v.value) : 0, v.end};
}

// The value conversions as the stream-based reader made them.
inline tarn::FloatPair streamFloatPair(std::string_view value, float first, float second) {
    tarn::FloatPair out{first, second};
    const tarn::Extracted<float> a = streamFloat(value);
    if (!a.ok) return out;
    out.x = a.value;
    const tarn::Extracted<float> b = streamFloat(value, a.end);
    if (b.ok) out.y = b.value;
    return out;
}

inline tarn::Rgba streamColour(std::string_view value, tarn::Rgba fallback) {
    tarn::Rgba out = fallback;
    std::size_t at = 0;
    for (std::uint8_t* channel : {&out.r, &out.g, &out.b, &out.a}) {
        const tarn::Extracted<std::int32_t> v = streamInt32(value, at);
        if (!v.ok) break;
        *channel = static_cast<std::uint8_t>(static_cast<std::uint32_t>(v.value) & 0xFFu);
        at = v.end;
    }
    return out;
}

}  // namespace tarn::test
