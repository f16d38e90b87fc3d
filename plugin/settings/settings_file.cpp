// Owned entries of a settings file, made by the scanner, and their
// conversions.
#include "plugin/settings/settings_file.h"

#include "plugin/settings/settings_bytes.h"

namespace tarn {

float SettingsEntry::asFloat(float fallback) const { return missing ? fallback : valueAsFloat(value, fallback); }

std::int32_t SettingsEntry::asInt(std::int32_t fallback) const {
    return missing ? fallback : valueAsInt(value, fallback);
}

FloatPair SettingsEntry::asFloatPair(float first, float second) const {
    return missing ? FloatPair{first, second} : valueAsFloatPair(value, first, second);
}

Rgba SettingsEntry::asColour(Rgba fallback) const { return missing ? fallback : valueAsColour(value, fallback); }

// Needs no `missing` test: lookup gives a missing entry an empty value, which already reads as not
// set.
BoolSetting SettingsEntry::asBool() const { return valueAsBool(value); }

SettingsFile::SettingsFile(const std::string& path) {
    FileBytes file;
    readSettingsFile(path, file);
    // The text is a view into `file`, which dies with this constructor; parse copies what it
    // keeps.
    parse(file.text());
}

SettingsFile::SettingsFile(std::istream& in) {
    // Line by line, so that a read error drops the line it hits.
    std::string bytes, line;
    while (std::getline(in, line)) {
        bytes += line;
        // getline strips the feed and reaches end of file only on a last line without one, so
        // "a\nb" is rebuilt as it was, with no feed added.
        if (!in.eof()) bytes += '\n';
    }
    parse(bytes);
}

SettingsFile::SettingsFile(std::string_view bytes) { parse(bytes); }

SettingsEntry& SettingsFile::lookup(std::string_view key) {
    // Searches in file order, so the first of duplicate keys wins.
    for (SettingsEntry& e : entries_) {
        if (e.key == key) return e;
    }
    return entries_.emplace_back(SettingsEntry{std::string(key), std::string(), true, 0});
}

void SettingsFile::parse(std::string_view bytes) {
    SettingsScanner scanner(bytes);
    SettingsLine line{};
    while (scanner.next(line)) {
        entries_.push_back(SettingsEntry{std::string(line.key), std::string(line.value), false, line.line});
    }
}

}  // namespace tarn
