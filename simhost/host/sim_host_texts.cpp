// The simulated host's text operations: what the wide-text helpers and the
// widening answer (the recorder traces them).
#include <cstdint>

#include "simhost/host/sim_host.h"

namespace tarn::simhost {

bool SimHost::wide_equal(const char16_t* a, const char16_t* b, std::uint32_t max_chars) {
    for (std::uint32_t i = 0; i < max_chars; ++i) {
        if (a[i] != b[i]) return false;
        if (a[i] == 0) return true;
    }
    return true;
}

void SimHost::wide_copy(char16_t* dst, const char16_t* src, std::uint32_t max_chars) {
    std::uint32_t i = 0;
    for (; i < max_chars && src[i] != 0; ++i) dst[i] = src[i];
    if (i < max_chars) dst[i] = 0;
}

std::uint32_t SimHost::wide_length(const char16_t* text, std::uint32_t max_chars) {
    std::uint32_t n = 0;
    while (n < max_chars && text[n] != 0) ++n;
    return n;
}

void SimHost::widen_text(std::string_view src, std::span<char16_t> dst) { widenLatin1(src, dst); }

}  // namespace tarn::simhost
