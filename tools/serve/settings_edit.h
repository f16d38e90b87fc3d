// Editing the settings files from the preview page: the keys with their
// values in force and defaults, and a one-line rewrite of a file's text.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plugin/settings/hud_layout.h"
#include "tools/check/settings_keys.h"

namespace tarn::serve {

// The two files the page may change; the client names one of these, never a path.
enum class FileId { layout, preset };
const char* fileIdName(FileId file);
std::optional<FileId> fileIdOf(std::string_view name);

// How a key's value is written: the check's kinds of key.
using ValueKind = tarn::check::Kind;
// The name the page knows a kind by.
const char* valueKindName(ValueKind kind);

struct KeyInfo {
    std::string key;
    FileId file;
    ValueKind kind;
    std::string inForce;   // the value the plugin reads now, written as the file would
    std::string fallback;  // the default
    int line = 0;          // the key's line in its file, from 1; 0 when the file lacks it
};

// The files of one game folder (the folder holding tarn_hud_zarvel).
struct GameFiles {
    std::filesystem::path root;
    std::filesystem::path layoutPath() const;
    // The preset RADAR_TYPE selects in `layout`.
    std::filesystem::path presetPath(const tarn::HudLayout& layout) const;
    // The settings as the plugin reads them from these files now.
    tarn::HudLayout inForce() const;
};

// Every layout key, then every colour of the preset in force.
std::vector<KeyInfo> listKeys(const GameFiles& files);

// The value text `value` checked against `kind`: the text to write, or
// none when it is not a value of that kind.
std::optional<std::string> checkedValue(ValueKind kind, std::string_view value);

// The kind of `key` in `file`; none for a key the file does not take.
std::optional<ValueKind> kindOf(FileId file, std::string_view key);

// A settings file as the page read it: its bytes, or none when absent.
struct FileText {
    bool exists = false;
    std::string bytes;
};
// Reads `path` for an edit; false with `why` (naming the file) when it is
// not a regular file, cannot be read, is larger than the tools read of a
// settings file (tarn::simhost::kMaxSettingsBytes) or
// is not 8-bit text (UTF-16, NUL bytes), which an edit must never rewrite.
bool readSettingsText(const std::filesystem::path& path, FileText& text, std::string& why);
// The version a write names: a digest of the bytes ("absent" for no file).
std::string versionOf(const FileText& text);

// The value text of the first line holding `key`, as the plugin's scanner
// reads it; none when no line holds it.
std::optional<std::string> valueInText(std::string_view text, std::string_view key);
// The line (from 1) of the first line holding `key`; 0 when none does.
int lineOf(std::string_view text, std::string_view key);

// What one rewrite changed: the bytes `before` at offset `at` became `after`
// (whole lines, or lines added at the end).
struct Hunk {
    std::string key;
    std::string before, after;
    std::size_t at = 0;
};
struct Rewrite {
    std::string text;
    Hunk hunk;
};
// `text` with the value of the first line holding `key` replaced by `value`,
// every other byte kept; a file without the key gets it at the end, after a
// comment line. The lines are found by the plugin's own scanner.
Rewrite rewriteValue(std::string_view text, std::string_view key, std::string_view value);

// `text` with `hunks` (an edit's, in the order made) taken back: each
// `after` found where the edit left it, or nearest there, and put back as
// `before`. None, with `why`, when one of them is no longer in the text:
// its lines changed since.
std::optional<std::string> undoHunks(std::string_view text, const std::vector<Hunk>& hunks, std::string& why);

// The whole file; empty when it cannot be read.
std::string readWhole(const std::filesystem::path& path);

}  // namespace tarn::serve
