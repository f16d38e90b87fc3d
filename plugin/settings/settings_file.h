// A settings file held as owned entries: parsed once, looked up by key, each
// value converted with a caller's default. The plugin's frame reads through
// the scanner and conversions this builds on, without owning copies.
#pragma once

#include <cstdint>
#include <deque>
#include <istream>
#include <string>
#include <string_view>

#include "boundary/host_game.h"
#include "plugin/settings/settings_scan.h"
#include "plugin/settings/value_read.h"

namespace tarn {

// One key line of a settings file. Key and value are byte strings compared
// byte-wise; either may be empty.
struct SettingsEntry {
    std::string key;
    std::string value;
    bool missing = false;    // made by lookup for a key the file does not hold
    std::uint32_t line = 0;  // 1-based line number; 0 for a missing entry

    // One number read from the start of the value by classic-locale stream
    // extraction; what follows the number is ignored. No number: `fallback`.
    float asFloat(float fallback) const;
    // One decimal integer, likewise; outside the signed 32-bit range: `fallback`.
    std::int32_t asInt(std::int32_t fallback) const;
    // Up to two floats separated by white space; each one read replaces its
    // default, in order, and reading stops at the first that cannot be read.
    FloatPair asFloatPair(float first, float second) const;
    // Up to four integers r g b a, each giving the low 8 bits of a channel;
    // channels without a number keep the default's.
    Rgba asColour(Rgba fallback) const;
    // Empty is not set; "0", "false", "FALSE", "no" and "NO" are false; any
    // other value is true.
    BoolSetting asBool() const;
};

// The entries of one file in file order, duplicates included.
class SettingsFile {
public:
    // Opens the file at `path` read-only and parses it. A file that cannot be
    // opened gives no entries.
    explicit SettingsFile(const std::string& path);
    // Parses the bytes of `in` (opened in binary mode). A read error ends the
    // parse: the lines read whole before it stay.
    explicit SettingsFile(std::istream& in);
    // Parses a file's bytes.
    explicit SettingsFile(std::string_view bytes);

    // The first entry whose key equals `key` exactly. For a key the file does
    // not hold, a missing entry with an empty value is appended and returned,
    // and later lookups of that key return it.
    SettingsEntry& lookup(std::string_view key);

    // A deque, so the entries that lookup hands out stay where they are when
    // it appends.
    const std::deque<SettingsEntry>& entries() const { return entries_; }

private:
    void parse(std::string_view bytes);

    std::deque<SettingsEntry> entries_;
};

}  // namespace tarn
