// The settings file format read one line at a time straight from a file's
// bytes: each key line's key and value as views into those bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tarn {

// One key line of a settings file. Key and value are byte strings, either
// possibly empty, viewing the text the scanner was given.
struct SettingsLine {
    std::string_view key;
    std::string_view value;
    std::uint32_t line;  // 1-based line number in the file
};

// Hands out the key lines of a file's bytes in file order. Lines end at line
// feeds (a carriage return just before one is dropped); empty lines and
// comment lines give nothing.
class SettingsScanner {
public:
    explicit SettingsScanner(std::string_view text) : text_(text) {}

    // The next key line; false when the text has no more.
    bool next(SettingsLine& out);

private:
    std::string_view text_;
    std::size_t at_ = 0;
    std::uint32_t line_ = 0;
};

}  // namespace tarn
