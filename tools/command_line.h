// The process's arguments as UTF-8 and its standard streams, on every
// system; each system's way in tools/posix/ or tools/windows/.
#pragma once

#include "tools/commands.h"

namespace tarn::cli {

// The arguments after the program's name, as UTF-8 text.
Args commandLineArguments(int argc, char** argv);

// Standard output and error written as the commands give them, the same
// bytes on every system: Windows' runtime would write each line feed as a
// carriage return and a line feed.
void writeStandardStreamsAsGiven();

}  // namespace tarn::cli
