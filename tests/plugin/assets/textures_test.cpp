// Loading the four texture dictionaries into the sprite slots, falling back
// when files are missing or corrupt, and releasing them at renderer shutdown.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "plugin/assets/asset_manifest.h"
#include "simhost/formats/txd_format.h"
#include "tests/support/host_fixture.h"

namespace {

using tarn::simhost::TraceEvent;

// Sprite slots in the order the module constructs them.
constexpr std::size_t kStarSlot = 3;
// The 42 weapon slots are 4 to 45, the 11 radio slots 46 to 56, and the phone is 57, the last of
// 58. A slot added or moved in the module shifts these numbers.
constexpr std::size_t kFirstWeaponSlot = 4;
constexpr std::size_t kFirstRadioSlot = kFirstWeaponSlot + 42;
constexpr std::size_t kPhoneSlot = kFirstRadioSlot + 11;

// These paths are relative to the game folder, as the fixture's writeFile and removeFile take
// them.
constexpr const char* kMain = tarn::asset_path::kMainDictionary.text;
constexpr const char* kWeapons = tarn::asset_path::kWeaponDictionary.text;
constexpr const char* kRadio = tarn::asset_path::kRadioDictionary.text;
constexpr const char* kPhone = tarn::asset_path::kPhoneDictionary.text;

// A dictionary file with 1 x `height` textures of the given names.
std::string dictionaryFile(const std::vector<std::string>& names, std::uint32_t height = 1) {
    std::vector<tarn::simhost::txd::TextureImage> textures;
    // Four bytes a pixel at width 1: a height of 2 needs 8 bytes. The height serves as a mark by
    // which a test can tell which file a texture came from.
    for (const std::string& n : names) textures.push_back({n, 1, height, std::vector<std::uint8_t>(4 * height, 255)});
    std::vector<std::uint8_t> bytes;
    std::string problem;
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns a string.
    EXPECT_TRUE(tarn::simhost::txd::writeDictionaryBytes(textures, bytes, problem)) << problem;
    return std::string(bytes.begin(), bytes.end());
}

// Both ends are included: numbered(0, 34) gives 35 names, without leading zeros.
std::vector<std::string> numbered(int from, int to) {
    std::vector<std::string> names;
    for (int i = from; i <= to; ++i) names.push_back(std::to_string(i));
    return names;
}

// The name of the texture in a sprite slot; empty when the slot is empty.
std::string slotName(tarn::test::PluginHost& h, std::size_t slot) {
    const auto texture = h.host().textureOf(h.host().sprites().at(slot)->texture);
    return texture ? texture->name : std::string();
}

// An empty slot gives 0, which no texture written by these tests has as its height.
std::uint32_t slotHeight(tarn::test::PluginHost& h, std::size_t slot) {
    const auto texture = h.host().textureOf(h.host().sprites().at(slot)->texture);
    return texture ? texture->height : 0;
}

// Frame 0 is the default because start makes the renderer ready before any frame has run.
std::vector<std::string> lookups(const tarn::test::PluginHost& h, TraceEvent event, std::int32_t frame = 0) {
    std::vector<std::string> names;
    for (const auto& e : h.frameEntries(frame, event)) {
        if (e.op == "find_texture") names.push_back(e.args.at(0).text);
    }
    return names;
}

// Gives 55 names: the star, 35 numbered weapons, 7 more for the weapon slots, 11 radio icons and
// the phone. "16" comes twice among the weapons, since slot 36 does a lookup of its own.
std::vector<std::string> expectedLookups() {
    std::vector<std::string> names = {"star"};
    for (const std::string& n : numbered(0, 34)) names.push_back(n);
    for (const char* n : {"siteM16", "16", "sitesniper", "sitelaser", "siterocket", "laserdot", "viewfinder_128"}) {
        names.push_back(n);
    }
    for (const std::string& n : numbered(0, 10)) names.push_back(n);
    names.push_back("phone");
    return names;
}

void expectNoLeakOrMisuse(const tarn::simhost::HostCounters& c) {
    EXPECT_EQ(c.invalid_destroys, 0);
    EXPECT_EQ(c.host_dictionary_destroys, 0);
    EXPECT_EQ(c.streams_open, 0);
}

TEST(AssetsTextures, RendererReadyReadsTheFourFilesAndLooksUpEveryNameInOrder) {
    tarn::test::PluginHost h;
    h.start();
    std::vector<std::string> ops;
    std::vector<std::string> opened;
    for (const auto& e : h.frameEntries(0, TraceEvent::rendererReady)) {
        // A run of lookups is folded into one entry, so that ops shows where lookups fall between
        // the file reads; the names themselves are compared at the end of the test.
        if (e.op == "find_texture") {
            if (ops.empty() || ops.back() != "find_texture") ops.push_back(e.op);
            continue;
        }
        ops.push_back(e.op);
        if (e.op == "open_stream") {
            EXPECT_EQ(e.args.at(0).integer, 2);
            EXPECT_EQ(e.args.at(1).integer, 1);
            opened.push_back(e.args.at(2).text);
        }
    }
    const std::vector<std::string> readOne = {"open_stream", "find_stream_chunk", "read_texture_dictionary",
                                              "close_stream"};
    std::vector<std::string> expected;
    // Three files are read before the first lookup. The fourth is read after that run of lookups
    // and is followed by a run of its own.
    for (int i = 0; i < 3; ++i) expected.insert(expected.end(), readOne.begin(), readOne.end());
    expected.push_back("find_texture");
    expected.insert(expected.end(), readOne.begin(), readOne.end());
    expected.push_back("find_texture");
    EXPECT_EQ(ops, expected);
    // ASSERT, because the loop below indexes opened up to 3.
    ASSERT_EQ(opened.size(), 4u);
    const char* files[] = {tarn::asset_path::kMainDictionaryName, tarn::asset_path::kWeaponDictionaryName,
                           tarn::asset_path::kRadioDictionaryName, tarn::asset_path::kPhoneDictionaryName};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(opened[i], (h.gameFolder() / tarn::asset_path::kFolder / files[i]).string()) << opened[i];
    }
    EXPECT_EQ(lookups(h, TraceEvent::rendererReady), expectedLookups());
}

TEST(AssetsTextures, DefaultAssetsFillEverySlotLoadedAtReady) {
    tarn::test::PluginHost h;
    h.start();
    EXPECT_EQ(h.host().counters.dictionaries_live, 4);
    EXPECT_EQ(slotName(h, kStarSlot), "star");
    for (int i = 0; i <= 34; ++i) EXPECT_EQ(slotName(h, kFirstWeaponSlot + i), std::to_string(i));
    const char* sights[] = {"siteM16", "16", "sitesniper", "sitelaser", "siterocket", "laserdot", "viewfinder_128"};
    // The seven names without a place in the 0 to 34 run fill weapon slots 35 to 41, in this
    // order.
    for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(slotName(h, kFirstWeaponSlot + 35 + i), sights[i]);
    for (int i = 0; i <= 10; ++i) EXPECT_EQ(slotName(h, kFirstRadioSlot + i), std::to_string(i));
    EXPECT_EQ(slotName(h, kPhoneSlot), "phone");
    // Slot 36 holds the very texture of slot 16.
    EXPECT_EQ(h.host().sprites()[kFirstWeaponSlot + 36]->texture, h.host().sprites()[kFirstWeaponSlot + 16]->texture);
    // The radar's three slots are filled by the radar element, not here.
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(h.host().sprites()[i]->texture, nullptr);
}

// The default pack the build makes holds, for every RADAR_TYPE, each texture
// the manifest says the HUD draws, at the manifest's size, and nothing the
// HUD never looks up.
TEST(AssetsTextures, DefaultPackHoldsTheManifestsTexturesAtTheirSizes) {
    namespace assets = tarn::assets;
    // The plugin is not started here; the fixture is used for the game folder it lays out.
    tarn::test::PluginHost h;
    for (const assets::DictionaryFile& file : assets::kDictionaryFiles) {
        SCOPED_TRACE(file.name);
        std::ifstream in(h.gameFolder() / tarn::asset_path::kFolder / file.name, std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        std::string problem;
        const auto pack = tarn::simhost::txd::readDictionaryBytes(bytes, problem);
        ASSERT_NE(pack, nullptr) << problem;
        // Keyed by name, so the order of the textures in the file does not matter.
        std::map<std::string, std::pair<std::uint32_t, std::uint32_t>> sizes;
        for (const auto& t : pack->textures) sizes[t->name] = {t->width, t->height};

        // Collects the names over every radar style, because one pack has to serve whichever style
        // the settings choose.
        std::map<std::string, std::pair<std::uint32_t, std::uint32_t>> drawn;
        for (const assets::RadarStyle& style : assets::kRadarStyles) {
            assets::forEachDrawnTexture(file.id, style.radar_type,
                                        [&](std::string_view name, assets::TextureSize size) {
                                            drawn[std::string(name)] = {size.width, size.height};
                                        });
        }
        // The empty ring is looked up too; the default pack has one.
        if (file.id == assets::kRingSteps.dictionary) {
            drawn[std::to_string(assets::kRingSteps.first)] = {assets::kRingSteps.size.width,
                                                               assets::kRingSteps.size.height};
        }
        EXPECT_EQ(sizes, drawn);
    }
}

TEST(AssetsTextures, MissingNamesLeaveExactlyTheirSlotsEmpty) {
    tarn::test::PluginHost h;
    // Weapons: "05" instead of "5" (names have no leading zeros), no "siterocket".
    std::vector<std::string> weapons = numbered(0, 34);
    // Replaces the entry in place, so the list keeps its 35 names and the others keep their
    // positions.
    weapons[5] = "05";
    for (const char* n : {"siteM16", "sitesniper", "sitelaser", "laserdot", "viewfinder_128"}) weapons.push_back(n);
    // Written before start, since the files are read when the renderer becomes ready.
    h.writeFile(kWeapons, dictionaryFile(weapons));
    // Radio: "0" to "11" without "3"; radio textures are 2 high to tell them apart.
    std::vector<std::string> radio = numbered(0, 11);
    // The list starts at 0, so index 3 is the name "3"; ten of the eleven icons looked up remain,
    // and "11".
    radio.erase(radio.begin() + 3);
    h.writeFile(kRadio, dictionaryFile(radio, 2));
    h.start();

    for (int i = 0; i <= 34; ++i) EXPECT_EQ(slotName(h, kFirstWeaponSlot + i), i == 5 ? "" : std::to_string(i)) << i;
    // This file holds a single "16", and slot 36 finds it just as slot 16 does.
    EXPECT_EQ(slotName(h, kFirstWeaponSlot + 36), "16");
    // Slot 39 is 35 + 4, the place of "siterocket". The next slot still holds "laserdot", so a
    // missing name leaves a gap and does not shift those after it.
    EXPECT_EQ(slotName(h, kFirstWeaponSlot + 39), "");
    EXPECT_EQ(slotName(h, kFirstWeaponSlot + 40), "laserdot");
    for (int i = 0; i <= 10; ++i) {
        EXPECT_EQ(slotName(h, kFirstRadioSlot + i), i == 3 ? "" : std::to_string(i)) << i;
        if (i != 3) {
            EXPECT_EQ(slotHeight(h, kFirstRadioSlot + i), 2u) << i;
        }
    }
    // The radio lookups stop at "10": "11" is in the file but never used.
    const auto names = lookups(h, TraceEvent::rendererReady);
    // The last twelve lookups are "0" to "10" and then "phone"; leaving off the final one gives
    // the eleven radio names.
    const std::vector<std::string> radioLookups(names.end() - 12, names.end() - 1);
    EXPECT_EQ(radioLookups, numbered(0, 10));
    for (std::size_t slot = 0; slot < h.host().sprites().size(); ++slot) {
        // A height of 2 marks the textures of the radio file, so this looks for its "11" in every
        // slot, not just the radio ones.
        if (slotHeight(h, slot) == 2) {
            EXPECT_NE(slotName(h, slot), "11") << slot;
        }
    }
    EXPECT_EQ(slotName(h, kStarSlot), "star");
    EXPECT_EQ(slotName(h, kPhoneSlot), "phone");
}

TEST(AssetsTextures, MissingFilesFallBackToTheHostDictionaryWhichIsNeverDestroyed) {
    const struct {
        const char* what;
        std::vector<const char*> removed;
    } cases[] = {
        {"radio missing", {kRadio}},
        {"main and phone missing", {kMain, kPhone}},
        {"all four missing", {kMain, kWeapons, kRadio, kPhone}},
    };
    for (const auto& c : cases) {
        tarn::test::PluginHost h;
        for (const char* f : c.removed) h.removeFile(f);
        h.start();
        const auto ready = h.frameOps(0, TraceEvent::rendererReady);
        // One request for the host's current dictionary is expected for each file that is missing.
        EXPECT_EQ(std::count(ready.begin(), ready.end(), "current_texture_dictionary"),
                  static_cast<long>(c.removed.size()))
            << c.what;
        // A fallback handle belongs to the host and does not count as live: with main and phone
        // missing, 4 - 2 = 2 remain.
        EXPECT_EQ(h.host().counters.dictionaries_live, 4 - static_cast<long>(c.removed.size())) << c.what;
        const auto has = [&](const char* f) {
            return std::find(c.removed.begin(), c.removed.end(), f) == c.removed.end();
        };
        EXPECT_EQ(slotName(h, kStarSlot), has(kMain) ? "star" : "") << c.what;
        EXPECT_EQ(slotName(h, kFirstWeaponSlot + 20), has(kWeapons) ? "20" : "") << c.what;
        EXPECT_EQ(slotName(h, kFirstRadioSlot + 7), has(kRadio) ? "7" : "") << c.what;
        EXPECT_EQ(slotName(h, kPhoneSlot), has(kPhone) ? "phone" : "") << c.what;
        // After this frame the shutdown is traced under frame 1, which is where the entries are
        // read below.
        h.host().runFrame();

        h.host().rendererShutdown();
        const auto shutdown = h.frameOps(1, TraceEvent::rendererShutdown);
        // The plugin must destroy as many dictionaries as it loaded. With all four missing that is
        // none, although it holds four fallback handles.
        EXPECT_EQ(std::count(shutdown.begin(), shutdown.end(), "destroy_texture_dictionary"),
                  4 - static_cast<long>(c.removed.size()))
            << c.what;
        EXPECT_EQ(h.host().counters.dictionaries_live, 0) << c.what;
        EXPECT_EQ(h.host().spriteReferences(), 0) << c.what;
        expectNoLeakOrMisuse(h.host().counters);
    }
}

TEST(AssetsTextures, CorruptFilesFallBackAndCloseTheirStreams) {
    // Each case replaces the main dictionary alone, so the star is the slot that goes empty while
    // the other three files load as usual.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"a text file", "[TARN]\nnot a dictionary\n"},
        {"an empty file", ""},
        {"a dictionary cut short", dictionaryFile({"star"}).substr(0, 30)},
        {"a chunk of another type", std::string("\x15\0\0\0\0\0\0\0\1\0\0\0", 12)},
        {"a dictionary whose only texture is oversized",
         [] {
             std::string f = dictionaryFile({"star"});
             // Sets the high byte of the width and leaves the low byte at 1: 0x7f01 is 32513,
             // while the pixel data is still that of a 1 x 1 texture.
             f[12 + 4 + 32 + 1] = '\x7f';  // width 0x7f01
             return f;
         }()},
    };
    for (const auto& c : cases) {
        tarn::test::PluginHost h;
        h.writeFile(kMain, c.bytes);
        h.start();
        EXPECT_EQ(h.host().counters.dictionaries_live, 3) << c.what;
        EXPECT_EQ(slotName(h, kStarSlot), "") << c.what;
        EXPECT_EQ(slotName(h, kFirstWeaponSlot), "0") << c.what;
        const auto ready = h.frameOps(0, TraceEvent::rendererReady);
        // Four closes for four files: the stream of the corrupt one is closed too, although no
        // dictionary came out of it.
        EXPECT_EQ(std::count(ready.begin(), ready.end(), "close_stream"), 4) << c.what;
        EXPECT_EQ(std::count(ready.begin(), ready.end(), "current_texture_dictionary"), 1) << c.what;
        h.host().rendererShutdown();
        EXPECT_EQ(h.host().counters.dictionaries_live, 0) << c.what;
        expectNoLeakOrMisuse(h.host().counters);
    }
}

TEST(AssetsTextures, RendererRestartsLeaveNothingAliveAfterEachShutdown) {
    constexpr int kCycles = 40;
    tarn::test::PluginHost h;
    h.removeFile(kPhone);  // one fallback handle in the mix
    h.start();
    for (int cycle = 0; cycle < kCycles; ++cycle) {
        h.host().runFrame();  // the radar element fills its slots too
        // More than the radar's three slots must be filled, so the zero after the shutdown is a
        // real change.
        EXPECT_GT(h.host().spriteReferences(), 3);
        h.host().rendererShutdown();
        ASSERT_EQ(h.host().counters.dictionaries_live, 0) << cycle;
        ASSERT_EQ(h.host().spriteReferences(), 0) << cycle;
        h.host().rendererReady();
        // Three rather than four, as the phone file is missing and its fallback is not counted.
        ASSERT_EQ(h.host().counters.dictionaries_live, 3) << cycle;
        ASSERT_EQ(h.host().danglingSpriteReferences(), 0) << cycle;
    }
    // The last cycle ended with a ready, so one more shutdown is needed before the count can be
    // zero.
    h.host().rendererShutdown();
    EXPECT_EQ(h.host().counters.dictionaries_live, 0);
    expectNoLeakOrMisuse(h.host().counters);
    // The sprite slots outlive renderer shutdowns, which only empty them; they are destroyed when
    // the plugin is unloaded.
    h.host().unloadPlugin();
    EXPECT_EQ(h.host().counters.sprites_live, 0);
}

}  // namespace
