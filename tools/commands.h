// The subcommands of the tarnhud command line. Each takes the arguments
// after its name and returns the process exit code: 0 done, 2 bad input
// (check also gives 1: warnings found).
#pragma once

#include <string>
#include <vector>

namespace tarn::cli {

using Args = std::vector<std::string>;

int runTrace(const Args& args);      // tarnhud trace SCENARIO.json [-o FILE]
int runPreview(const Args& args);    // tarnhud preview [SCENARIO.json] [-o FILE.png] ...
int runTxd(const Args& args);        // tarnhud txd list | pack | unpack | check
int runInstall(const Args& args);    // tarnhud install GAME_DIR [--force] [--dry-run]
int runUninstall(const Args& args);  // tarnhud uninstall GAME_DIR [--dry-run]
int runCheck(const Args& args);      // tarnhud check [GAME_DIR] [--json]
int runServe(const Args& args);      // tarnhud serve [GAME_DIR] [--port N] ...
// tarnhud alone on a console of its own (double-clicked): the live page of
// the game folder it stands in, or what to do, until Enter.
int runStartedAlone();

}  // namespace tarn::cli
