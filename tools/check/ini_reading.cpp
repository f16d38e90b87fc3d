// Reading a settings file line by line with the plugin's reader.
#include "tools/check/ini_reading.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <sstream>

namespace tarncheck {

namespace fs = std::filesystem;

namespace {

// Sentinel defaults: a channel or number that comes out the same under two
// different defaults was read from the value, not defaulted.
constexpr float kSentinelA = -1.5f, kSentinelB = -2.5f;
constexpr std::int32_t kIntSentinelA = -7, kIntSentinelB = -9;
constexpr tarn::Rgba kColourSentinelA{1, 2, 3, 4}, kColourSentinelB{5, 6, 7, 8};

// How many numbers the plugin's conversion read, in order.
int numbersRead(const tarn::SettingsEntry& e, Kind kind) {
    switch (kind) {
    case Kind::number: return e.asFloat(kSentinelA) == e.asFloat(kSentinelB) ? 1 : 0;
    case Kind::integer: return e.asInt(kIntSentinelA) == e.asInt(kIntSentinelB) ? 1 : 0;
    case Kind::pair: {
        const tarn::FloatPair a = e.asFloatPair(kSentinelA, kSentinelA), b = e.asFloatPair(kSentinelB, kSentinelB);
        return (a.x == b.x ? 1 : 0) + (a.y == b.y ? 1 : 0);
    }
    case Kind::colour: {
        const tarn::Rgba a = e.asColour(kColourSentinelA), b = e.asColour(kColourSentinelB);
        return (a.r == b.r) + (a.g == b.g) + (a.b == b.b) + (a.a == b.a);
    }
    case Kind::boolean: return 0;
    }
    return 0;
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Moves past one number at `at` as the stream reading took it, giving its value.
bool stepOverNumber(const std::string& v, std::size_t& at, bool integer, long double& out) {
    while (at < v.size() && isSpace(v[at])) ++at;
    std::size_t p = at;
    const bool plus = p < v.size() && v[p] == '+';
    if (plus) ++p;
    const char* first = v.data() + p;
    const char* last = v.data() + v.size();
    if (integer) {
        long long n = 0;
        const auto [end, ec] = std::from_chars(first, last, n);
        if (ec != std::errc() || (plus && n < 0)) return false;
        out = static_cast<long double>(n);
        at = static_cast<std::size_t>(end - v.data());
        return true;
    }
    double d = 0.0;
    const auto [end, ec] = std::from_chars(first, last, d);
    if (ec != std::errc()) return false;
    out = d;
    at = static_cast<std::size_t>(end - v.data());
    return true;
}

void addLine(IniFile& file, std::string text, bool endedByLineFeed) {
    IniLine line;
    line.number = static_cast<int>(file.lines.size()) + 1;
    // The plugin's reader parses the line; fed alone, it makes the one entry
    // the line gives, or none.
    std::istringstream in(endedByLineFeed ? text + "\n" : text);
    tarn::SettingsFile one(in);
    if (!one.entries().empty()) {
        line.has_entry = true;
        line.entry = one.entries().front();
    }
    if (endedByLineFeed && !text.empty() && text.back() == '\r') text.pop_back();
    line.text = std::move(text);
    file.lines.push_back(std::move(line));
}

}  // namespace

int numbersTaken(Kind kind) {
    switch (kind) {
    case Kind::number:
    case Kind::integer: return 1;
    case Kind::pair: return 2;
    case Kind::colour: return 4;
    case Kind::boolean: return 0;
    }
    return 0;
}

IniFile readIni(const fs::path& path) {
    IniFile file;
    std::error_code ec;
    file.exists = fs::exists(path, ec);
    if (!file.exists) return file;
    std::ifstream in(path, std::ios::binary);
    if (!in) return file;
    file.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) return file;
    file.readable = true;
    std::size_t start = 0;
    while (start < file.bytes.size()) {
        const std::size_t lf = file.bytes.find('\n', start);
        if (lf == std::string::npos) {
            addLine(file, file.bytes.substr(start), false);
            break;
        }
        addLine(file, file.bytes.substr(start, lf - start), true);
        start = lf + 1;
    }
    return file;
}

ValueUse valueUse(const tarn::SettingsEntry& entry, Kind kind) {
    ValueUse use;
    const int read = numbersRead(entry, kind);
    std::size_t at = 0;
    for (int i = 0; i < read; ++i) {
        long double n = 0;
        if (!stepOverNumber(entry.value, at, kind == Kind::integer || kind == Kind::colour, n)) break;
        use.numbers.push_back(n);
    }
    use.consumed = at;
    return use;
}

}  // namespace tarncheck
