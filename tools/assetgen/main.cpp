// tarnhud_assetgen OUT_DIR: draws the default textures and writes the four
// dictionaries tarnhud.txd, weaps.txd, radio.txd and phone.txd into OUT_DIR.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "boundary/host_game.h"
#include "simhost/files/safe_write.h"
#include "simhost/formats/txd_format.h"
#include "tools/assetgen/designs.h"

// Stops at the first failure with exit code 2, so dictionaries written before it stay in the
// folder.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tarnhud_assetgen OUT_DIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    // A folder that already exists is no error, so the tool can run again over its own output.
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "tarnhud_assetgen: %s: %s\n", dir.c_str(), ec.message().c_str());
        return 2;
    }
    // The name and the id come from the same table entry, which keeps each file matched with its
    // textures.
    for (const tarn::assets::DictionaryFile& d : tarn::assets::kDictionaryFiles) {
        const std::filesystem::path path = dir / d.name;
        std::vector<std::uint8_t> bytes;
        std::string problem;
        // The dictionary is encoded in memory first; if that fails, its file has not been touched.
        if (!tarn::simhost::txd::writeDictionaryBytes(tarn::assetgen::texturesOf(d.id), bytes, problem)) {
            std::fprintf(stderr, "tarnhud_assetgen: %s: %s\n", path.c_str(), problem.c_str());
            return 2;
        }
        if (!tarn::simhost::writeOutputFile(path, bytes, problem)) {
            std::fprintf(stderr, "tarnhud_assetgen: %s\n", problem.c_str());
            return 2;
        }
    }
    return 0;
}
