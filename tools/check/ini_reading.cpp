// Reading a settings file line by line with the plugin's reader.
#include "tools/check/ini_reading.h"

#include "plugin/settings/settings_scan.h"
#include "plugin/settings/value_read.h"
#include "simhost/files/file_read.h"

namespace tarn::check {

namespace fs = std::filesystem;

namespace {

// The line texts of a file's bytes, split as the reader splits them.
std::vector<IniLine> splitLines(const std::string& bytes) {
    std::vector<IniLine> lines;
    std::size_t start = 0;
    // "a\r\nb" gives the lines "a" and "b". A line feed at the very end starts no further empty
    // line, and empty input gives no lines.
    while (start < bytes.size()) {
        std::size_t lf = bytes.find('\n', start);
        const bool last = lf == std::string::npos;
        if (last) lf = bytes.size();
        IniLine line;
        line.number = static_cast<int>(lines.size()) + 1;
        line.text = bytes.substr(start, lf - start);
        // A carriage return is dropped only before a line feed; at the end of a last line without
        // one it stays in the text.
        if (!last && !line.text.empty() && line.text.back() == '\r') line.text.pop_back();
        lines.push_back(std::move(line));
        start = lf + 1;
    }
    return lines;
}

// A float or a 32-bit integer, read as the conversions read them.
tarn::Extracted<double> extract(const std::string& value, std::size_t at, bool integer) {
    if (!integer) {
        // Read as a float and then widened, which loses nothing: "0.1" yields the float nearest to
        // 0.1, not the closer double.
        const tarn::Extracted<float> f = tarn::extractFloat(value, at);
        return {f.ok, f.value, f.end};
    }
    const tarn::Extracted<std::int32_t> i = tarn::extractInt32(value, at);
    return {i.ok, static_cast<double>(i.value), i.end};
}

// Whether the characters a failed reading took were digits: a number the
// reader took whole but refused for its size.
bool tookDigits(const std::string& value, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to && i < value.size(); ++i) {
        if (value[i] >= '0' && value[i] <= '9') return true;
    }
    return false;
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

IniFile iniFromBytes(std::string bytes) {
    IniFile file;
    file.exists = true;
    file.readable = true;
    file.bytes = std::move(bytes);
    file.lines = splitLines(file.bytes);
    tarn::SettingsScanner scanner(file.bytes);
    for (tarn::SettingsLine entry{}; scanner.next(entry);) {
        // Scanner lines count from 1 and the vector from 0. The test keeps the subtraction from
        // wrapping at 0 and the index inside the vector; lines that get no entry keep has_entry
        // false.
        if (entry.line == 0 || entry.line > file.lines.size()) continue;
        IniLine& line = file.lines[entry.line - 1];
        line.has_entry = true;
        line.key = entry.key;
        line.value = entry.value;
    }
    return file;
}

IniFile readIni(const fs::path& path) {
    IniFile file;
    std::error_code ec;
    file.exists = fs::exists(path, ec);
    if (!file.exists) return file;
    std::string bytes;
    // On failure exists stays true, readable false and problem holds the reason, which sets this
    // case apart from a missing file, where problem is empty.
    if (!tarn::simhost::readRegularBytes(path, tarn::simhost::kMaxSettingsBytes, bytes, file.problem)) return file;
    return iniFromBytes(std::move(bytes));
}

ValueUse valueUse(const std::string& value, Kind kind) {
    ValueUse use;
    const bool integer = kind == Kind::integer || kind == Kind::colour;
    std::size_t at = 0;
    // Each reading starts where the last one ended. For the pair "12 x" the first gives 12 and the
    // second fails, so numbers holds one value and consumed is 2. A boolean skips the loop and
    // consumes nothing.
    for (int i = 0; i < numbersTaken(kind); ++i) {
        const tarn::Extracted<double> n = extract(value, at, integer);
        if (!n.ok) {
            // `at` is not moved on here, so a refused number is not part of consumed.
            use.out_of_range = tookDigits(value, at, n.end);
            break;
        }
        use.numbers.push_back(n.value);
        at = n.end;
    }
    use.consumed = at;
    return use;
}

}  // namespace tarn::check
