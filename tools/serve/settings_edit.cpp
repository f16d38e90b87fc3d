// Settings editing for the preview page: key listing and one-line rewrites.
#include "tools/serve/settings_edit.h"

#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>

#include "tools/system.h"

namespace tarnserve {

namespace {

namespace fs = std::filesystem;
using tarn::HudLayout;

// A settings file made by the page, before the umask: what an editor makes.

// Paths the plugin writes with '\' separators, under `root`.
fs::path underRoot(const fs::path& root, std::string_view relative) {
    std::string path(relative);
    for (char& c : path) {
        if (c == '\\') c = '/';
    }
    return root / path;
}

// The line numbers (from 1) of the first line holding each key of a text.
int lineOf(const std::string& text, std::string_view key) {
    std::size_t start = 0;
    for (int number = 1; start <= text.size(); ++number) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        if (keyOfLine(std::string_view(text).substr(start, end - start)) == key) return number;
        if (end == text.size()) break;
        start = end + 1;
    }
    return 0;
}

bool isSpace(char c) { return c == ' ' || c == '\t'; }
bool isSeparator(char c) { return isSpace(c) || c == '='; }
bool isComment(char c) { return c == '#' || c == ';'; }

// The value text split at single spaces into numbers, each parsed whole.
template <typename T>
std::optional<std::vector<T>> numbers(std::string_view text, std::size_t most) {
    std::vector<T> out;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string_view::npos) end = text.size();
        T v{};
        const auto [p, ec] = std::from_chars(text.data() + start, text.data() + end, v);
        if (ec != std::errc() || p != text.data() + end) return std::nullopt;
        out.push_back(v);
        start = end + 1;
    }
    if (out.empty() || out.size() > most) return std::nullopt;
    return out;
}

}  // namespace

const char* fileIdName(FileId file) { return file == FileId::layout ? "layout" : "preset"; }

std::optional<FileId> fileIdOf(std::string_view name) {
    if (name == "layout") return FileId::layout;
    if (name == "preset") return FileId::preset;
    return std::nullopt;
}

const char* valueKindName(ValueKind kind) {
    switch (kind) {
    case ValueKind::number: return "float";
    case ValueKind::pair: return "pair";
    case ValueKind::integer: return "int";
    case ValueKind::boolean: return "bool";
    case ValueKind::colour: return "colour";
    }
    return "float";
}

fs::path GameFiles::layoutPath() const { return underRoot(root, tarn::kLayoutFile); }

fs::path GameFiles::presetPath(const HudLayout& layout) const {
    return underRoot(root, tarn::presetFileFor(layout.RADAR_TYPE));
}

HudLayout GameFiles::inForce() const {
    return tarn::readSettings([&](std::string_view relative) { return underRoot(root, relative).string(); });
}

std::vector<KeyInfo> listKeys(const GameFiles& files) {
    const HudLayout now = files.inForce();
    const std::string layoutText = readWhole(files.layoutPath());
    const std::string presetText = readWhole(files.presetPath(now));
    std::vector<KeyInfo> keys;
    for (const tarncheck::KeyInfo& k : tarncheck::knownKeys()) {
        const bool layout = k.owner == tarncheck::Owner::layout;
        keys.push_back({std::string(k.key), layout ? FileId::layout : FileId::preset, k.kind,
                        tarncheck::valueText(k, now), tarncheck::valueText(k, tarncheck::defaultLayout()),
                        lineOf(layout ? layoutText : presetText, k.key)});
    }
    return keys;
}

std::optional<ValueKind> kindOf(FileId file, std::string_view key) {
    const tarncheck::KeyInfo* k = tarncheck::findKey(key);
    const FileId owner = k != nullptr && k->owner == tarncheck::Owner::layout ? FileId::layout : FileId::preset;
    if (k == nullptr || owner != file) return std::nullopt;
    return k->kind;
}

std::optional<std::string> checkedValue(ValueKind kind, std::string_view value) {
    switch (kind) {
    case ValueKind::number:
    case ValueKind::pair: {
        const auto v = numbers<float>(value, kind == ValueKind::pair ? 2 : 1);
        if (!v) return std::nullopt;
        for (float f : *v) {
            if (!std::isfinite(f)) return std::nullopt;
        }
        break;
    }
    case ValueKind::integer:
        if (!numbers<std::int32_t>(value, 1)) return std::nullopt;
        break;
    case ValueKind::boolean:
        if (value != "true" && value != "false") return std::nullopt;
        break;
    case ValueKind::colour: {
        const auto v = numbers<int>(value, 4);
        if (!v) return std::nullopt;
        for (int c : *v) {
            if (c < 0 || c > 255) return std::nullopt;
        }
        break;
    }
    }
    return std::string(value);
}

std::string keyOfLine(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) return {};
    std::istringstream in{std::string(line)};
    tarn::SettingsFile file(in);
    return file.entries().empty() ? std::string() : file.entries().front().key;
}

std::string rewriteValue(std::string_view text, std::string_view key, std::string_view value) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!key.empty() && keyOfLine(line) == key) {
            // The key starts at the first character that is not a separator;
            // the value after the separators that follow it.
            std::size_t k = 0;
            while (k < line.size() && isSeparator(line[k])) ++k;
            const std::size_t keyEnd = k + key.size();
            std::size_t v = keyEnd;
            while (v < line.size() && isSeparator(line[v])) ++v;
            std::size_t valueEnd = v;
            while (valueEnd < line.size() && !isComment(line[valueEnd])) ++valueEnd;
            while (valueEnd > v && isSpace(line[valueEnd - 1])) --valueEnd;
            std::string prefix(line.substr(0, v));
            if (v == keyEnd) prefix += " = ";
            std::string rest(line.substr(valueEnd));
            if (!rest.empty() && !isSpace(rest.front())) rest.insert(0, " ");
            std::string out(text.substr(0, start));
            out += prefix;
            out += value;
            out += rest;
            out += text.substr(start + line.size());
            return out;
        }
        start = end + 1;
    }
    std::string out(text);
    if (!out.empty() && out.back() != '\n') out += '\n';
    out += "# ";
    out += key;
    out += ": added by tarnhud serve.\n";
    out += key;
    out += " = ";
    out += value;
    out += '\n';
    return out;
}

bool replaceFile(const fs::path& path, std::string_view text, std::string& error) {
    return tarncli::sys::replaceFile(path, text, error);
}

std::string readWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace tarnserve
