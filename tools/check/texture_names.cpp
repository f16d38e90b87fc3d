// The texture names the HUD looks up in each of its dictionaries.
#include "tools/check/texture_names.h"

#include <array>

#include "boundary/host_game.h"

namespace tarncheck {

namespace {

namespace asset_path = tarn::asset_path;
constexpr const char* kFiles[] = {asset_path::kMainDictionaryName, asset_path::kWeaponDictionaryName,
                                  asset_path::kRadioDictionaryName, asset_path::kPhoneDictionaryName};

constexpr int kWeaponTypes = 35;     // weapon icons "0" to "34"
constexpr int kStations = 11;        // radio icons "0" to "10"
constexpr int kRingStepSize = 10;    // radar ring fill steps "10" to "200"
constexpr int kRingFull = 200;
constexpr std::int32_t kSorvRadarType = 2;   // the "sorvfront" front
constexpr std::int32_t kPraloRadarType = 3;  // the "praloback" back
constexpr std::int32_t kLastRadarType = 4;   // types past it draw as 4
constexpr const char* kSights[] = {"siteM16", "sitesniper", "sitelaser", "siterocket", "laserdot", "viewfinder_128"};

std::vector<std::string> numbered(int from, int to, int step) {
    std::vector<std::string> names;
    for (int i = from; i <= to; i += step) names.push_back(std::to_string(i));
    return names;
}

// The radar frame's back and front: "praloback" for type 3, "sorvfront"
// for type 2, "blring" and "blfront" otherwise.
std::vector<std::string> mainNames(std::int32_t radarType) {
    std::vector<std::string> names{"star", radarType == kPraloRadarType ? "praloback" : "blring",
                                   radarType == kSorvRadarType ? "sorvfront" : "blfront"};
    const std::vector<std::string> steps = numbered(kRingStepSize, kRingFull, kRingStepSize);
    names.insert(names.end(), steps.begin(), steps.end());
    return names;
}

std::vector<std::string> weaponNames() {
    std::vector<std::string> names = numbered(0, kWeaponTypes - 1, 1);
    names.insert(names.end(), std::begin(kSights), std::end(kSights));
    return names;
}

}  // namespace

std::span<const char* const> dictionaryFiles() { return kFiles; }

const std::vector<std::string>* namesLookedUp(const std::string& fileName, std::int32_t radarType) {
    static const std::array<std::vector<std::string>, kLastRadarType> mains{mainNames(1), mainNames(2), mainNames(3),
                                                                            mainNames(4)};
    static const std::vector<std::string> weapons = weaponNames();
    static const std::vector<std::string> stations = numbered(0, kStations - 1, 1);
    static const std::vector<std::string> phone{"phone"};
    const bool ownFrame = radarType >= 1 && radarType < kLastRadarType;
    if (fileName == kFiles[0]) return &mains[ownFrame ? radarType - 1 : kLastRadarType - 1];
    if (fileName == kFiles[1]) return &weapons;
    if (fileName == kFiles[2]) return &stations;
    if (fileName == kFiles[3]) return &phone;
    return nullptr;
}

}  // namespace tarncheck
