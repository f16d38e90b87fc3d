// Findings about the texture dictionaries: readable, and holding every name
// the HUD looks up.
#include <algorithm>
#include <map>
#include <span>
#include <string_view>

#include "simhost/files/file_read.h"
#include "simhost/formats/txd_format.h"
#include "tools/check/check.h"
#include "tools/check/texture_names.h"

namespace tarn::check {

namespace fs = std::filesystem;

namespace {

// The eight bytes every PNG file starts with.
constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";

// What a file that is no dictionary holds, when it is plain: a PNG image.
struct NotADictionary {
    std::string problem;
    // Set before parsing, so it holds even when parsing fails; it stays false when the file could
    // not be read.
    bool png = false;
};

// Returns null on failure, with the reason in `why.problem`, whether reading or parsing failed.
// The two are told apart from a plain PNG by `why.png`.
std::unique_ptr<tarn::simhost::SimDictionary> readDictionary(const fs::path& file, NotADictionary& why) {
    std::string bytes;
    if (!tarn::simhost::readRegularBytes(file, tarn::simhost::kMaxDictionaryBytes, bytes, why.problem)) return nullptr;
    why.png = std::string_view(bytes).starts_with(kPngSignature);
    return tarn::simhost::txd::readDictionaryBytes(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), why.problem);
}

bool holds(const tarn::simhost::SimDictionary& d, const std::string& name) {
    // A linear scan that compares names byte for byte, so letter case counts.
    for (const auto& t : d.textures) {
        if (t->name == name) return true;
    }
    return false;
}

std::string sizeText(const tarn::simhost::SimTexture& t) {
    return std::to_string(t.width) + "x" + std::to_string(t.height);
}

// Adds a note for each texture whose width or height differs from that of the same name in the
// default dictionary: 128x128 against 256x256 is noted, equal sizes are not.
void differingSizes(const tarn::simhost::SimDictionary& d, const fs::path& defaults, const std::string& shownAs,
                    std::vector<Finding>& out) {
    NotADictionary problem;
    const auto reference = readDictionary(defaults, problem);
    // Without a readable default there is nothing to compare with. The reason is dropped, since
    // the findings are about the checked file, not the default one.
    if (!reference) return;
    std::map<std::string, const tarn::simhost::SimTexture*> byName;
    // The map points into `reference`, which must outlive it. If a name occurs twice, the later
    // texture is the one compared.
    for (const auto& t : reference->textures) byName[t->name] = t.get();
    for (const auto& t : d.textures) {
        const auto it = byName.find(t->name);
        // A texture the default dictionary doesn't have is skipped here, not reported.
        if (it == byName.end() || (it->second->width == t->width && it->second->height == t->height)) continue;
        out.push_back(Finding{shownAs, 0, Level::note, "texture-size", t->name,
                              "texture " + t->name + " is " + sizeText(*t) + ", the default pack's is " +
                                  sizeText(*it->second) + " (the HUD draws it at the same place and size)"});
    }
}

}  // namespace

// The radar type has no effect here: `namesLookedUp` returns null for an unknown file name before
// it uses the type.
bool isHudDictionary(const std::string& fileName) { return namesLookedUp(fileName, 4) != nullptr; }

// `file` is what gets read, while `asName` chooses the names expected in it and appears in the
// messages. A missing or unreadable file ends the check with a single finding; the name and size
// checks need a parsed dictionary.
std::vector<Finding> checkDictionary(const fs::path& file, const std::string& asName, std::int32_t radarType,
                                     const fs::path& defaults, const std::string& shownAs) {
    std::vector<Finding> out;
    std::error_code ec;
    // With `ec` given, a failed lookup doesn't throw but counts as not existing, so it is reported
    // as missing too.
    if (!fs::exists(file, ec)) {
        out.push_back(Finding{shownAs, 0, Level::warning, "missing-dictionary", "",
                              "missing: the host's current dictionary is looked in instead, so the HUD's images "
                              "from " +
                                  asName + " will be empty"});
        return out;
    }
    NotADictionary why;
    const auto dictionary = readDictionary(file, why);
    // Tested before the general case below, which would also match a PNG but could not tell the
    // user how to pack it.
    if (!dictionary && why.png) {
        out.push_back(Finding{shownAs, 0, Level::warning, "png-as-dictionary", "",
                              "a PNG image saved under the dictionary's name: the host reads only texture "
                              "dictionaries, so the HUD's images from " +
                                  asName + " will be empty; use `tarnhud txd pack FOLDER -o " + asName +
                                  "` to pack PNG images, each named after its texture, into a dictionary"});
        return out;
    }
    if (!dictionary) {
        out.push_back(
            Finding{shownAs, 0, Level::warning, "unreadable-dictionary", "",
                    "not a dictionary the host reads (" + why.problem + "): the HUD's images from it will be empty"});
        return out;
    }
    // Null when `asName` is not one of the HUD's dictionaries; the loop then runs over an empty
    // list and no name is reported missing.
    const std::vector<std::string>* needed = namesLookedUp(asName, radarType);
    std::string missing;
    int count = 0;
    // The conditional yields a temporary vector, a copy of the list when there is one, which the
    // range-for keeps alive until the loop ends.
    for (const std::string& name : needed ? *needed : std::vector<std::string>{}) {
        if (holds(*dictionary, name)) continue;
        missing += (missing.empty() ? "" : ", ") + name;
        ++count;
    }
    // All missing names share one finding: two of them, "a" and "b", read "lacks 2 names the HUD
    // looks up: a, b; their sprites will be empty".
    if (count > 0) {
        out.push_back(Finding{shownAs, 0, Level::warning, "missing-texture", missing,
                              "lacks " + std::to_string(count) + (count == 1 ? " name" : " names") +
                                  " the HUD looks up: " + missing + "; " +
                                  (count == 1 ? "its sprite" : "their sprites") + " will be empty"});
    }
    // An empty `defaults` path turns the size comparison off. Its notes come after the missing
    // names and can appear beside them.
    if (!defaults.empty()) differingSizes(*dictionary, defaults, shownAs, out);
    return out;
}

}  // namespace tarn::check
