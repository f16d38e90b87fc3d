// UTF-8 and the host's 16-bit texts.
#include "simhost/formats/text_utf.h"

#include <cstdint>

namespace tarn::simhost {

// Converts between UTF-16 and UTF-8 and measures 16-bit texts held in fixed buffers. The two
// directions treat bad input differently: towards UTF-8 an unpaired surrogate is replaced and the
// work goes on, while towards UTF-16 the first malformed sequence ends it with false. Nothing is
// shared between calls, and output parameters are cleared before they are filled. The bounded view
// points into the caller's buffer, so it lasts no longer than that buffer.
std::u16string_view boundedText(const char16_t* chars, std::size_t max) {
    if (chars == nullptr) return {};
    std::size_t n = 0;
    while (n < max && chars[n] != 0) ++n;
    return std::u16string_view(chars, n);
}

namespace {
// The smallest code point each sequence length may carry.
constexpr char32_t kShortestForm[] = {0, 0x80, 0x800, 0x10000};

// Expects a code point up to 0x10FFFF that is no surrogate and checks neither; utf8FromWide
// settles both first. U+20AC takes the three-byte branch and gives E2 82 AC.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}
}  // namespace

std::string utf8FromWide(std::u16string_view text) {
    std::string out;
    utf8FromWide(text, out);
    return out;
}

void utf8FromWide(std::u16string_view text, std::string& out) {
    out.clear();
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        appendUtf8(out, c);
    }
}

// On false, `out` still holds the units decoded before the bad sequence.
bool wideFromUtf8(std::string_view text, std::u16string& out) {
    out.clear();
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        char32_t c = 0;
        std::size_t extra = 0;
        if (b0 < 0x80) {
            c = b0;
        } else if ((b0 & 0xE0) == 0xC0) {
            c = b0 & 0x1F;
            extra = 1;
        } else if ((b0 & 0xF0) == 0xE0) {
            c = b0 & 0x0F;
            extra = 2;
        } else if ((b0 & 0xF8) == 0xF0) {
            c = b0 & 0x07;
            extra = 3;
        } else {
            return false;
        }
        // The last byte of the sequence is at i + extra, so a sequence cut short is refused before
        // the loop reads past the end.
        if (i + extra >= text.size() && extra > 0) return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto b = static_cast<unsigned char>(text[i + k]);
            if ((b & 0xC0) != 0x80) return false;
            c = (c << 6) | (b & 0x3F);
        }
        // C0 80 decodes to 0, below the 0x80 that two bytes must reach, so it is refused as
        // overlong.
        if (c < kShortestForm[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
        if (c >= 0x10000) {
            c -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
        i += extra + 1;
    }
    return true;
}

}  // namespace tarn::simhost
