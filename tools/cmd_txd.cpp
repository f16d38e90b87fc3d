// tarnhud txd list | pack | unpack | check: texture dictionary files and
// PNG folders.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "boundary/host_game.h"
#include "plugin/assets/asset_manifest.h"
#include "simhost/files/file_read.h"
#include "simhost/formats/png_file.h"
#include "simhost/files/safe_write.h"
#include "simhost/scenario/scenario_run.h"
#include "simhost/formats/txd_format.h"
#include "tools/check/check.h"
#include "simhost/files/utf8_path.h"
#include "tools/cli.h"

namespace tarn::cli {

namespace {

namespace fs = std::filesystem;
namespace txd = tarn::simhost::txd;

// The RADAR_TYPE that stands for any other value.
constexpr std::int32_t kDefaultRadarType = tarn::assets::kLastRadarType;

// "a, b, c, d": the HUD's dictionary files.
std::string dictionaryList() {
    std::string list;
    for (const tarn::assets::DictionaryFile& d : tarn::assets::kDictionaryFiles) {
        // The separator goes in front of each name but the first: "a.txd" then "b.txd" gives
        // "a.txd, b.txd".
        list += (list.empty() ? "" : ", ") + std::string(d.name);
    }
    return list;
}

// For problems that do not name their file yet; a message that already does goes to fail()
// directly, or the path would appear twice.
int refuse(const fs::path& file, const std::string& problem) { return fail("txd", file.string() + ": " + problem); }

// Returns null on failure with `problem` set. The path is put in front of a decoding problem here,
// while a reading problem is passed on as it came, so callers print the text without adding the
// path.
std::unique_ptr<tarn::simhost::SimDictionary> readDictionaryFile(const fs::path& path, std::string& problem) {
    std::string bytes;
    if (!tarn::simhost::readRegularFile(path, tarn::simhost::kMaxDictionaryBytes, bytes, problem)) return nullptr;
    // The span only views the bytes of the local string as unsigned, without a copy, so the string
    // must outlive the decoding.
    auto dictionary =
        txd::readDictionaryBytes(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), problem);
    if (!dictionary) problem = path.string() + ": " + problem;
    return dictionary;
}

int list(const fs::path& file) {
    std::string problem;
    const auto dictionary = readDictionaryFile(file, problem);
    if (!dictionary) return fail("txd", problem);
    // Names are padded to 32 columns so the sizes line up; a longer name is printed whole and
    // pushes its size to the right.
    for (const auto& t : dictionary->textures) std::printf("%-32s %ux%u\n", t->name.c_str(), t->width, t->height);
    return kDone;
}

// The PNG files of `dir` in name order; a message for anything else in it,
// which would otherwise be left out without a word.
bool pngFiles(const fs::path& dir, std::vector<fs::path>& files, fs::path& bad, std::string& problem) {
    std::error_code ec;
    // If the folder cannot be opened, this iterator equals the end one: the body never runs and
    // `ec` carries the reason to the test after the loop.
    for (const fs::directory_entry& e : fs::directory_iterator(dir, ec)) {
        const std::string extension = e.path().extension().string();
        // The comparison is exact, so "bar.PNG" stops the listing as "bar.txt" does, and so does a
        // subfolder, even one called "old.png".
        if (!e.is_regular_file(ec) || extension != ".png") {
            bad = e.path();
            std::string lower = extension;
            // The parameter is unsigned char because tolower is undefined for negative values,
            // which a plain char can hold for bytes beyond ASCII.
            std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
            // The order of the cases matters: a folder named "x.PNG" is reported as not a file,
            // and only a real file with that ending gets the advice to rename it.
            problem = !e.is_regular_file(ec) ? "not a file: a texture folder holds only .png files"
                      : lower == ".png" ? "the extension is " + extension + ": rename it to end in .png (lower case)"
                                        : "not a .png file: a texture folder holds only .png files";
            return false;
        }
        files.push_back(e.path());
    }
    if (ec) {
        bad = dir;
        problem = "cannot list the folder: " + ec.message();
        return false;
    }
    // Directory order is unspecified; sorting makes the same folder pack its textures in the same
    // order each time.
    std::sort(files.begin(), files.end());
    return true;
}

// All pictures are read, checked and encoded in memory first, and the output is written in one
// call at the end, so one bad picture means that no dictionary is written.
int pack(const fs::path& dir, const fs::path& out) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return refuse(dir, "not a folder");
    std::vector<fs::path> files;
    fs::path bad;
    std::string problem;
    if (!pngFiles(dir, files, bad, problem)) return refuse(bad, problem);
    if (files.empty()) return refuse(dir, "no .png files to pack");
    std::vector<txd::TextureImage> textures;
    for (const fs::path& f : files) {
        txd::TextureImage t;
        // Only the last extension is dropped: "hud.bar.png" becomes the texture "hud.bar". The
        // name is checked before the pixels are decoded, so a bad name is refused early.
        t.name = f.stem().string();
        if (std::string why = txd::nameProblem(t.name); !why.empty()) return refuse(f, why);
        tarn::simhost::png::Pixels pixels;
        // The side limit is handed to the reader, so an oversized picture is refused with its own
        // file name rather than later with the folder's.
        if (!tarn::simhost::png::readFile(f, pixels, problem, txd::kMaxSide)) return refuse(f, problem);
        t.width = pixels.width;
        t.height = pixels.height;
        // The pixel buffer is moved, not copied; `pixels` is made anew for each file, so its
        // emptied state does not matter.
        t.rgba = std::move(pixels.rgba);
        textures.push_back(std::move(t));
    }
    std::vector<std::uint8_t> bytes;
    if (!txd::writeDictionaryBytes(textures, bytes, problem)) return refuse(dir, problem);
    if (!tarn::simhost::writeOutputFile(out, bytes, problem)) return fail("txd", problem);
    std::printf("%s: %zu textures\n", out.string().c_str(), textures.size());
    return kDone;
}

// The dictionary is decoded before the folder is made, so an unreadable file leaves no empty
// folder behind. Pictures are then written one by one, and those written before a failure stay.
int unpack(const fs::path& file, const fs::path& dir) {
    std::string problem;
    const auto dictionary = readDictionaryFile(file, problem);
    if (!dictionary) return fail("txd", problem);
    std::error_code ec;
    fs::create_directories(dir, ec);
    // create_directories returns false for a folder that already exists, so the error code and a
    // look at the path decide instead of its result.
    if (ec || !fs::is_directory(dir, ec)) return refuse(dir, "cannot make the folder");
    for (const auto& t : dictionary->textures) {
        std::vector<std::uint8_t> png;
        const fs::path target = dir / (t->name + ".png");
        if (!tarn::simhost::png::encode(t->width, t->height, t->rgba, png, problem)) return refuse(target, problem);
        if (!tarn::simhost::writeOutputFile(target, png, problem)) return fail("txd", problem);
    }
    std::printf("%s: %zu textures\n", dir.string().c_str(), dictionary->textures.size());
    return kDone;
}

// The HUD's view of one dictionary: the names it looks up that are missing,
// and sizes that differ from the default pack's.
int check(const fs::path& file, std::string asName, std::int32_t radarType) {
    // Without --as the file's own name picks the dictionary, so a copy saved under another name
    // needs --as to be compared with the right list.
    if (asName.empty()) asName = file.filename().string();
    if (!tarn::check::isHudDictionary(asName)) {
        return refuse(
            file, "not one of the HUD's dictionaries (" + dictionaryList() + "); name the one it stands for with --as");
    }
    std::string problem;
    // The decoded dictionary is dropped at once; this read serves to end with a plain message when
    // the file cannot be read, before the findings are collected from the path.
    if (!readDictionaryFile(file, problem)) return fail("txd", problem);
    // The sizes are compared with the file of the same HUD name under the default game folder, not
    // with a neighbour of the checked file.
    const fs::path defaults = tarn::simhost::defaultRunOptions().game_dir / tarn::asset_path::kFolder / asName;
    const auto findings = tarn::check::checkDictionary(file, asName, radarType, defaults, file.string());
    for (const tarn::check::Finding& f : findings) std::printf("%s\n", tarn::check::formatFinding(f, "").c_str());
    // The problem count decides the exit code, not whether anything was printed: findings that do
    // not count as problems still end with kDone.
    return tarn::check::problemCount(findings) > 0 ? 1 : kDone;
}

}  // namespace

int runTxd(const Args& args) {
    CLI::App app{
        "Texture dictionaries: list one, pack a folder of PNG files into one, unpack one "
        "into PNG files, or check one against the names the HUD looks up.",
        "tarnhud txd"};
    // Exactly one subcommand must be given, which the dispatch at the end relies on.
    app.require_subcommand(1);
    // The subcommands share these variables, which works because a single one runs per call. `out`
    // is a file for pack and a folder for unpack.
    std::string file, dir, out, asName;
    std::int32_t radarType = kDefaultRadarType;

    CLI::App* listCmd = app.add_subcommand("list", "Print each texture's name and size");
    listCmd->add_option("FILE", file, "The dictionary")->required()->type_name("FILE.txd");

    CLI::App* packCmd = app.add_subcommand("pack", "Pack every NAME.png of a folder as texture NAME");
    packCmd->add_option("DIR", dir, "The folder of PNG files")->required();
    packCmd->add_option("-o,--output", out, "The dictionary to write, whole or not at all")
        ->required()
        ->type_name("FILE.txd");

    CLI::App* unpackCmd = app.add_subcommand("unpack", "Write each texture as NAME.png");
    unpackCmd->add_option("FILE", file, "The dictionary")->required()->type_name("FILE.txd");
    unpackCmd->add_option("-o,--output", out, "The folder to write into")->required()->type_name("DIR");

    CLI::App* checkCmd =
        app.add_subcommand("check",
                           "List the names the HUD looks up that the dictionary lacks, and sizes that differ from the "
                           "default pack's; exit 1 when names are missing");
    checkCmd->add_option("FILE", file, "The dictionary")->required()->type_name("FILE.txd");
    checkCmd->add_option("--as", asName, "The HUD dictionary it stands for (default: its file name)")
        ->type_name("NAME.txd");
    checkCmd
        ->add_option(
            "--radar-type", radarType,
            "The RADAR_TYPE whose radar frame names count (default: " + std::to_string(kDefaultRadarType) + ")")
        ->type_name("N");

    // CLI11 would only say that a subcommand is required.
    const auto subcommands = app.get_subcommands({});
    // The emptiness test must come first, as args[0] is read next. No arguments, or a first one
    // starting with "-" such as --help, is left to the parser.
    const bool unknown = !args.empty() && !args[0].starts_with("-") &&
                         std::none_of(subcommands.begin(), subcommands.end(),
                                      [&](const CLI::App* sub) { return sub->get_name() == args[0]; });
    if (unknown) {
        return fail("txd", "unknown subcommand '" + args[0] + "'; the subcommands are list, pack, unpack and check");
    }
    if (const auto code = parseArgs(app, args)) return *code;
    // The arguments are UTF-8, which a path made from narrow text is not on Windows.
    using tarn::simhost::pathFromUtf8;
    if (listCmd->parsed()) return list(pathFromUtf8(file));
    if (packCmd->parsed()) return pack(pathFromUtf8(dir), pathFromUtf8(out));
    if (unpackCmd->parsed()) return unpack(pathFromUtf8(file), pathFromUtf8(out));
    // With one subcommand required and the other three ruled out, this can only be check. An empty
    // `asName` means that --as named nothing, and check() then falls back to the file name.
    return check(pathFromUtf8(file), asName, radarType);
}

}  // namespace tarn::cli
