// Command-line parsing shared by the tarnhud commands.
#include "tools/cli.h"

#include <cstdio>
#include <iostream>

#include "simhost/files/utf8_path.h"

namespace tarn::cli {

namespace {

// The command with the subcommands the arguments chose: "tarnhud txd pack".
std::string fullName(const CLI::App& app) {
    std::string name = app.get_name();
    for (const CLI::App* at = &app; !at->get_subcommands().empty();) {
        at = at->get_subcommands().front();
        name += " " + at->get_name();
    }
    return name;
}

}  // namespace

std::optional<int> parseArgs(CLI::App& app, const Args& args) {
    // CLI11 takes the arguments last first.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    // Options start with `-` on every system: a path such as /work/a.json is
    // no Windows-style option (CLI11's default in Windows builds).
    app.allow_windows_style_options(false);
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help();
        return kDone;
    } catch (const CLI::ParseError& e) {
        const std::string name = fullName(app);
        std::fprintf(stderr, "%s: %s\nRun '%s --help' for its options.\n", name.c_str(), e.what(), name.c_str());
        return kBadInput;
    }
    return std::nullopt;
}

int fail(const std::string& command, const std::string& message) {
    std::fprintf(stderr, "tarnhud %s: %s\n", command.c_str(), message.c_str());
    return kBadInput;
}

CLI::Validator existingFile() {
    return CLI::Validator(
        [](std::string& file) -> std::string {
            std::error_code ec;
            const auto status = std::filesystem::status(tarn::simhost::pathFromUtf8(file), ec);
            if (!std::filesystem::exists(status)) return "File does not exist: " + file;
            if (std::filesystem::is_directory(status)) return "File is actually a directory: " + file;
            return {};
        },
        "FILE");
}

void addRunOptions(CLI::App& app, tarn::simhost::RunOptions& where, const std::string& gameDirDefault) {
    // The arguments are UTF-8; a path made straight from narrow text would
    // take them for the system's code page on Windows.
    app.add_option_function<std::string>(
           "--plugin", [&where](const std::string& file) { where.plugin = tarn::simhost::pathFromUtf8(file); },
           "The plugin module to load (default: the one beside tarnhud)")
        ->type_name("FILE");
    app.add_option_function<std::string>(
           "--game-dir", [&where](const std::string& dir) { where.game_dir = tarn::simhost::pathFromUtf8(dir); },
           "The game folder copied for the run (default: " + gameDirDefault + ")")
        ->type_name("DIR");
}

std::filesystem::path currentOrDefaultGameFolder() {
    std::error_code ec;
    const std::filesystem::path here = std::filesystem::current_path(ec);
    std::string notOne;
    if (!ec && tarn::simhost::holdsAssetFolder(here, notOne)) return here;
    return tarn::simhost::defaultRunOptions().game_dir;
}

}  // namespace tarn::cli
