// The arguments on POSIX: the bytes the process was given, UTF-8 as the
// system's paths are; the standard streams take bytes as given already.
#include "tools/command_line.h"

namespace tarn::cli {

Args commandLineArguments(int argc, char** argv) { return Args(argv + 1, argv + argc); }

void writeStandardStreamsAsGiven() {}

}  // namespace tarn::cli
