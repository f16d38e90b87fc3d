// tarnhud install (not yet built).
#include <cstdio>

#include "tools/commands.h"

namespace tarncli {

int runInstall(const Args&) {
    std::fprintf(stderr, "tarnhud install: not available yet\n");
    return 2;
}

}  // namespace tarncli
