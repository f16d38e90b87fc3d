// Number reading without streams against classic-locale stream extraction:
// the same success, the same number to the bit, the same stopping place.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>

#include "plugin/settings/value_read.h"
#include "tests/plugin/settings/settings_stream_reference.h"

namespace {

using tarn::Extracted;

// Checks one reading from one offset. Success and stopping place must agree even for a failed
// reading, because a caller that reads several numbers from one text resumes at the end it was
// given.
template <typename T>
void expectSame(std::string_view text, std::size_t at, const Extracted<T>& got, const Extracted<T>& want) {
    SCOPED_TRACE(testing::PrintToString(std::string(text)) + " from " + std::to_string(at));
    EXPECT_EQ(got.ok, want.ok);
    EXPECT_EQ(got.end, want.end);
    // The values are compared when both sides succeeded. If one side failed, the check of ok has
    // already reported it.
    if (got.ok && want.ok) {
        if constexpr (std::is_same_v<T, float>) {
            // Compared as bits, since -0.0 == 0.0 holds for floats and would hide a lost sign, as
            // in the text "-0".
            EXPECT_EQ(std::bit_cast<std::uint32_t>(got.value), std::bit_cast<std::uint32_t>(want.value)) << got.value;
        } else {
            EXPECT_EQ(got.value, want.value);
        }
    }
}

// Reads from all offsets, the one just past the last character included, where the rest is empty.
// One text thus gives many cases: "-5" is also read as "5" from 1 and as nothing from 2.
void expectBothSame(std::string_view text) {
    for (std::size_t at = 0; at <= text.size(); ++at) {
        expectSame(text, at, tarn::extractFloat(text, at), tarn::test::streamFloat(text, at));
        expectSame(text, at, tarn::extractInt32(text, at), tarn::test::streamInt32(text, at));
    }
}

TEST(SettingsNumbers, TrickyTextsReadAsStreamsReadThem) {
    // Texts around the int32 limits show why end is checked apart from ok: "2147483648" from 0 is
    // too large, so the reference gives ok false but end 10, while from 1 it reads 147483648, also
    // with end 10. Literals such as "\xA0" "5" are split because a hex escape would take the 5 as
    // one more digit.
    const std::string_view cases[] = {
        "",
        " ",
        "\t\n\v\f\r 5",
        "5",
        "+5",
        "-5",
        "+",
        "-",
        "+-5",
        "-+5",
        "- 5",
        ".",
        "-.",
        ".5",
        "5.",
        "-.5e1",
        "0x74",
        "0X1p3",
        "0x",
        "00012",
        "000.000",
        "1e",
        "1e+",
        "1e-",
        "1ex",
        "1E5",
        "1e+5",
        "1e-5",
        "1e5.5",
        "1.5.3",
        "e5",
        ".e5",
        "1..2",
        "inf",
        "-inf",
        "INF",
        "infinity",
        "nan",
        "NaN",
        "nan(1)",
        "1e38",
        "3.4028235e38",
        "3.4028236e38",
        "-3.4028236e38",
        "1e39",
        "1e-38",
        "1e-45",
        "1e-46",
        "-1e-46",
        "7e-46",
        "0e999999999999",
        "1e-999999999999999999999",
        "1e999999999999999999999",
        "0.000000000000000000000000000000000000000000001",
        "340282356779733661637539395458142568448",
        "340282356779733661637539395458142568447",
        "2147483647",
        "2147483648",
        "-2147483648",
        "-2147483649",
        "9223372036854775807",
        "9223372036854775808",
        "-9223372036854775809",
        "99999999999999999999999",
        "12abc",
        "40px",
        "1,5",
        "0.5, 0.9",
        "0.5 0.9",
        "\"5\"",
        "5\"",
        "\xEF\xBB\xBF"
        "5",
        "\xA0"
        "5",
        "1\x00"
        "2",
        "  +0.0e-0  ",
        "-0",
        "-0.0",
        "1e0001",
        "1.17549435e-38",
        "1.17549421e-38",
        "0.1",
        "16777217",
        "123456789012345678901234567890e-20",
    };
    for (std::string_view c : cases) expectBothSame(c);
}

// Texts made of the characters numbers are made of, and a few others, in
// short runs: signs, digits, points, exponents, white space, x, letters.
std::string randomText(std::mt19937& rng) {
    // The longer pieces let a short run leave a type's range: "5" then "e40" is too large for a
    // float, and the twenty nines are too large for a long long.
    static constexpr std::string_view kPieces[] = {
        "0",  "1", "5",  "9",   "00",  "12",   "340282", "2147483648", "4294967296", ".",
        "e",  "E", "e-", "e+",  "e40", "e-50", "+",      "-",          " ",          "\t",
        "\n", "x", "0x", "inf", "nan", "a",    ",",      "=",          "#",          "99999999999999999999",
    };
    std::uniform_int_distribution<std::size_t> count(0, 8);
    // Both bounds of the distribution are inclusive, hence the size less one. The count may be 0,
    // which gives an empty text.
    std::uniform_int_distribution<std::size_t> piece(0, std::size(kPieces) - 1);
    std::string text;
    for (std::size_t n = count(rng); n > 0; --n) text += kPieces[piece(rng)];
    return text;
}

TEST(SettingsNumbers, RandomTextsReadAsStreamsReadThem) {
    constexpr int kTexts = 40000;
    constexpr std::uint32_t kSeed = 20261229;  // fixed: the same texts every run
    std::mt19937 rng(kSeed);
    // Stops after the first text that differs, so that one mismatch does not print thousands.
    for (int i = 0; i < kTexts && !testing::Test::HasFailure(); ++i) {
        const std::string text = randomText(rng);
        expectSame(text, 0, tarn::extractFloat(text), tarn::test::streamFloat(text));
        expectSame(text, 0, tarn::extractInt32(text), tarn::test::streamInt32(text));
    }
}

// Random decimal numbers near the edges of the float range and at random
// magnitudes: the rounding must be the stream's to the bit.
TEST(SettingsNumbers, RandomDecimalsRoundAsStreamsRoundThem) {
    constexpr int kNumbers = 20000;
    constexpr std::uint32_t kSeed = 7;
    std::mt19937 rng(kSeed);
    // One number in three is negative, as sign gives 0, 1 or 2.
    std::uniform_int_distribution<int> digits(1, 25), digit(0, 9), exponent(-60, 50), sign(0, 2);
    for (int i = 0; i < kNumbers && !testing::Test::HasFailure(); ++i) {
        std::string text = sign(rng) == 0 ? "-" : "";
        for (int d = digits(rng); d > 0; --d) text += static_cast<char>('0' + digit(rng));
        // About half the numbers get a point, placed after at least one digit whatever the sign:
        // "12345" becomes "123.45", "7" becomes "7." and "-7" becomes "-7.".
        if (digit(rng) < 5) text.insert(text.size() / 2 + 1, ".");
        text += "e" + std::to_string(exponent(rng));
        expectSame(text, 0, tarn::extractFloat(text), tarn::test::streamFloat(text));
    }
}

}  // namespace
