// tarnhud txd (not yet built).
#include <cstdio>

#include "tools/commands.h"

namespace tarncli {

int runTxd(const Args&) {
    std::fprintf(stderr, "tarnhud txd: not available yet\n");
    return 2;
}

}  // namespace tarncli
