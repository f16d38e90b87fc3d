// Settings editing for the preview page: key listing, one-line rewrites
// found by the plugin's own scanner, their undo, and the versions writes name.
#include "tools/serve/settings_edit.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "plugin/settings/settings_scan.h"
#include "simhost/files/file_read.h"
#include "tools/serve/edit_write.h"

namespace tarn::serve {

namespace {

namespace fs = std::filesystem;
using tarn::HudLayout;

// Paths the plugin writes with '\' separators, under `root`.
fs::path underRoot(const fs::path& root, std::string_view relative) {
    std::string path(relative);
    for (char& c : path) {
        // Outside Windows a backslash is an ordinary character of a file name, so "a\b" would name
        // one file instead of b inside a.
        if (c == '\\') c = '/';
    }
    return root / path;
}

// The first key line holding `key`, as the plugin's scanner reads the text.
std::optional<tarn::SettingsLine> firstLine(std::string_view text, std::string_view key) {
    tarn::SettingsScanner scanner(text);
    tarn::SettingsLine line{};
    // The first match wins, so a key written twice is read, rewritten and undone by its upper
    // line. The views in the result point into the text, which must outlive them.
    while (scanner.next(line)) {
        if (line.key == key) return line;
    }
    return std::nullopt;
}

// The offset of `part`, a view into `text`.
std::size_t offsetIn(std::string_view text, std::string_view part) {
    // Both views must share one buffer: a copy of the key, equal in content, would give a
    // meaningless offset.
    return static_cast<std::size_t>(part.data() - text.data());
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Whether `block` sits at `at` of `text` on whole lines.
bool onWholeLines(std::string_view text, std::size_t at, std::string_view block) {
    // The block must not be empty, as front() and back() are read. One that starts with a line
    // feed brings its own line start, as lines added to a file without a final newline do.
    const bool starts = at == 0 || text[at - 1] == '\n' || block.front() == '\n';
    const std::size_t end = at + block.size();
    // A carriage return counts as an end because rewriteValue leaves it out of its hunks.
    const bool ends = end == text.size() || text[end] == '\n' || text[end] == '\r' || block.back() == '\n';
    return starts && ends;
}

// Where `block` stands on whole lines in `text`, nearest to `hint`.
std::optional<std::size_t> findNearest(std::string_view text, std::string_view block, std::size_t hint) {
    std::optional<std::size_t> best;
    // The offsets are unsigned, so the smaller is taken from the larger; otherwise a match before
    // the hint would wrap to a huge distance.
    const auto distance = [&](std::size_t at) { return at > hint ? at - hint : hint - at; };
    // The search moves on by one byte, so overlapping matches are tried too; of two equally near,
    // the earlier stays.
    for (std::size_t at = text.find(block); at != std::string_view::npos; at = text.find(block, at + 1)) {
        if (onWholeLines(text, at, block) && (!best || distance(at) < distance(*best))) best = at;
    }
    return best;
}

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
        // Parsing has to use up the whole piece: "12px" stops after 12 and is refused. A leading
        // space or two spaces in a row leave an empty piece, which fails too.
        if (ec != std::errc() || p != text.data() + end) return std::nullopt;
        out.push_back(v);
        start = end + 1;
    }
    // The count is an upper bound only: with a limit of 2, one number passes as well as two.
    if (out.empty() || out.size() > most) return std::nullopt;
    return out;
}

}  // namespace

const char* fileIdName(FileId file) { return file == FileId::layout ? "layout" : "preset"; }

// The inverse of fileIdName; the two must keep the same spellings.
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
    // The settings come first, as RADAR_TYPE in them decides which preset file is read below.
    const HudLayout now = files.inForce();
    const std::string layoutText = readWhole(files.layoutPath());
    const std::string presetText = readWhole(files.presetPath(now));
    std::vector<KeyInfo> keys;
    for (const tarn::check::KeyInfo& k : tarn::check::knownKeys()) {
        const bool layout = k.owner == tarn::check::Owner::layout;
        keys.push_back({std::string(k.key), layout ? FileId::layout : FileId::preset, k.kind,
                        tarn::check::valueText(k, now), tarn::check::valueText(k, tarn::check::defaultLayout()),
                        lineOf(layout ? layoutText : presetText, k.key)});
    }
    return keys;
}

std::optional<ValueKind> kindOf(FileId file, std::string_view key) {
    const tarn::check::KeyInfo* k = tarn::check::findKey(key);
    const FileId owner = k != nullptr && k->owner == tarn::check::Owner::layout ? FileId::layout : FileId::preset;
    // An unknown key falls to preset above, so the null test is what refuses it. A known key asked
    // for in the other file is refused as well.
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
                // from_chars accepts "inf" and "nan" as floats, so parsing alone would let them
                // through.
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
    // The text goes back as typed, not reformatted: "1.50" stays "1.50".
    return std::string(value);
}

std::optional<std::string> valueInText(std::string_view text, std::string_view key) {
    const auto line = firstLine(text, key);
    if (!line) return std::nullopt;
    return std::string(line->value);
}

int lineOf(std::string_view text, std::string_view key) {
    const auto line = firstLine(text, key);
    return line ? static_cast<int>(line->line) : 0;
}

Rewrite rewriteValue(std::string_view text, std::string_view key, std::string_view value) {
    Rewrite out;
    out.hunk.key = std::string(key);
    const auto line = key.empty() ? std::nullopt : firstLine(text, key);
    if (!line) {
        // Added at the end, after a comment line saying who added it.
        std::string added;
        // This line feed belongs to the hunk, so an undo removes it too. For "a = 1" the hunk sits
        // at 5 and starts with it.
        if (!text.empty() && text.back() != '\n') added += '\n';
        added += "# " + std::string(key) + ": added by tarnhud serve.\n" + std::string(key) + " = " +
                 std::string(value) + '\n';
        // The hunk's before stays empty, so undoing it deletes the added lines.
        out.hunk.at = text.size();
        out.hunk.after = added;
        out.text = std::string(text) + added;
        return out;
    }
    // With value 2, "size = 1.5  # big" has its value from 7 to 10; the bytes before 7 and the
    // rest from 10 are kept, giving "size = 2  # big".
    const std::size_t keyStart = offsetIn(text, line->key);
    const std::size_t keyEnd = keyStart + line->key.size();
    const std::size_t valueStart = offsetIn(text, line->value);
    const std::size_t valueEnd = valueStart + line->value.size();
    const std::size_t feedBefore = text.rfind('\n', keyStart);
    const std::size_t lineStart = feedBefore == std::string_view::npos ? 0 : feedBefore + 1;
    std::size_t lineEnd = text.find('\n', valueEnd);
    if (lineEnd == std::string_view::npos) lineEnd = text.size();
    // The carriage return stays outside the hunk, so a CRLF line keeps its ending.
    if (lineEnd > valueEnd && text[lineEnd - 1] == '\r') --lineEnd;
    std::string replaced(text.substr(lineStart, valueStart - lineStart));
    // A key alone on its line gets a separator; a comment right after the
    // value stays apart from the new one.
    if (valueStart == keyEnd) replaced += " = ";
    replaced += value;
    const std::string_view rest = text.substr(valueEnd, lineEnd - valueEnd);
    if (!rest.empty() && !isBlank(rest.front())) replaced += ' ';
    replaced += rest;
    out.hunk.at = lineStart;
    out.hunk.before = std::string(text.substr(lineStart, lineEnd - lineStart));
    out.hunk.after = replaced;
    out.text = std::string(text.substr(0, lineStart)) + replaced + std::string(text.substr(lineEnd));
    return out;
}

std::optional<std::string> undoHunks(std::string_view text, const std::vector<Hunk>& hunks, std::string& why) {
    // The work is done on a copy, so a failure at a later hunk hands back nothing half undone.
    std::string out(text);
    // Last edit first: after x went from 1 to 2 and then to 3, "x = 3" must become "x = 2" again
    // before the first hunk can be found.
    for (auto h = hunks.rbegin(); h != hunks.rend(); ++h) {
        // The recorded offset is only a hint, since edits elsewhere may have moved the line.
        const auto at = findNearest(out, h->after, h->at);
        if (!at) {
            const auto now = valueInText(out, h->key);
            why = h->key + (now ? " now reads '" + *now + "'" : " is no longer in the file") +
                  ": its line changed since that edit";
            return std::nullopt;
        }
        out.replace(*at, h->after.size(), h->before);
    }
    return out;
}

bool readSettingsText(const fs::path& path, FileText& text, std::string& why) {
    text = {};
    std::error_code ec;
    // A missing file counts as success with exists false. The link itself is looked at, so a
    // dangling symlink is not taken for a missing file and goes on to the read below.
    if (fs::symlink_status(path, ec).type() == fs::file_type::not_found) return true;
    if (!readEditableFile(path, tarn::simhost::kMaxSettingsBytes, text.bytes, why)) return false;
    text.exists = true;
    // UTF-16 (a byte-order mark) or NUL bytes: a rewrite would garble it.
    const std::string_view b = text.bytes;
    if (b.starts_with("\xff\xfe") || b.starts_with("\xfe\xff") || b.find('\0') != std::string_view::npos) {
        why = path.string() + ": not 8-bit text (UTF-16 or NUL bytes), which the page does not rewrite";
        return false;
    }
    return true;
}

std::string versionOf(const FileText& text) {
    // Sets a missing file apart from an empty one, whose version starts with "0-".
    if (!text.exists) return "absent";
    // 64-bit FNV-1a with the length: enough to tell one version from the next.
    std::uint64_t h = 14695981039346656037ull;
    // The bytes are taken unsigned; a signed char above 127 would extend its sign into the upper
    // bits of the hash.
    for (unsigned char c : text.bytes) h = (h ^ c) * 1099511628211ull;
    // Room for the longest result: 20 digits of length, a hyphen, 16 hexadecimal digits and the
    // closing 0 make 38.
    char out[40];
    std::snprintf(out, sizeof out, "%zu-%016llx", text.bytes.size(), static_cast<unsigned long long>(h));
    return out;
}

std::string readWhole(const fs::path& path) {
    std::string text, why;
    // The reason is dropped and the text cleared, so no part of a failed read reaches the caller.
    if (!tarn::simhost::readRegularFile(path, tarn::simhost::kMaxSettingsBytes, text, why)) text.clear();
    return text;
}

}  // namespace tarn::serve
