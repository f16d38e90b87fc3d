// Files opened for reading on Windows, by their UTF-16 paths: the narrow
// names would go through the ANSI code page.
#include <cstdio>

#include "simhost/system.h"

namespace tarnhost::sys {

std::FILE* openForReading(const std::filesystem::path& file) { return _wfopen(file.c_str(), L"rb"); }

}  // namespace tarnhost::sys
