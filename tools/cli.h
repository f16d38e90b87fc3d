// Command-line parsing shared by the tarnhud commands: each command builds
// a CLI11 app of its options; help goes to standard output with exit 0,
// usage errors to standard error with exit 2.
#pragma once

#include <CLI/CLI.hpp>

#include <filesystem>
#include <optional>
#include <string>

#include "simhost/scenario/scenario_run.h"
#include "tools/commands.h"

namespace tarn::cli {

constexpr int kDone = 0;
constexpr int kBadInput = 2;

// Parses `args` into `app` (made as CLI::App{summary, "tarnhud NAME"}). Empty when the command should go on; otherwise
// the exit code: 0 after printing help, 2 after a usage error.
std::optional<int> parseArgs(CLI::App& app, const Args& args);

// "tarnhud NAME: message" on standard error; exit code 2.
int fail(const std::string& command, const std::string& message);

// CLI11's ExistingFile for UTF-8 arguments: its own makes the path from
// narrow text, which Windows takes for its code page.
CLI::Validator existingFile();

// ---- plugin FILE and --game-dir DIR, for the commands that run the plugin;
// `gameDirDefault` says which folder the run takes without --game-dir.
void addRunOptions(CLI::App& app, tarn::simhost::RunOptions& where,
                   const std::string& gameDirDefault = "the gamefiles folder beside tarnhud");

// The game folder a command takes when none is given: the current folder
// when it holds the asset folder, as check takes it, else the default game
// folder beside tarnhud.
std::filesystem::path currentOrDefaultGameFolder();
// What currentOrDefaultGameFolder() takes, for the commands' help.
inline constexpr const char* kCurrentOrDefaultGameFolder =
    "the current folder when it holds tarn_hud_zarvel, else the gamefiles folder beside tarnhud";

}  // namespace tarn::cli
