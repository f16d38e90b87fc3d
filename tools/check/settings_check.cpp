// Findings about one settings file, line by line, with the plugin's reader.
#include "tools/check/settings_check.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>

#include "simhost/host/screens.h"

namespace tarn::check {

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::size_t kNearKeyDistance = 2;  // edits a "did you mean" allows

constexpr float kHalf = 0.5f;
constexpr double kChannelMax = 255;          // a colour channel is 0..255
constexpr std::int64_t kChannelBits = 0xFF;  // the bits of a number a channel keeps
// UTF-16 without a byte-order mark: ASCII text with a NUL in every other
// byte; a quarter of the bytes NUL is taken as that.
constexpr std::size_t kNulShareOfUtf16 = 4;

// The values "0", "false", "FALSE", "no", "NO" are false; these look false
// to a person but read as true.
constexpr std::string_view kFalseLooking[] = {"off", "false", "no", "none", "disabled", "disable", "n", "0.0"};

// ASCII letters only: keys are compared byte by byte, whatever the locale.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string lowered(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), lower);
    return out;
}

bool sameIgnoringCase(std::string_view a, std::string_view b) { return lowered(a) == lowered(b); }

// Everything a line's findings need to know.
struct Context {
    Owner owner;
    const std::string& file;
    const tarn::HudLayout& inForce;
    std::vector<Finding>& out;

    void add(const IniLine* line, Level level, const char* code, std::string key, std::string message) const {
        out.push_back(Finding{file, line ? line->number : 0, level, code, std::move(key), std::move(message)});
    }
};

const char* fileNameOf(Owner owner) { return owner == Owner::layout ? "the layout file" : "a colour preset file"; }

std::string inQuotes(std::string_view s) { return "'" + std::string(s) + "'"; }

std::string defaultText(const KeyInfo& info) { return valueText(info, defaultLayout()); }

// ---- unknown keys

// The letters of a key, case ignored, as bits (a few share one).
std::uint64_t lettersOf(std::string_view key) {
    constexpr unsigned kBits = 64;
    std::uint64_t bits = 0;
    for (const char c : key) bits |= std::uint64_t{1} << (static_cast<unsigned char>(lower(c)) % kBits);
    return bits;
}

std::optional<std::string_view> nearestKey(std::string_view key) {
    static const std::vector<std::uint64_t> knownLetters = [] {
        std::vector<std::uint64_t> letters;
        for (const KeyInfo& k : knownKeys()) letters.push_back(lettersOf(k.key));
        return letters;
    }();
    const std::span<const KeyInfo> keys = knownKeys();
    const std::uint64_t mine = lettersOf(key);
    std::optional<std::string_view> best;
    std::size_t bestDistance = kNearKeyDistance + 1;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const KeyInfo& k = keys[i];
        // Each letter one key has and the other lacks takes an edit.
        const auto missing = static_cast<std::size_t>(
            std::max(std::popcount(mine & ~knownLetters[i]), std::popcount(knownLetters[i] & ~mine)));
        if (missing >= bestDistance) continue;
        const std::size_t d = keyDistance(key, k.key, bestDistance - 1);
        if (d < bestDistance) {
            bestDistance = d;
            best = k.key;
        }
        if (bestDistance == 0) break;  // none can be nearer
    }
    return best;
}

// A key written as words ("MONEY POS RIGHT = 20"): the known key the words
// make when joined with '_', or nothing.
std::string spacedKey(const std::string& key, const std::string& value) {
    const std::size_t equals = value.find('=');
    if (equals == std::string::npos) return {};
    std::string joined = key;
    bool gap = false;
    for (char ch : value.substr(0, equals)) {
        if (ch == ' ' || ch == '\t') {
            gap = true;
            continue;
        }
        if (gap) joined += '_';
        joined += ch;
        gap = false;
    }
    const auto near = nearestKey(joined);
    return near ? std::string(*near) : std::string();
}

void unknownKey(const Context& c, const IniLine& line, const std::string& key) {
    if (key.front() == '[') {
        c.add(&line, Level::note, "section", key,
              "settings files have no sections: " + inQuotes(key) + " is read as a key of its own and ignored");
        return;
    }
    std::string stripped = key;
    while (!stripped.empty() && (stripped.back() == ':' || stripped.back() == '"')) stripped.pop_back();
    if (stripped != key && findKey(stripped)) {
        c.add(&line, Level::warning, "unknown-key", key,
              "unknown key " + inQuotes(key) + ": the key ends at a space, a tab or '=', so the '" +
                  key.substr(stripped.size()) + "' is part of it; write " + stripped + " = " + line.value);
        return;
    }
    std::string message = "unknown key " + inQuotes(key) + ", ignored";
    if (const std::string joined = spacedKey(key, line.value); !joined.empty()) {
        message += ": a key ends at its first space, so the words after it are read as the value; did you mean " +
                   joined + "?";
    } else if (const auto near = nearestKey(key)) {
        message += "; did you mean " + std::string(*near) + "?";
        if (sameIgnoringCase(key, *near)) message += " (keys are case-sensitive)";
    }
    c.add(&line, Level::warning, "unknown-key", key, message);
}

// ---- values

bool looksLikeHexColour(std::string_view text) {
    std::size_t digits = 0;
    while (digits < text.size() && std::isxdigit(static_cast<unsigned char>(text[digits]))) ++digits;
    return digits == 6 || digits == 8;
}

// What the value's writer probably meant, for the end of a message.
std::string hints(const KeyInfo& info, const std::string& value, bool outOfRange) {
    std::string h;
    auto add = [&](const std::string& s) { h += "; " + s; };
    if (!value.empty() && (value.front() == '"' || value.front() == '\'')) {
        add("quotation marks are not special: write the value without them");
    }
    if (value.find(',') != std::string::npos) {
        const bool fractional = info.kind == Kind::number || info.kind == Kind::pair;
        const bool decimalComma = fractional && value.find('.') == std::string::npos;
        add(decimalComma ? "write decimals with a full stop (0.8, not 0,8)"
                         : "separate numbers with spaces, not commas");
    }
    if (value.size() > 2 && value[0] == '0' && (value[1] == 'x' || value[1] == 'X')) {
        add("hexadecimal is not read: write the number in decimal");
    }
    if (info.kind == Kind::colour && value.find('.') != std::string::npos) {
        add("channels are whole numbers 0 to 255, not fractions 0 to 1");
    }
    const std::string low = lowered(value);
    if (low.starts_with("nan") || low.starts_with("inf") || low.starts_with("-inf")) {
        add("'nan' and 'inf' are not numbers the reader takes");
    } else if (outOfRange) {
        add("the number is too large for the reader");
    }
    return h;
}

// Where the plugin's reading stops inside a value, for the message.
std::string ignoredPart(const std::string& value, std::size_t consumed) {
    const std::size_t at = value.find_first_not_of(" \t", consumed);
    return at == std::string::npos ? std::string() : value.substr(at);
}

std::string numbersText(const std::vector<double>& numbers) {
    std::string s;
    for (double n : numbers) {
        if (!s.empty()) s += " ";
        s += numberText(static_cast<float>(n));
    }
    return s;
}

void wrappedChannels(const Context& c, const IniLine& line, const KeyInfo& info, const ValueUse& use) {
    static constexpr const char* kChannel[] = {"red", "green", "blue", "alpha"};
    std::string wraps;
    for (std::size_t i = 0; i < use.numbers.size(); ++i) {
        const double n = use.numbers[i];
        if (n >= 0 && n <= kChannelMax) continue;
        const auto wrapped = static_cast<std::uint8_t>(static_cast<std::int64_t>(n) & kChannelBits);
        wraps += std::string(wraps.empty() ? "" : ", ") + kChannel[i] + " " + numberText(static_cast<float>(n)) +
                 " wraps to " + std::to_string(wrapped);
    }
    if (wraps.empty()) return;
    c.add(&line, Level::warning, "channel-range", std::string(info.key),
          std::string(info.key) + ": channels are 0 to 255 and only their low 8 bits count: " + wraps +
              "; in force: " + valueText(info, c.inForce));
}

// Three channels keep the default alpha, as the format means it to; with
// fewer, the default's own colour shows through.
constexpr std::size_t kChannelsWithoutAlpha = 3;

void fewerNumbers(const Context& c, const IniLine& line, const KeyInfo& info, std::size_t read) {
    static constexpr const char* kLeftOut[] = {"red, green, blue and alpha keep", "green, blue and alpha keep",
                                               "blue and alpha keep", "alpha keeps"};
    const bool colour = info.kind == Kind::colour;
    const std::string which = colour ? kLeftOut[read] : "the second number keeps";
    const Level level = colour && read < kChannelsWithoutAlpha ? Level::warning : Level::note;
    c.add(&line, level, colour ? "few-channels" : "one-number", std::string(info.key),
          std::string(info.key) + " gives " + std::to_string(read) + " of " + std::to_string(numbersTaken(info.kind)) +
              " numbers; " + which + " the default (" + defaultText(info) +
              "); in force: " + valueText(info, c.inForce));
}

// A boolean reading of the value (USING_CLASSIC_AXIS, and RELOAD_SETTINGS
// before its number) that a person would take for false.
bool readsTrueButLooksFalse(const std::string& value) {
    for (std::string_view w : kFalseLooking) {
        if (lowered(value) == w && value != "no" && value != "NO" && value != "false" && value != "FALSE") return true;
    }
    return false;
}

// The virtual-key code of a key written by its name: F1 to F24, a letter.
std::optional<int> virtualKeyCode(const std::string& value) {
    constexpr int kF1 = 0x70, kLastFunctionKey = 24, kLetterA = 0x41;
    const std::string low = lowered(value);
    if (low.size() == 1 && low[0] >= 'a' && low[0] <= 'z') return kLetterA + (low[0] - 'a');
    if (low.size() < 2 || low.size() > 3 || low[0] != 'f') return std::nullopt;
    int n = 0;
    for (char ch : low.substr(1)) {
        if (ch < '0' || ch > '9') return std::nullopt;
        n = n * 10 + (ch - '0');
    }
    if (n < 1 || n > kLastFunctionKey) return std::nullopt;
    return kF1 + n - 1;
}

// Words that mean "on" to a person, and do read as true.
bool isTrueWord(const std::string& value) {
    const std::string low = lowered(value);
    return low == "true" || low == "yes" || low == "on";
}

// RELOAD_SETTINGS written as a key's name: a word reads as true, which
// reloads in every frame, not at the key.
void reloadKeyName(const Context& c, const IniLine& line, const KeyInfo& info) {
    const std::string& value = line.value;
    const auto code = virtualKeyCode(value);
    c.add(&line, Level::warning, "reload-key", std::string(info.key),
          std::string(info.key) + " = " + value +
              ": a word reads as true, so the settings are read again in every frame; in force: " +
              valueText(info, c.inForce) + "; a key is given by its number, the virtual-key code" +
              (code ? " (" + std::to_string(*code) + " for " + value + ")" : std::string()));
}

void booleanValue(const Context& c, const IniLine& line, const KeyInfo& info) {
    const std::string& value = line.value;
    if (info.schema.unit == Units::keyCode && !value.empty() && !readsTrueButLooksFalse(value) && !isTrueWord(value) &&
        c.inForce.RELOAD_SETTINGS != 0) {
        return reloadKeyName(c, line, info);
    }
    if (!readsTrueButLooksFalse(value)) return;
    c.add(&line, Level::warning, "reads-true", std::string(info.key),
          std::string(info.key) + " = " + value +
              " reads as true: only 0, false, FALSE, no and NO are false; in force: " + valueText(info, c.inForce));
}

// The comment a value runs straight into when it goes on with a number
// ("0.8;1.6", "255;0;0;255"): from the comment sign to the line's end, or
// nothing.
std::string numbersInComment(const IniLine& line) {
    if (line.value.empty()) return {};
    const std::size_t keyAt = line.text.find(line.key);
    if (keyAt == std::string::npos) return {};
    const std::size_t valueAt = line.text.find(line.value, keyAt + line.key.size());
    if (valueAt == std::string::npos) return {};
    const std::size_t sign = valueAt + line.value.size();
    if (sign + 1 >= line.text.size() || (line.text[sign] != '#' && line.text[sign] != ';')) return {};
    const char next = line.text[sign + 1];
    if (!std::isdigit(static_cast<unsigned char>(next)) && next != '-' && next != '+' && next != '.') return {};
    std::string cut = line.text.substr(sign);
    while (!cut.empty() && (cut.back() == ' ' || cut.back() == '\t')) cut.pop_back();
    return cut;
}

void numberValue(const Context& c, const IniLine& line, const KeyInfo& info) {
    const std::string key(info.key);
    const ValueUse use = valueUse(line.value, info.kind);
    std::string rest = ignoredPart(line.value, use.consumed);
    std::string value = line.value;
    // A comment sign between numbers ends the value there.
    std::string commentHint;
    if (rest.empty() && static_cast<int>(use.numbers.size()) < numbersTaken(info.kind)) {
        if (const std::string cut = numbersInComment(line); !cut.empty()) {
            rest = cut;
            value += cut;
            commentHint = std::string("; '") + cut[0] +
                          "' starts a comment, so the line ends there: separate numbers "
                          "with spaces";
        }
    }
    // RELOAD_SETTINGS written as a word such as true reloads every frame by design.
    const bool wordReload = info.schema.unit == Units::keyCode && use.numbers.empty();
    if (wordReload) return booleanValue(c, line, info);
    if (use.numbers.empty()) {
        std::string why = value.empty() ? key + " has no value" : key + " = " + value + ": no number can be read";
        c.add(&line, Level::warning, "no-value", key,
              why + ", so the default " + defaultText(info) + " is in force" + hints(info, value, use.out_of_range));
        return;
    }
    if (!rest.empty()) {
        const bool fewer = static_cast<int>(use.numbers.size()) < numbersTaken(info.kind);
        c.add(&line, Level::warning, "partial-value", key,
              key + " = " + value + ": only " + numbersText(use.numbers) + (use.numbers.size() == 1 ? " is" : " are") +
                  " read and " + inQuotes(rest) + " is ignored; in force: " + valueText(info, c.inForce) +
                  (fewer ? " (the rest from the default " + defaultText(info) + ")" : "") + commentHint +
                  hints(info, value, use.out_of_range));
    } else if (static_cast<int>(use.numbers.size()) < numbersTaken(info.kind)) {
        fewerNumbers(c, line, info, use.numbers.size());
    }
    if (info.kind == Kind::colour) wrappedChannels(c, line, info, use);
}

void hexColour(const Context& c, const IniLine& line, const KeyInfo& info) {
    c.add(&line, Level::warning, "hex-colour", std::string(info.key),
          std::string(info.key) + ": '#' starts a comment, so the hexadecimal colour is not read and the default " +
              defaultText(info) + " is in force; write the colour as four numbers, red green blue alpha, 0 to 255");
}

void valueOf(const Context& c, const IniLine& line, const KeyInfo& info) {
    if (info.kind == Kind::colour && line.value.empty()) {
        const std::size_t hash = line.text.find('#');
        if (hash != std::string::npos && looksLikeHexColour(std::string_view(line.text).substr(hash + 1))) {
            return hexColour(c, line, info);
        }
    }
    if (info.kind == Kind::boolean) return booleanValue(c, line, info);
    numberValue(c, line, info);
}

// ---- the value in force

// Where the key's position puts its anchor on screen `s`, across or down,
// and the screen's side that way; none for a key that is not a position
// from an edge or the middle.
struct AnchorAt {
    float pixel, side;
};
std::optional<AnchorAt> anchorAt(const KeyInfo& info, tarn::ScreenSize s, float v) {
    const float w = static_cast<float>(s.width), h = static_cast<float>(s.height);
    const bool lines = info.schema.unit == Units::lines1080;
    switch (info.schema.anchor) {
        case Anchor::right: return AnchorAt{w - (lines ? tarn::sMin(s, v) : tarn::sx(s, v)), w};
        case Anchor::top: return AnchorAt{lines ? tarn::sMin(s, v) : tarn::sy(s, v), h};
        case Anchor::bottom: return AnchorAt{h - (lines ? tarn::sMin(s, v) : tarn::sy(s, v)), h};
        case Anchor::aboveMiddle: return AnchorAt{h * kHalf - tarn::sy(s, v), h};
        case Anchor::aboveOddjobRow:
        case Anchor::none: break;
    }
    return std::nullopt;
}

// The screens on which the key's position lies outside the screen; a
// position must be on each screen the tools show.
std::string offScreens(const KeyInfo& info, float v) {
    std::string where;
    for (const tarn::ScreenSize s : tarn::simhost::kShownScreens) {
        const std::optional<AnchorAt> at = anchorAt(info, s, v);
        if (!at || (at->pixel >= 0.0f && at->pixel <= at->side)) continue;
        where += std::string(where.empty() ? "" : ", ") + std::to_string(s.width) + "x" + std::to_string(s.height);
    }
    return where;
}

const char* edgeName(Anchor a) {
    switch (a) {
        case Anchor::right: return "right";
        case Anchor::top: return "top";
        case Anchor::bottom: return "bottom";
        case Anchor::aboveMiddle: return "middle";
        case Anchor::aboveOddjobRow:
        case Anchor::none: break;
    }
    return "";
}

// The lowest number of the key's value in force, for a number or a pair;
// none for other kinds.
std::optional<float> lowestNumber(const KeyInfo& info, const tarn::HudLayout& inForce) {
    if (info.kind == Kind::number) return inForce.*info.number;
    if (info.kind == Kind::pair) return std::min((inForce.*info.pair).x, (inForce.*info.pair).y);
    return std::nullopt;
}

// What a value of 0 or below does, as the key's schema says, where it is
// worth a word: a level and a code for 0 and for below 0, or nothing.
struct BelowZeroFinding {
    tarn::AtOrBelowZero effect;
    Level atZero, belowZero;
    const char* zeroCode;
    const char* belowCode;
};
constexpr BelowZeroFinding kBelowZeroFindings[] = {
    {tarn::AtOrBelowZero::nothingShown, Level::warning, Level::warning, "no-size", "no-size"},
    {tarn::AtOrBelowZero::flipped, Level::warning, Level::warning, "no-size", "flipped"},
    {tarn::AtOrBelowZero::stacked, Level::warning, Level::note, "stacked", "stacked"},
    {tarn::AtOrBelowZero::sideIconsAway, Level::note, Level::note, "side-icons", "side-icons"},
};

void atOrBelowZero(const Context& c, const IniLine& line, const KeyInfo& info) {
    const std::optional<float> lowest = lowestNumber(info, c.inForce);
    if (!lowest || *lowest > 0.0f) return;
    for (const BelowZeroFinding& f : kBelowZeroFindings) {
        if (f.effect != info.schema.atOrBelowZero) continue;
        const bool zero = *lowest == 0.0f;
        c.add(&line, zero ? f.atZero : f.belowZero, zero ? f.zeroCode : f.belowCode, std::string(info.key),
              std::string(info.key) + " " + valueText(info, c.inForce) + ": " +
                  std::string(tarn::atOrBelowZeroText(f.effect)));
    }
}

void valueInForce(const Context& c, const IniLine& line, const KeyInfo& info) {
    const std::string key(info.key);
    if (info.schema.anchor != Anchor::none && info.kind == Kind::number) {
        const std::string screens = offScreens(info, c.inForce.*info.number);
        if (!screens.empty()) {
            c.add(&line, Level::warning, "off-screen", key,
                  key + " " + valueText(info, c.inForce) + " puts the element's " + edgeName(info.schema.anchor) +
                      " anchor off the screen at " + screens);
        }
    }
    atOrBelowZero(c, line, info);
    namespace assets = tarn::assets;
    if (info.schema.atOrBelowZero == tarn::AtOrBelowZero::likeFour &&
        (c.inForce.RADAR_TYPE < assets::kFirstRadarType || c.inForce.RADAR_TYPE > assets::kLastRadarType)) {
        const std::string preset = tarn::presetFileFor(c.inForce.RADAR_TYPE);
        const std::string last = std::to_string(assets::kLastRadarType);
        c.add(&line, Level::note, "radar-type", key,
              "RADAR_TYPE " + std::to_string(c.inForce.RADAR_TYPE) + " is not " +
                  std::to_string(assets::kFirstRadarType) + " to " + last +
                  ": the radar and the colours are those of " + last + " (" +
                  preset.substr(preset.find_last_of('\\') + 1) + ")");
    }
}

// ---- the file as a whole

bool isUtf16(const std::string& bytes) {
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) return true;
    const std::size_t nuls = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\0'));
    return bytes.size() >= kNulShareOfUtf16 && nuls * kNulShareOfUtf16 >= bytes.size();
}

std::string withoutNul(std::string s) {
    s.erase(std::remove(s.begin(), s.end(), '\0'), s.end());
    return s;
}

// For a key in the wrong file: the file the plugin reads it from.
std::string whereItIsRead(const KeyInfo& info, const tarn::HudLayout& inForce) {
    if (info.owner == Owner::layout) return "; layout keys are read from TARNWEXOHUD_DOVRA.ini";
    std::string preset = tarn::presetFileFor(inForce.RADAR_TYPE);
    preset = preset.substr(preset.find_last_of('\\') + 1);
    return "; colours are read from " + preset + ", the preset RADAR_TYPE " + std::to_string(inForce.RADAR_TYPE) +
           " picks";
}

// A NUL byte or the byte-order mark hides the key of a line.
bool hiddenKey(const Context& c, const IniLine& line) {
    const std::string& key = line.key;
    if (line.number == 1 && key.starts_with(kUtf8Bom)) {
        const std::string plain = key.substr(kUtf8Bom.size());
        if (plain.empty()) {
            c.add(&line, Level::note, "byte-order-mark", "",
                  "the file starts with a byte-order mark; it hides no key here, as the first line holds none, but "
                  "a key written on the first line would not be found");
            return true;
        }
        const KeyInfo* info = findKey(plain);
        c.add(&line, Level::warning, "byte-order-mark", plain,
              "the file starts with a byte-order mark, which becomes part of the first key: " +
                  (info ? plain + " is not found and its default " + defaultText(*info) + " is in force"
                        : std::string("the key ") + inQuotes(plain) + " is not found") +
                  "; save the file without a byte-order mark (plain text or UTF-8 without BOM)");
        return true;
    }
    if (line.text.find('\0') != std::string::npos) {
        const std::string plain = withoutNul(key);
        c.add(&line, Level::warning, "nul-byte", plain,
              "a NUL byte in this line" + (findKey(plain) ? " hides the key " + plain + ", which is not found here"
                                                          : std::string(": the line does not read as written")));
        return true;
    }
    return false;
}

// Whether `a` and `b` are at most `edits` apart: equal first letters are
// always matched, and past the first difference each of the three edits is
// tried. Some 3^edits paths of the keys' length, where the table would fill
// a band of cells for every letter.
bool withinEdits(std::string_view a, std::string_view b, std::size_t edits) {
    std::size_t same = 0;
    while (same < a.size() && same < b.size() && lower(a[same]) == lower(b[same])) ++same;
    a.remove_prefix(same);
    b.remove_prefix(same);
    // Each edit changes the length by at most one.
    if (std::max(a.size(), b.size()) - std::min(a.size(), b.size()) > edits) return false;
    if (a.empty() || b.empty()) return true;
    if (edits == 0) return false;
    return withinEdits(a.substr(1), b.substr(1), edits - 1) || withinEdits(a.substr(1), b, edits - 1) ||
           withinEdits(a, b.substr(1), edits - 1);
}

// Up to this limit the paths are fewer than the table's cells.
constexpr std::size_t kFewEdits = 2;

}  // namespace

std::size_t keyDistance(std::string_view a, std::string_view b, std::size_t limit) {
    const std::size_t beyond = limit == kUnbounded ? limit : limit + 1;
    // Each edit changes the length by at most one.
    if ((a.size() > b.size() ? a.size() - b.size() : b.size() - a.size()) > limit) return beyond;
    if (limit <= kFewEdits) {
        // Most pairs are far apart: that answer first.
        if (!withinEdits(a, b, limit)) return beyond;
        std::size_t d = 0;
        while (!withinEdits(a, b, d)) ++d;
        return d;
    }
    // One row of the table, on the stack for keys of the plugin's lengths.
    constexpr std::size_t kShortKey = 64;
    std::array<std::size_t, kShortKey> shortRow;
    std::vector<std::size_t> longRow;
    std::size_t* row = shortRow.data();
    if (b.size() + 1 > kShortKey) {
        longRow.resize(b.size() + 1);
        row = longRow.data();
    }
    // Only the cells within `limit` of the diagonal can stay within it; the
    // others count as beyond it.
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = std::min(j, beyond);
    for (std::size_t i = 1; i <= a.size(); ++i) {
        const std::size_t first = i > limit ? i - limit : 1;
        const std::size_t last = limit >= b.size() ? b.size() : std::min(b.size(), i + limit);
        std::size_t diagonal = row[first - 1];
        row[first - 1] = first == 1 ? std::min(i, beyond) : beyond;
        std::size_t lowest = row[first - 1];
        for (std::size_t j = first; j <= last; ++j) {
            const std::size_t up = row[j];
            const std::size_t substitution = diagonal + (lower(a[i - 1]) == lower(b[j - 1]) ? 0 : 1);
            row[j] = std::min(std::min(std::min(up, row[j - 1]) + 1, substitution), beyond);
            lowest = std::min(lowest, row[j]);
            diagonal = up;
        }
        // No cell of a row ever falls below the least of the row above.
        if (lowest > limit) return beyond;
    }
    return std::min(row[b.size()], beyond);
}

std::vector<Finding> checkSettingsFile(const IniFile& file, Owner owner, const std::string& shownAs,
                                       const tarn::HudLayout& inForce) {
    std::vector<Finding> out;
    const Context c{owner, shownAs, inForce, out};
    if (isUtf16(file.bytes)) {
        c.add(nullptr, Level::warning, "utf-16", "",
              "the file is UTF-16 text: the plugin reads bytes, so none of its keys is found and every default is "
              "in force; save it as plain text (ANSI or UTF-8 without BOM)");
        return out;
    }
    std::map<std::string, int> firstLine;  // key: the line that sets it
    for (const IniLine& line : file.lines) {
        if (!line.has_entry || line.key.empty()) continue;
        if (hiddenKey(c, line)) continue;
        const std::string& key = line.key;
        const KeyInfo* info = findKey(key);
        if (info == nullptr) {
            unknownKey(c, line, key);
            continue;
        }
        if (info->owner != owner) {
            c.add(&line, Level::warning, "wrong-file", key,
                  key + " belongs in " + fileNameOf(info->owner) + ", not in " + fileNameOf(owner) +
                      "; here it is ignored" + whereItIsRead(*info, inForce));
            continue;
        }
        if (const auto [at, fresh] = firstLine.emplace(key, line.number); !fresh) {
            c.add(&line, Level::warning, "duplicate-key", key,
                  key + " is set again; the first, on line " + std::to_string(at->second) +
                      ", wins and this line is ignored; in force: " + valueText(*info, inForce));
            continue;
        }
        valueOf(c, line, *info);
        valueInForce(c, line, *info);
    }
    return out;
}

}  // namespace tarn::check
