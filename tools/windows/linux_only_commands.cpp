// The commands of the Linux build alone, as the Windows build answers them:
// the renderer, the PNG files and the asset tools use Linux libraries.
#include <cstdio>

#include "tools/commands.h"

namespace tarncli {

namespace {
int linuxOnly(const char* command) {
    std::fprintf(stderr,
                 "tarnhud %s: not in the Windows build, which has the trace command only; "
                 "run it with the Linux tarnhud\n",
                 command);
    return 2;
}
}  // namespace

int runPreview(const Args&) { return linuxOnly("preview"); }
int runTxd(const Args&) { return linuxOnly("txd"); }
int runInstall(const Args&) { return linuxOnly("install"); }
int runCheck(const Args&) { return linuxOnly("check"); }
int runServe(const Args&) { return linuxOnly("serve"); }

}  // namespace tarncli
