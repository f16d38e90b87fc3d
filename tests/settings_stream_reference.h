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

namespace tarntest {

// `text >> T` from offset `at` in a classic-locale string stream.
template <typename T>
tarn::Extracted<T> streamExtract(std::string_view text, std::size_t at) {
    std::istringstream in{std::string(text.substr(at))};
    in.imbue(std::locale::classic());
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

}  // namespace tarntest
