// Number extraction as the classic locale's num_get does it: the same
// characters taken, the same results, the same place where reading stops.
#include "plugin/settings/value_read.h"

#include <array>
#include <charconv>
#include <limits>
#include <system_error>

#include "plugin/core/numeric.h"

namespace tarn {

namespace {

// The values that read as a set but false boolean, exactly as written.
constexpr std::array<std::string_view, 5> kFalseWords = {"0", "false", "FALSE", "no", "NO"};

// Saturation bound for an exponent while judging over- against underflow;
// far beyond any float, far below overflow of the sum.
constexpr std::int64_t kExponentBound = 1'000'000'000;

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isSign(char c) { return c == '+' || c == '-'; }
// The classic locale's white space.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

std::size_t skipSpace(std::string_view text, std::size_t at) {
    while (at < text.size() && isSpace(text[at])) ++at;
    return at;
}

// The end of the characters a float extraction takes from `at`: a sign,
// then digits, one full stop before any exponent, and an `e` or `E` (with
// its own optional sign) once a digit has been seen.
std::size_t floatCharsEnd(std::string_view text, std::size_t at) {
    if (at < text.size() && isSign(text[at])) ++at;
    bool digit = false, point = false, exponent = false;
    while (at < text.size()) {
        const char c = text[at];
        if (isDigit(c)) {
            digit = true;
        } else if (c == '.' && !point && !exponent) {
            point = true;
        } else if ((c == 'e' || c == 'E') && !exponent && digit) {
            exponent = true;
            if (at + 1 < text.size() && isSign(text[at + 1])) ++at;
        } else {
            break;
        }
        ++at;
    }
    return at;
}

// Whether a number out of the float range is so because it is large
// (overflow) rather than small (underflow): the decimal exponent of its
// first non-zero digit, with the written exponent added. `number` has no
// sign; its exponent, when it has one, is well formed.
bool beyondLargest(std::string_view number) {
    const std::size_t e = number.find_first_of("eE");
    const std::string_view mantissa = number.substr(0, e);
    const std::size_t point = mantissa.find('.');
    const std::size_t first = mantissa.find_first_not_of("0.");
    if (first == std::string_view::npos) return false;  // zero is in range
    const std::size_t intEnd = point == std::string_view::npos ? mantissa.size() : point;
    const auto lead =
        first < intEnd ? static_cast<std::int64_t>(intEnd - first - 1) : -static_cast<std::int64_t>(first - intEnd);
    std::int64_t exponent = 0;
    if (e != std::string_view::npos) {
        std::string_view digits = number.substr(e + 1);
        const bool negative = !digits.empty() && digits.front() == '-';
        if (!digits.empty() && isSign(digits.front())) digits.remove_prefix(1);
        for (char c : digits) {
            if (exponent < kExponentBound) exponent = exponent * 10 + (c - '0');
        }
        if (negative) exponent = -exponent;
    }
    return lead + exponent >= 0;
}

// Significant digits and powers of ten that a float holds exactly: a
// number of at most this many digits, with at most this many after its full
// stop, is one exact division away from its correctly rounded float.
constexpr std::uint32_t kExactDigitsBelow = 1u << 24;
constexpr std::array<float, 11> kExactPowersOfTen = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};

// Plain decimals ("-12.5", "0.44", "40"): their float without the general
// conversion. False for anything else (exponents, long digit strings).
bool plainDecimal(std::string_view number, float& out) {
    const bool negative = !number.empty() && number.front() == '-';
    if (negative) number.remove_prefix(1);
    std::uint32_t digits = 0;
    std::size_t fraction = 0, seen = 0;
    bool point = false;
    for (char c : number) {
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (!isDigit(c)) return false;
        digits = digits * 10 + static_cast<std::uint32_t>(c - '0');
        if (digits >= kExactDigitsBelow) return false;
        if (point) ++fraction;
        ++seen;
    }
    if (seen == 0 || fraction >= kExactPowersOfTen.size()) return false;
    const float magnitude = static_cast<float>(digits) / kExactPowersOfTen[fraction];
    out = negative ? -magnitude : magnitude;
    return true;
}

// The characters a float extraction took, converted as the stream converts
// them: all of them must form the number; a result beyond the float range
// fails, one that underflows is zero with the number's sign.
Extracted<float> convertFloat(std::string_view taken, std::size_t end) {
    std::string_view number = taken;
    if (!number.empty() && number.front() == '+') number.remove_prefix(1);
    float value = 0.0f;
    if (plainDecimal(number, value)) return {true, value, end};
    const std::from_chars_result r = std::from_chars(number.data(), number.data() + number.size(), value);
    if (r.ptr != number.data() + number.size()) return {false, 0.0f, end};
    if (r.ec == std::errc()) return {true, value, end};
    if (r.ec != std::errc::result_out_of_range) return {false, 0.0f, end};
    std::string_view magnitude = number;
    const bool negative = !magnitude.empty() && magnitude.front() == '-';
    if (negative) magnitude.remove_prefix(1);
    if (beyondLargest(magnitude)) return {false, 0.0f, end};
    return {true, negative ? -0.0f : 0.0f, end};
}

}  // namespace

Extracted<float> extractFloat(std::string_view text, std::size_t at) {
    const std::size_t start = skipSpace(text, at);
    if (start == text.size()) return {false, 0.0f, start};
    const std::size_t end = floatCharsEnd(text, start);
    return convertFloat(text.substr(start, end - start), end);
}

Extracted<std::int32_t> extractInt32(std::string_view text, std::size_t at) {
    std::size_t i = skipSpace(text, at);
    if (i == text.size()) return {false, 0, i};
    const bool negative = text[i] == '-';
    if (isSign(text[i])) ++i;
    // Accumulated as a negative number, whose range holds the 32-bit minimum.
    constexpr std::int64_t kLimit = -static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::min());
    std::int64_t magnitude = 0;
    bool digits = false, tooLarge = false;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        digits = true;
        if (!tooLarge) magnitude = magnitude * 10 + (text[i] - '0');
        if (magnitude > kLimit) tooLarge = true;
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (!digits || tooLarge || value > std::numeric_limits<std::int32_t>::max()) return {false, 0, i};
    return {true, static_cast<std::int32_t>(value), i};
}

float valueAsFloat(std::string_view value, float fallback) {
    const Extracted<float> f = extractFloat(value);
    return f.ok ? f.value : fallback;
}

std::int32_t valueAsInt(std::string_view value, std::int32_t fallback) {
    const Extracted<std::int32_t> i = extractInt32(value);
    return i.ok ? i.value : fallback;
}

FloatPair valueAsFloatPair(std::string_view value, float first, float second) {
    FloatPair out{first, second};
    const Extracted<float> a = extractFloat(value);
    if (!a.ok) return out;
    out.x = a.value;
    const Extracted<float> b = extractFloat(value, a.end);
    if (b.ok) out.y = b.value;
    return out;
}

Rgba valueAsColour(std::string_view value, Rgba fallback) {
    Rgba out = fallback;
    std::size_t at = 0;
    for (std::uint8_t* channel : {&out.r, &out.g, &out.b, &out.a}) {
        const Extracted<std::int32_t> v = extractInt32(value, at);
        if (!v.ok) break;
        *channel = low8(v.value);
        at = v.end;
    }
    return out;
}

BoolSetting valueAsBool(std::string_view value) {
    if (value.empty()) return {false, false};
    for (std::string_view word : kFalseWords) {
        if (value == word) return {true, false};
    }
    return {true, true};
}

}  // namespace tarn
