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

namespace tarnserve {

// The two files the page may change; the client names one of these, never a path.
enum class FileId { layout, preset };
const char* fileIdName(FileId file);
std::optional<FileId> fileIdOf(std::string_view name);

// How a key's value is written: the check's kinds of key.
using ValueKind = tarncheck::Kind;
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

// The key a line of a settings file holds, as the reader sees it; empty for
// a comment or an empty line.
std::string keyOfLine(std::string_view line);

// `text` with the value of the first line holding `key` replaced by `value`,
// every other byte kept; a file without the key gets it at the end, after a
// comment line.
std::string rewriteValue(std::string_view text, std::string_view key, std::string_view value);

// Writes `text` to a file beside `path` and renames it into place. False
// with a message.
bool replaceFile(const std::filesystem::path& path, std::string_view text, std::string& error);

// The whole file; empty when it cannot be read.
std::string readWhole(const std::filesystem::path& path);

}  // namespace tarnserve
