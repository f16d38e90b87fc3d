// A settings file as the plugin reads it, line by line: each line's bytes
// with the entry the plugin's reader makes of it, and how much of a value
// the plugin's conversions use.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/check/settings_keys.h"

namespace tarn::check {

struct IniLine {
    int number = 0;          // from 1
    std::string text;        // the line's bytes, a carriage return before its line feed dropped
    bool has_entry = false;  // false for empty and comment lines
    std::string key, value;  // the key and value the plugin's reader makes of the line
};

struct IniFile {
    bool exists = false;
    bool readable = false;
    std::string problem;  // not readable: why ("is a FIFO, not a regular file")
    std::string bytes;
    std::vector<IniLine> lines;
};

IniFile readIni(const std::filesystem::path& path);
// A file's bytes, read: as readIni gives a file that exists and reads.
IniFile iniFromBytes(std::string bytes);

// What a conversion took from a value: the numbers it read, in order, and
// the bytes of the value they (and the spaces before them) took.
struct ValueUse {
    std::vector<double> numbers;
    std::size_t consumed = 0;
    bool out_of_range = false;  // a number the reading took whole but refused for its size
};

// The numbers the plugin's conversion of `kind` reads from `value`.
ValueUse valueUse(const std::string& value, Kind kind);

// The most numbers a conversion of `kind` takes: 1, 2 or 4 (0 for a boolean).
int numbersTaken(Kind kind);

}  // namespace tarn::check
