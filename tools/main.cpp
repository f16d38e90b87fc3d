// tarnhud: the command line of the HUD workbench.
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/commands.h"

namespace {

struct Command {
    const char* name;
    int (*run)(const tarncli::Args&);
    const char* usage;
};

constexpr Command kCommands[] = {
    {"trace", tarncli::runTrace, "trace SCENARIO.json [-o FILE]"},
    {"preview", tarncli::runPreview, "preview [SCENARIO.json] [-o FILE.png] [--frame K] [--screen WxH] ..."},
    {"txd", tarncli::runTxd, "txd list FILE.txd | pack DIR -o FILE.txd | unpack FILE.txd -o DIR"},
    {"install", tarncli::runInstall, "install GAME_DIR [--force]"},
    {"serve", tarncli::runServe, "serve [GAME_DIR] [--port N] [--host H] [--scenario FILE]"},
};

int usage() {
    std::fprintf(stderr, "usage:\n");
    for (const Command& c : kCommands) std::fprintf(stderr, "  tarnhud %s\n", c.usage);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    for (const Command& c : kCommands) {
        if (std::strcmp(argv[1], c.name) == 0) return c.run(tarncli::Args(argv + 2, argv + argc));
    }
    std::fprintf(stderr, "tarnhud: unknown command '%s'\n", argv[1]);
    return usage();
}
