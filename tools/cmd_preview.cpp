// tarnhud preview (not yet built).
#include <cstdio>

#include "tools/commands.h"

namespace tarncli {

int runPreview(const Args&) {
    std::fprintf(stderr, "tarnhud preview: not available yet\n");
    return 2;
}

}  // namespace tarncli
