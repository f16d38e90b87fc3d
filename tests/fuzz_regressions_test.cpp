// Every input a fuzz target ever failed on, kept in tests/fuzz/regressions/TARGET/, replayed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "tests/fuzz/fuzz_checks.h"

namespace {

namespace fs = std::filesystem;

// The name is also the folder under regressions/ whose files go to the check, so the two must stay
// spelled alike.
struct Target {
    const char* name;
    void (*check)(tarn::fuzz::Bytes);
};

const Target kTargets[] = {{"settings", tarn::fuzz::checkSettings},
                           {"findings", tarn::fuzz::checkFindings},
                           {"settings_numbers", tarn::fuzz::checkSettingsNumbers},
                           {"dictionary", tarn::fuzz::checkDictionary},
                           {"scenario", tarn::fuzz::checkScenario},
                           {"png", tarn::fuzz::checkPng}};

// Opened in binary so that no byte is translated on the way in. An empty file gives an empty
// vector, which reaches the check as a span of size zero.
std::vector<std::uint8_t> bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(FuzzRegressions, EveryFolderBelongsToATarget) {
    // A finding kept under a name no check replays would never run again.
    const fs::path root = fs::path(TARNHUD_SOURCE_DIR) / "tests" / "fuzz" / "regressions";
    // A plain file lying directly in the root fails this test as well, because its name is
    // compared like a folder's. The iterator throws when the root does not exist, so that folder
    // has to stay.
    for (const fs::directory_entry& e : fs::directory_iterator(root)) {
        bool known = false;
        for (const Target& t : kTargets) known = known || e.path().filename() == t.name;
        EXPECT_TRUE(known) << e.path() << " is replayed by no check";
    }
}

TEST(FuzzRegressions, EveryKeptInputPassesItsCheck) {
    const fs::path root = fs::path(TARNHUD_SOURCE_DIR) / "tests" / "fuzz" / "regressions";
    for (const Target& t : kTargets) {
        const fs::path dir = root / t.name;
        // A target without a folder has nothing to replay and is passed over, which lets a new
        // target be listed before it has a kept input.
        if (!fs::is_directory(dir)) continue;
        for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
            SCOPED_TRACE(e.path().string());
            // The check gets a view of this vector, not a copy, so the vector has to live until
            // the check returns.
            const std::vector<std::uint8_t> bytes = bytesOf(e.path());
            t.check(bytes);  // a broken property aborts, naming it
        }
    }
}

}  // namespace
