// The process's arguments as UTF-8, on every system; each system's way in
// tools/posix/ or tools/windows/.
#pragma once

#include "tools/commands.h"

namespace tarncli {

// The arguments after the program's name, as UTF-8 text.
Args commandLineArguments(int argc, char** argv);

}  // namespace tarncli
