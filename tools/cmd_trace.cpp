// tarnhud trace (not yet built).
#include <cstdio>

#include "tools/commands.h"

namespace tarncli {

int runTrace(const Args&) {
    std::fprintf(stderr, "tarnhud trace: not available yet\n");
    return 2;
}

}  // namespace tarncli
