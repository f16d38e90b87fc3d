// The arguments on POSIX: the bytes the process was given, UTF-8 as the
// system's paths are.
#include "tools/command_line.h"

namespace tarncli {

Args commandLineArguments(int argc, char** argv) { return Args(argv + 1, argv + argc); }

}  // namespace tarncli
