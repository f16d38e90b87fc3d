// Parsing of key-and-value settings files and conversion of their values.
#include "plugin/settings/settings_file.h"

#include <array>
#include <fstream>
#include <limits>
#include <locale>
#include <sstream>

#include "platform/platform.h"
#include "plugin/core/numeric.h"

namespace tarn {

namespace {

// The values that read as a set but false boolean, exactly as written.
constexpr std::array<std::string_view, 5> kFalseWords = {"0", "false", "FALSE", "no", "NO"};

bool isCommentChar(char c) { return c == '#' || c == ';'; }
// Space, tab and `=` separate a key from its value.
bool isSeparatorChar(char c) { return c == ' ' || c == '\t' || c == '='; }

// A stream over a value text that reads numbers the same in every locale.
std::istringstream classicStream(const std::string& text) {
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    return in;
}

// Reads one decimal integer; false when there is none or it does not fit
// in 32 bits.
bool readInt32(std::istream& in, std::int32_t& out) {
    long long v = 0;
    if (!(in >> v)) return false;
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) return false;
    out = static_cast<std::int32_t>(v);
    return true;
}

}  // namespace

float SettingsEntry::asFloat(float fallback) const {
    if (missing) return fallback;
    std::istringstream in = classicStream(value);
    float v = 0.0f;
    return (in >> v) ? v : fallback;
}

std::int32_t SettingsEntry::asInt(std::int32_t fallback) const {
    if (missing) return fallback;
    std::istringstream in = classicStream(value);
    std::int32_t v = 0;
    return readInt32(in, v) ? v : fallback;
}

FloatPair SettingsEntry::asFloatPair(float first, float second) const {
    FloatPair out{first, second};
    if (missing) return out;
    std::istringstream in = classicStream(value);
    float v = 0.0f;
    if (!(in >> v)) return out;
    out.x = v;
    if (!(in >> v)) return out;
    out.y = v;
    return out;
}

Rgba SettingsEntry::asColour(Rgba fallback) const {
    Rgba out = fallback;
    if (missing) return out;
    std::istringstream in = classicStream(value);
    for (std::uint8_t* channel : {&out.r, &out.g, &out.b, &out.a}) {
        std::int32_t v = 0;
        if (!readInt32(in, v)) break;
        *channel = low8(v);
    }
    return out;
}

BoolSetting SettingsEntry::asBool() const {
    if (value.empty()) return {false, false};
    for (std::string_view word : kFalseWords) {
        if (value == word) return {true, false};
    }
    return {true, true};
}

SettingsFile::SettingsFile(const std::string& path) {
    // Read-only and without a share lock, so an editor may hold the file open.
    // Binary mode: the carriage return before a line feed is dropped below,
    // the same on every platform.
    std::ifstream in(platform::filePath(path), std::ios::in | std::ios::binary);
    if (!in.is_open()) return;
    parse(in);
}

SettingsFile::SettingsFile(std::istream& in) { parse(in); }

SettingsEntry& SettingsFile::lookup(std::string_view key) {
    for (SettingsEntry& e : entries_) {
        if (e.key == key) return e;
    }
    return entries_.emplace_back(SettingsEntry{std::string(key), std::string(), true});
}

void SettingsFile::parse(std::istream& in) {
    std::string line;
    // A line that cannot be read ends the parse; what was read before stays.
    while (std::getline(in, line)) {
        const bool endedByLineFeed = !in.eof();
        if (endedByLineFeed && !line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        parseLine(line);
    }
}

void SettingsFile::parseLine(const std::string& line) {
    enum class Scan { lineStart, key, separator, value };
    Scan state = Scan::lineStart;
    std::string key;
    std::string value;
    for (char c : line) {
        if (isCommentChar(c)) {
            if (state == Scan::lineStart) return;  // a comment line: no entry
            break;                                 // the rest of the line is a comment
        }
        switch (state) {
        case Scan::lineStart:
            if (isSeparatorChar(c)) break;
            key.push_back(c);
            state = Scan::key;
            break;
        case Scan::key:
            if (isSeparatorChar(c)) {
                state = Scan::separator;
                break;
            }
            key.push_back(c);
            break;
        case Scan::separator:
            if (isSeparatorChar(c)) break;
            value.push_back(c);
            state = Scan::value;
            break;
        case Scan::value:
            value.push_back(c);
            break;
        }
    }
    const std::size_t end = value.find_last_not_of(" \t");
    value.erase(end == std::string::npos ? 0 : end + 1);
    entries_.push_back(SettingsEntry{std::move(key), std::move(value), false});
}

}  // namespace tarn
