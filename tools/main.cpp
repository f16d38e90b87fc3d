// tarnhud: the command line of the HUD workbench. Each command parses its
// own options (tarnhud COMMAND --help); this file only picks the command.
#include <cstdio>
#include <exception>
#include <new>
#include <string>

#include "tools/command_line.h"
#include "tools/commands.h"
#include "tools/system.h"

#ifndef TARNHUD_VERSION
// Looks up the first argument in a table of commands and runs the match with the arguments that
// remain, its result becoming the exit code. Version and help requests are answered before the
// lookup, and help for one command is that command run with --help. Commands from the table run
// inside runGuarded, which turns exceptions into exit code 2. A version defined by the build takes
// the place of this fallback.
#define TARNHUD_VERSION "unknown"
#endif

namespace {

struct Command {
    const char* name;
    int (*run)(const tarn::cli::Args&);
    const char* summary;
};

// One line per command.
constexpr Command kCommands[] = {
    {"trace", tarn::cli::runTrace, "run a scenario with the plugin and write its trace"},
    {"preview", tarn::cli::runPreview, "draw what the plugin draws as PNG pictures"},
    {"check", tarn::cli::runCheck, "explain what a game folder's settings and textures really do"},
    {"txd", tarn::cli::runTxd, "list, pack, unpack or check texture dictionaries"},
    {"install", tarn::cli::runInstall, "copy the HUD's files and the plugin into a game folder"},
    {"uninstall", tarn::cli::runUninstall, "remove what install put into a game folder, keeping the player's edits"},
    {"serve", tarn::cli::runServe, "a live preview page of a game folder's HUD"},
};

void overview(std::FILE* to) {
    std::fprintf(to, "usage: tarnhud COMMAND [OPTIONS]\n\ncommands:\n");
    // The column is nine wide, the length of 'uninstall', the longest name; a longer one would
    // push its summary out of line.
    for (const Command& c : kCommands) std::fprintf(to, "  %-9s %s\n", c.name, c.summary);
    std::fprintf(to,
                 "\n'tarnhud COMMAND --help' (or 'tarnhud help COMMAND') explains a command's options.\n"
                 "'tarnhud --version' prints the version.\n");
}

const Command* find(const std::string& name) {
    for (const Command& c : kCommands) {
        // The pointer is into the constant table, so it stays valid for the whole run.
        if (name == c.name) return &c;
    }
    return nullptr;
}

int unknown(const std::string& name) {
    std::fprintf(stderr, "tarnhud: unknown command '%s'\n\n", name.c_str());
    overview(stderr);
    return 2;
}

// Runs one command; whatever it throws ends it with a message and exit 2,
// never an abort.
int runGuarded(const Command& c, const tarn::cli::Args& args) {
    // bad_alloc derives from std::exception, so its handler has to stand first or the general one
    // would take it.
    try {
        return c.run(args);
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "tarnhud %s: out of memory\n", c.name);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tarnhud %s: %s\n", c.name, e.what());
    } catch (...) {
        std::fprintf(stderr, "tarnhud %s: stopped by an unexpected error\n", c.name);
    }
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // Comes before the first output, so that all of it is written the same way.
    tarn::cli::writeStandardStreamsAsGiven();
    const tarn::cli::Args args = tarn::cli::commandLineArguments(argc, argv);
    if (args.empty()) {
        if (tarn::cli::sys::startedOnItsOwnConsole()) return tarn::cli::runStartedAlone();
        overview(stderr);
        return 2;
    }
    const std::string& first = args[0];
    if (first == "--version") {
        std::printf("tarnhud %s\n", TARNHUD_VERSION);
        return 0;
    }
    if (first == "help" || first == "--help" || first == "-h") {
        // A bare 'help' prints the list, and so do --help and -h whatever follows them; 'help txd'
        // goes on to the lookup.
        if (first != "help" || args.size() == 1) {
            overview(stdout);
            return 0;
        }
        const Command* c = find(args[1]);
        return c != nullptr ? runGuarded(*c, {"--help"}) : unknown(args[1]);
    }
    const Command* c = find(first);
    // The command's own name is dropped: 'install DIR --dry-run' passes on DIR and --dry-run.
    return c != nullptr ? runGuarded(*c, tarn::cli::Args(args.begin() + 1, args.end())) : unknown(first);
}
