// tarnhud txd list | pack | unpack: texture dictionary files and PNG folders.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "simhost/png_file.h"
#include "simhost/txd_format.h"
#include "tools/commands.h"

namespace tarncli {

namespace {

namespace fs = std::filesystem;
namespace txd = tarnhost::txd;

constexpr int kBadInput = 2;
constexpr const char* kUsage = "usage: tarnhud txd list FILE.txd | pack DIR -o FILE.txd | unpack FILE.txd -o DIR\n";

int fail(const fs::path& file, const std::string& problem) {
    std::fprintf(stderr, "tarnhud txd: %s: %s\n", file.c_str(), problem.c_str());
    return kBadInput;
}

int usage() {
    std::fputs(kUsage, stderr);
    return kBadInput;
}

bool readWhole(const fs::path& path, std::vector<std::uint8_t>& bytes, std::string& problem) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        problem = "no such file";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        problem = "cannot open for reading";
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        problem = "read error";
        return false;
    }
    return true;
}

std::unique_ptr<tarnhost::SimDictionary> readDictionaryFile(const fs::path& path, std::string& problem) {
    std::vector<std::uint8_t> bytes;
    if (!readWhole(path, bytes, problem)) return nullptr;
    return txd::readDictionaryBytes(bytes, problem);
}

int list(const fs::path& file) {
    std::string problem;
    const auto dictionary = readDictionaryFile(file, problem);
    if (!dictionary) return fail(file, problem);
    for (const auto& t : dictionary->textures) std::printf("%-32s %ux%u\n", t->name.c_str(), t->width, t->height);
    return 0;
}

int pack(const fs::path& dir, const fs::path& out) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return fail(dir, "not a folder");
    std::vector<fs::path> files;
    for (const fs::directory_entry& e : fs::directory_iterator(dir, ec)) {
        if (e.path().extension() == ".png") files.push_back(e.path());
    }
    if (ec) return fail(dir, "cannot list the folder: " + ec.message());
    if (files.empty()) return fail(dir, "no .png files to pack");
    std::sort(files.begin(), files.end());
    std::vector<txd::TextureImage> textures;
    for (const fs::path& f : files) {
        txd::TextureImage t;
        t.name = f.stem().string();
        if (std::string why = txd::nameProblem(t.name); !why.empty()) return fail(f, why);
        tarnhost::png::Pixels pixels;
        std::string problem;
        if (!tarnhost::png::readFile(f, pixels, problem, txd::kMaxSide)) return fail(f, problem);
        t.width = pixels.width;
        t.height = pixels.height;
        t.rgba = std::move(pixels.rgba);
        textures.push_back(std::move(t));
    }
    std::vector<std::uint8_t> bytes;
    std::string problem;
    if (!txd::writeDictionaryBytes(textures, bytes, problem)) return fail(dir, problem);
    if (!tarnhost::writeFileWhole(out, bytes, problem)) return fail(out, problem);
    return 0;
}

int unpack(const fs::path& file, const fs::path& dir) {
    std::string problem;
    const auto dictionary = readDictionaryFile(file, problem);
    if (!dictionary) return fail(file, problem);
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec || !fs::is_directory(dir, ec)) return fail(dir, "cannot make the folder");
    for (const auto& t : dictionary->textures) {
        std::vector<std::uint8_t> png;
        const fs::path target = dir / (t->name + ".png");
        if (!tarnhost::png::encode(t->width, t->height, t->rgba, png, problem) ||
            !tarnhost::writeFileWhole(target, png, problem)) {
            return fail(target, problem);
        }
    }
    return 0;
}

// Finds "-o VALUE" among the arguments after the first two; empty when absent.
bool outputArgument(const Args& args, std::string& out) {
    if (args.size() != 4 || args[2] != "-o" || args[3].empty()) return false;
    out = args[3];
    return true;
}

}  // namespace

int runTxd(const Args& args) {
    if (args.empty()) return usage();
    const std::string& what = args[0];
    if (what == "list" && args.size() == 2) return list(args[1]);
    std::string out;
    if (what == "pack" && outputArgument(args, out)) return pack(args[1], out);
    if (what == "unpack" && outputArgument(args, out)) return unpack(args[1], out);
    return usage();
}

}  // namespace tarncli
