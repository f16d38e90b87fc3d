// Files opened for reading on POSIX, by their UTF-8 paths.
#include "simhost/system.h"

namespace tarnhost::sys {

std::FILE* openForReading(const std::filesystem::path& file) { return std::fopen(file.c_str(), "rb"); }

}  // namespace tarnhost::sys
