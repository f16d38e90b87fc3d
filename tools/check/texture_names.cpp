// The texture names the HUD looks up in each of its dictionaries, as the
// plugin's asset manifest lists them.
#include "tools/check/texture_names.h"

#include <array>
#include <iterator>

#include "plugin/assets/asset_manifest.h"

namespace tarn::check {

namespace {

namespace assets = tarn::assets;

constexpr std::array<const char*, std::size(assets::kDictionaryFiles)> dictionaryNames() {
    std::array<const char*, std::size(assets::kDictionaryFiles)> names{};
    // Entry i keeps the position of entry i in the manifest's table, so the order there is the
    // order callers see.
    for (std::size_t i = 0; i < names.size(); ++i) names[i] = assets::kDictionaryFiles[i].name;
    return names;
}
constexpr auto kFiles = dictionaryNames();

std::vector<std::string> drawnNames(assets::DictionaryId dictionary, std::int32_t radarType) {
    std::vector<std::string> names;
    // Each name is copied from the callback's view into a string of its own, so the list doesn't
    // depend on how long the view lasts.
    assets::forEachDrawnTexture(dictionary, radarType,
                                [&names](std::string_view name, assets::TextureSize) { names.emplace_back(name); });
    return names;
}

// The names of every dictionary, for each RADAR_TYPE of the manifest.
using DictionaryNames = std::array<std::vector<std::string>, std::size(assets::kDictionaryFiles)>;
// Builds a table indexed first by radar style, then by dictionary, both in manifest order;
// `namesLookedUp` relies on that order for its two indexes.
std::vector<DictionaryNames> namesByRadarStyle() {
    std::vector<DictionaryNames> all;
    for (const assets::RadarStyle& style : assets::kRadarStyles) {
        DictionaryNames& names = all.emplace_back();
        for (std::size_t i = 0; i < names.size(); ++i)
            names[i] = drawnNames(assets::kDictionaryFiles[i].id, style.radar_type);
    }
    return all;
}

}  // namespace

// The array has static storage, so the span stays valid for the whole run.
std::span<const char* const> dictionaryFiles() { return kFiles; }

const std::vector<std::string>* namesLookedUp(const std::string& fileName, std::int32_t radarType) {
    // Built once, on the first call, and constant after that, so returned pointers stay valid and
    // callers must not free them.
    static const std::vector<DictionaryNames> names = namesByRadarStyle();
    const assets::DictionaryFile* file = assets::dictionaryNamed(fileName);
    if (file == nullptr) return nullptr;
    // The subtraction gives an index only because `file` points into `kDictionaryFiles` itself; a
    // pointer to a copy of the entry would break it.
    const std::size_t index = static_cast<std::size_t>(file - assets::kDictionaryFiles);
    return &names[assets::radarStyleIndex(radarType)][index];
}

}  // namespace tarn::check
