// The running executable's folder on POSIX, from the process's own link to it.
#include "simhost/system.h"

namespace tarn::simhost::sys {

std::filesystem::path executableFolder() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe.parent_path();
}

}  // namespace tarn::simhost::sys
