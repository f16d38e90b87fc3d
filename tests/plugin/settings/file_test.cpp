// The settings reader: line parsing, lookup and value conversions.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <locale>
#include <sstream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "plugin/settings/settings_bytes.h"
#include "plugin/settings/settings_file.h"
#include "simhost/files/temp_folder.h"

namespace {

using tarn::Rgba;
using tarn::SettingsEntry;
using tarn::SettingsFile;

using KeyValues = std::vector<std::pair<std::string, std::string>>;

// Reads the text through the stream constructor and copies out each key and value in file order,
// duplicates included. It also checks that no entry is marked missing, since that mark belongs to
// entries a lookup added and not to ones a line gave.
KeyValues parsed(const std::string& text) {
    std::istringstream in(text);
    SettingsFile file(in);
    KeyValues out;
    for (const SettingsEntry& e : file.entries()) {
        EXPECT_FALSE(e.missing) << e.key;
        out.emplace_back(e.key, e.value);
    }
    return out;
}

// Builds an entry directly, so the conversion tests can pass values the line parser would have
// trimmed or cut, such as "0 " with its trailing space.
SettingsEntry entry(std::string value) { return SettingsEntry{"KEY", std::move(value), false}; }

// One input and the entries it must give, in file order; an empty list means that the text gives
// no entry at all.
struct LineCase {
    std::string text;
    KeyValues entries;
};

// Spaces, tabs and '=' at the start of a line are skipped, then the key runs up to the next of
// them or to a comment mark. The same separators are skipped once more before the value, so "KEY
// == 5" gives "5" but "KEY = a=b c" keeps its inner '='. A comment met before any key gives no
// entry, while a line of blanks alone gives one with an empty key.
TEST(SettingsFileParse, LinesGiveKeysAndValues) {
    const LineCase cases[] = {
        {"KEY = 5", {{"KEY", "5"}}},
        {"KEY=5", {{"KEY", "5"}}},
        {"KEY 5", {{"KEY", "5"}}},
        {"KEY\t5", {{"KEY", "5"}}},
        {"KEY == 5", {{"KEY", "5"}}},
        {"KEY = 1 2 # note", {{"KEY", "1 2"}}},
        {"KEY = 1 2 ; note", {{"KEY", "1 2"}}},
        {"KEY # note", {{"KEY", ""}}},
        {"KEY#note", {{"KEY", ""}}},
        {"KEY = ;5", {{"KEY", ""}}},
        {"[Colors]", {{"[Colors]", ""}}},
        {"= 5", {{"5", ""}}},
        {"# KEY = 5", {}},
        {"; KEY = 5", {}},
        {" \t= # KEY = 5", {}},  // still at line start when the comment begins
        {"  KEY = 5", {{"KEY", "5"}}},
        {"KEY = a=b c", {{"KEY", "a=b c"}}},
        {"KEY = 5 \t \t", {{"KEY", "5"}}},
        {"KEY = \"5\"", {{"KEY", "\"5\""}}},
        {"KEY = 5 # a ; b", {{"KEY", "5"}}},
        {" \t ", {{"", ""}}},
        {"==", {{"", ""}}},
        {"hud_scale = 1", {{"hud_scale", "1"}}},
        {"\xEF\xBB\xBFHUD_SCALE = 1", {{"\xEF\xBB\xBFHUD_SCALE", "1"}}},
        {"KEY\v= 5", {{"KEY\v", "5"}}},  // only space, tab and = separate
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parsed(c.text), c.entries);
        // The line must read the same at the end of the text and before either line ending; a
        // carriage return left in place would turn "5" into "5\r".
        EXPECT_EQ(parsed(c.text + "\n"), c.entries);
        EXPECT_EQ(parsed(c.text + "\r\n"), c.entries);
    }
}

TEST(SettingsFileParse, SplitsAtLineFeedsAndDropsOnlyCarriageReturnsBeforeThem) {
    // The case with a NUL passes its length, 13, because a string built from a bare literal would
    // end at the NUL. The octal escape takes three digits at most, so the 2 after it is a
    // character of its own.
    const LineCase cases[] = {
        {"A = 1\r\nB = 2\r\n", {{"A", "1"}, {"B", "2"}}},
        {"A = 1\nB = 2", {{"A", "1"}, {"B", "2"}}},
        {"\n\nA = 1\n\r\n\nB = 2\n", {{"A", "1"}, {"B", "2"}}},
        {"A = 1\rB = 2\n", {{"A", "1\rB = 2"}}},
        {"A = 1\r", {{"A", "1\r"}}},      // no line feed follows: the byte stays
        {"A = 1\r\r\n", {{"A", "1\r"}}},  // only the last one is before the line feed
        {"A = 1\nA = 2\n", {{"A", "1"}, {"A", "2"}}},
        {std::string("A = 1\0002\nB = 3", 13), {{"A", std::string("1\0002", 3)}, {"B", "3"}}},
        {"", {}},
        {"\n\r\n", {}},
    };
    for (const LineCase& c : cases) {
        // PrintToString escapes carriage returns and NUL bytes, which would otherwise garble the
        // message.
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(parsed(c.text), c.entries);
    }
}

TEST(SettingsFileParse, EntriesKeepTheirLineNumbersAndViewTheBytes) {
    const std::string text = "# head\n\nA = 1\r\n\r\n  B=2 ; c\n; x\nA = 3\nC";
    std::vector<std::tuple<std::string, std::string, std::uint32_t>> got;
    tarn::SettingsScanner scanner(text);
    tarn::SettingsLine line{};
    while (scanner.next(line)) {
        // Key and value have to point into the text itself, so a scanned line is usable only as
        // long as the text lives. The copies in `got` do not depend on it.
        EXPECT_GE(line.key.data(), text.data());
        EXPECT_LE(line.value.data() + line.value.size(), text.data() + text.size());
        got.emplace_back(line.key, line.value, line.line);
    }
    const std::vector<std::tuple<std::string, std::string, std::uint32_t>> want = {
        {"A", "1", 3}, {"B", "2", 5}, {"A", "3", 7}, {"C", "", 8}};
    EXPECT_EQ(got, want);

    std::istringstream in(text);
    SettingsFile file(in);
    ASSERT_EQ(file.entries().size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(file.entries()[i].line, std::get<2>(want[i]));
    // Lines count from 1, so 0 marks an entry that came from a lookup and not from the file.
    EXPECT_EQ(file.lookup("MISSING").line, 0u);
}

// Hands out the text one byte at a time and fails with a read error at `failAt`.
class FailingBuffer : public std::streambuf {
public:
    // `failAt` is the index of the first byte that is not handed out; an index past the end of the
    // text means no error at all.
    FailingBuffer(std::string text, std::size_t failAt) : text_(std::move(text)), failAt_(failAt) {}

protected:
    // Called when the reader has used up the one-byte get area. The standard stream's own read
    // functions catch an exception thrown here and set badbit, which is how a read error looks to
    // code that holds only the istream.
    int_type underflow() override {
        // A byte not yet consumed is returned again without moving on, as underflow only peeks.
        if (gptr() != nullptr && gptr() < egptr()) return traits_type::to_int_type(*gptr());
        // Tested before the end of the text, so `failAt` equal to the size gives an error in place
        // of a normal end.
        if (next_ == failAt_) throw std::runtime_error("read error");
        if (next_ == text_.size()) return traits_type::eof();
        current_ = text_[next_++];
        // A get area of one byte brings the reader back here for each byte, so the failure comes
        // exactly at the chosen index and not a block early.
        setg(&current_, &current_, &current_ + 1);
        return traits_type::to_int_type(current_);
    }

private:
    std::string text_;
    std::size_t failAt_;
    std::size_t next_ = 0;
    char current_ = 0;
};

TEST(SettingsFileParse, ReadErrorEndsTheParseKeepingEarlierLines) {
    const std::string text = "A = 1\nB = 2\nC = 3\n";
    // The only '2' is at index 10, so "A = 1\nB = " is delivered before the failure. The cut-off
    // line must not become an entry for B with an empty value.
    FailingBuffer buffer(text, text.find('2'));
    std::istream in(&buffer);
    SettingsFile file(in);
    ASSERT_EQ(file.entries().size(), 1u);
    EXPECT_EQ(file.entries()[0].key, "A");
    EXPECT_TRUE(file.lookup("B").missing);
    EXPECT_TRUE(file.lookup("C").missing);
}

// Gives each test a fresh temporary folder and removes it afterwards.
class SettingsFileOnDisk : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        folder_ = tarn::simhost::makeTempFolder("tarnhud-settings-", error);
        ASSERT_FALSE(folder_.empty()) << error;
    }
    void TearDown() override {
        // The error code overload keeps a failed removal from throwing out of TearDown, which runs
        // even when SetUp failed and the folder path is empty.
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    // Binary mode keeps "\r\n" and lone line feeds as given on every platform. The temporary
    // stream is closed at the end of its statement, so the file is complete before its path is
    // returned; a file of the same name is replaced.
    std::string write(const std::string& name, const std::string& text) {
        const std::filesystem::path p = folder_ / name;
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }
    std::filesystem::path folder_;
};

TEST_F(SettingsFileOnDisk, ReadsBytesAsWritten) {
    SettingsFile file(write("a.ini", "A = 1\r\nB = x y\r\nC = 3"));
    EXPECT_EQ(file.lookup("A").value, "1");
    EXPECT_EQ(file.lookup("B").value, "x y");
    EXPECT_EQ(file.lookup("C").value, "3");
    EXPECT_EQ(file.entries().size(), 3u);
}

TEST_F(SettingsFileOnDisk, FileThatCannotBeReadGivesNoEntries) {
    // A file that does not exist, a folder in place of a file, and an empty path. Each has to
    // leave a usable object whose lookups fall back to the caller's default.
    for (const std::string& path : {(folder_ / "absent.ini").string(), folder_.string(), std::string()}) {
        SCOPED_TRACE(path);
        SettingsFile file(path);
        EXPECT_TRUE(file.entries().empty());
        const SettingsEntry& e = file.lookup("HUD_SCALE");
        EXPECT_TRUE(e.missing);
        EXPECT_EQ(e.asFloat(2.5f), 2.5f);
    }
}

// The system copies a file into storage much faster when the storage
// starts on a cache line, whatever the heap hands out for its size.
TEST_F(SettingsFileOnDisk, BytesAreReadIntoStorageOnACacheLine) {
    for (const std::size_t size : {std::size_t{1}, std::size_t{4097}, std::size_t{200000}}) {
        SCOPED_TRACE(size);
        const std::string text(size, 'x');
        // Declared inside the loop, so each size gets storage of its own and none inherits the
        // alignment of the one before.
        tarn::FileBytes bytes;
        tarn::readSettingsFile(write("big.ini", text), bytes);
        EXPECT_EQ(bytes.text(), text);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(bytes.storage.data()) % 64, 0u);
    }
}

// Lookup compares the whole key with case: "HUD" finds its own line and not "HUD_SCALE", and
// "hud_scale" is a different key. Of two equal keys the earlier line wins.
TEST(SettingsFileLookup, FirstExactMatchWinsAndMissingKeysAreAddedOnce) {
    std::istringstream in("HUD_SCALE = 1\nHUD_SCALE = 2\nhud_scale = 3\nHUD = 4\n \t\n");
    SettingsFile file(in);
    ASSERT_EQ(file.entries().size(), 5u);

    EXPECT_EQ(file.lookup("HUD_SCALE").value, "1");
    EXPECT_EQ(file.lookup("hud_scale").value, "3");
    EXPECT_EQ(file.lookup("HUD").value, "4");
    EXPECT_FALSE(file.lookup("").missing);  // the blank line's entry
    EXPECT_EQ(file.entries().size(), 5u);

    // A lookup is not read-only: an unknown key is appended as a missing entry with an empty
    // value, taking the count from 5 to 6. The second lookup finds that entry and adds nothing, so
    // entries() counts lines of the file alone only before such lookups.
    SettingsEntry& added = file.lookup("HUD_SCALE_X");
    EXPECT_TRUE(added.missing);
    EXPECT_EQ(added.key, "HUD_SCALE_X");
    EXPECT_EQ(added.value, "");
    EXPECT_EQ(file.entries().size(), 6u);
    EXPECT_EQ(&file.lookup("HUD_SCALE_X"), &added);
    EXPECT_EQ(file.entries().size(), 6u);
}

TEST(SettingsFileLookup, EntriesHandedOutStayValidWhileMoreAreAdded) {
    std::istringstream in("A = 7\n");
    SettingsFile file(in);
    const SettingsEntry& a = file.lookup("A");
    const SettingsEntry& first = file.lookup("MISSING_0");
    // 199 more entries make the container grow many times. One that moved its elements when
    // growing, as std::vector does, would leave `a` and `first` dangling.
    for (int i = 1; i < 200; ++i) file.lookup("MISSING_" + std::to_string(i));
    EXPECT_EQ(a.value, "7");
    EXPECT_EQ(first.key, "MISSING_0");
}

struct FloatCase {
    std::string value;
    float expected;
};

// Leading blanks and a sign are accepted, and reading stops at the first character that cannot
// continue the number: "40px" is 40, "1,5" is 1 and "0x20" is 0. With no number at the front, or
// one too large for a float such as 1e50, the default comes back.
TEST(SettingsConversion, AsFloatReadsOneLeadingNumber) {
    // No case expects this value from its text, so a result of -7.25 can only be the default.
    constexpr float d = -7.25f;
    const FloatCase cases[] = {
        {"5", 5.0f},       {"40px", 40.0f}, {"abc", d},      {"", d},           {"-2.5e1", -25.0f},
        {"+3", 3.0f},      {".5", 0.5f},    {"5.", 5.0f},    {" 7", 7.0f},      {"1,5", 1.0f},
        {"0.5 0.9", 0.5f}, {"\"5\"", d},    {"0x20", 0.0f},  {"1e50", d},       {"inf", d},
        {"nan", d},        {"- 5", d},      {"0.44", 0.44f}, {"33.33", 33.33f}, {"-0", -0.0f},
    };
    for (const FloatCase& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(entry(c.value).asFloat(d), c.expected);
    }
    // The missing mark outranks the value: even a readable "5" gives the default.
    EXPECT_EQ((SettingsEntry{"KEY", "5", true}).asFloat(d), d);
}

// Decimal point ',' and digit grouping: a locale a host might set globally.
struct CommaPunct : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The character's code is the number 3, not the digit, and means groups of three digits.
    std::string do_grouping() const override { return "\3"; }
};

TEST(SettingsConversion, NumbersReadTheSameUnderAnyGlobalLocale) {
    // The locale owns the facet and deletes it with its last copy. The global locale is
    // process-wide, so all three conversions run first and the old one is back before any
    // expectation can print.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
    const float f = entry("0.5").asFloat(9.0f);
    const tarn::FloatPair p = entry("1.5 2,5").asFloatPair(8.0f, 9.0f);
    // Under this locale '.' separates thousands, so a reader that followed it would give 1234; the
    // expected 1 shows that reading stopped at the dot.
    const std::int32_t i = entry("1.234").asInt(9);
    std::locale::global(previous);
    EXPECT_EQ(f, 0.5f);
    EXPECT_EQ(p, (tarn::FloatPair{1.5f, 2.0f}));
    EXPECT_EQ(i, 1);
}

struct IntCase {
    std::string value;
    std::int32_t expected;
};

// Digits are read as decimal up to the first other character, so "0x74" is 0 and "2.9" is 2
// without rounding. A number outside 32 bits is not clamped: 2147483648, one above the maximum,
// gives the default. ".5" has no digit in front and gives the default too, though asFloat accepts
// it.
TEST(SettingsConversion, AsIntReadsOneDecimal32BitInteger) {
    constexpr std::int32_t d = 77;
    constexpr std::int32_t max = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t min = std::numeric_limits<std::int32_t>::min();
    const IntCase cases[] = {
        {"116", 116},
        {"0x74", 0},
        {"2.9", 2},
        {"-1", -1},
        {"+5", 5},
        {"12abc", 12},
        {" 3", 3},
        {"007", 7},
        {"2147483647", max},
        {"-2147483648", min},
        {"2147483648", d},
        {"-2147483649", d},
        {"99999999999999999999", d},
        {"abc", d},
        {"", d},
        {"- 5", d},
        {".5", d},
        {"true", d},
    };
    for (const IntCase& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(entry(c.value).asInt(d), c.expected);
    }
    EXPECT_EQ((SettingsEntry{"KEY", "5", true}).asInt(d), d);
}

struct PairCase {
    std::string value;
    tarn::FloatPair expected;
};

// The second number is tried only after the first was read, and only blanks may stand between
// them. In "0.5, 0.9" the comma stops reading, so the second default stays; in "1e50 4" the first
// fails and the 4 is used for neither.
TEST(SettingsConversion, AsFloatPairReplacesDefaultsInOrder) {
    const PairCase cases[] = {
        {"0.5", {0.5f, -2.0f}},         {"0.5, 0.9", {0.5f, -2.0f}},  {"0.5 0.9", {0.5f, 0.9f}},
        {"0.5\t0.9 7 8", {0.5f, 0.9f}}, {"0.5 x 0.9", {0.5f, -2.0f}}, {"x 0.5", {-1.0f, -2.0f}},
        {"", {-1.0f, -2.0f}},           {"3px 4", {3.0f, -2.0f}},     {"1e50 4", {-1.0f, -2.0f}},
    };
    for (const PairCase& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(entry(c.value).asFloatPair(-1.0f, -2.0f), c.expected);
    }
}

struct ColourCase {
    std::string value;
    Rgba expected;
};

// Each integer replaces one channel, red first, and channels not reached keep the default. Only
// the low 8 bits count: 300 is 256 + 44 and gives 44, 256 gives 0 and -1 gives 255. In "10,20" the
// comma ends reading after the first channel.
TEST(SettingsConversion, AsColourTakesLow8BitsOfUpToFourIntegers) {
    constexpr Rgba d{1, 2, 3, 4};
    const ColourCase cases[] = {
        {"255 0 0", {255, 0, 0, 4}},
        {"300 0 0 128", {44, 0, 0, 128}},
        {"256 -1", {0, 255, 3, 4}},
        {"10 20 30 40 50", {10, 20, 30, 40}},
        {"10,20", {10, 2, 3, 4}},
        {"1.9 5", {1, 2, 3, 4}},
        {"-2147483648 2147483647", {0, 255, 3, 4}},
        {"4294967296 5", d},  // beyond 32 bits: no number, and reading stops
        {"", d},
        {"abc", d},
    };
    for (const ColourCase& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(entry(c.value).asColour(d), c.expected);
    }
}

struct BoolCase {
    std::string value;
    bool set;
    bool value_;
};

// `set` tells whether there was any value at all; `value` is false for an empty one and for
// exactly 0, false, FALSE, no and NO. The match covers the whole text with its case, so "False",
// "00" and "0 " are all true.
TEST(SettingsConversion, AsBoolIsFalseOnlyForFiveWords) {
    const BoolCase cases[] = {
        {"", false, false},  {"0", true, false},    {"false", true, false}, {"FALSE", true, false},
        {"no", true, false}, {"NO", true, false},   {"False", true, true},  {"No", true, true},
        {"off", true, true}, {"yes", true, true},   {"1", true, true},      {"00", true, true},
        {"0 ", true, true},  {"\"0\"", true, true}, {"no way", true, true},
    };
    for (const BoolCase& c : cases) {
        SCOPED_TRACE(c.value);
        const tarn::BoolSetting b = entry(c.value).asBool();
        EXPECT_EQ(b.set, c.set);
        EXPECT_EQ(b.value, c.value_);
    }
}

// One storage read into again and again, as a frame does, with files that
// grow and shrink across its size: each read gives the file whole, no more.
TEST_F(SettingsFileOnDisk, StorageReusedGivesEachFileWhole) {
    const std::size_t sizes[] = {0, 1, 4095, 4096, 4097, 8191, 8192, 200000, 8192, 4096, 4095, 1, 0};
    tarn::FileBytes bytes;
    for (const std::size_t size : sizes) {
        SCOPED_TRACE(size);
        std::string text(size, 'x');
        // A varying letter at every 97th byte marks positions, so a block read to the wrong place
        // shows up and not just a wrong length.
        for (std::size_t i = 0; i < size; i += 97) text[i] = static_cast<char>('a' + i % 26);
        // The last file's bytes are still in the storage; after 200000 bytes the file of 8192 must
        // end at its own size.
        tarn::readSettingsFile(write("grows.ini", text), bytes);
        EXPECT_EQ(bytes.text(), text);
    }
}

}  // namespace
