// Splitting a settings file's bytes into lines, and a line into its key and
// value: comments start at `#` or `;`; space, tab and `=` separate the key
// from the value, which keeps inner spaces and loses trailing ones.
#include "plugin/settings/settings_scan.h"

#include <cstring>

namespace tarn {

namespace {

bool isComment(char c) { return c == '#' || c == ';'; }
// Space, tab and `=` separate a key from its value.
bool isSeparator(char c) { return c == ' ' || c == '\t' || c == '='; }

std::size_t skipSeparators(std::string_view line, std::size_t i) {
    while (i < line.size() && isSeparator(line[i])) ++i;
    return i;
}

// Splits one non-empty line; false for a comment line, which is no entry.
bool splitLine(std::string_view line, SettingsLine& out) {
    std::size_t i = skipSeparators(line, 0);
    if (i < line.size() && isComment(line[i])) return false;
    const std::size_t keyStart = i;
    while (i < line.size() && !isSeparator(line[i]) && !isComment(line[i])) ++i;
    out.key = line.substr(keyStart, i - keyStart);
    if (i < line.size() && !isComment(line[i])) i = skipSeparators(line, i);
    const std::size_t valueStart = i;
    while (i < line.size() && !isComment(line[i])) ++i;
    std::size_t valueEnd = i;
    while (valueEnd > valueStart && (line[valueEnd - 1] == ' ' || line[valueEnd - 1] == '\t')) --valueEnd;
    out.value = line.substr(valueStart, valueEnd - valueStart);
    return true;
}

}  // namespace

bool SettingsScanner::next(SettingsLine& out) {
    while (at_ < text_.size()) {
        const char* begin = text_.data() + at_;
        const std::size_t rest = text_.size() - at_;
        const void* feed = std::memchr(begin, '\n', rest);
        std::size_t length = feed != nullptr ? static_cast<std::size_t>(static_cast<const char*>(feed) - begin) : rest;
        at_ += feed != nullptr ? length + 1 : length;
        ++line_;
        if (feed != nullptr && length > 0 && begin[length - 1] == '\r') --length;
        if (length == 0) continue;
        if (!splitLine(std::string_view(begin, length), out)) continue;
        out.line = line_;
        return true;
    }
    return false;
}

}  // namespace tarn
