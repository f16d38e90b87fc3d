// Output files on POSIX: new files under unique names (mkstemp, then the
// usual mode of a new file rather than mkstemp's private one), and standard
// output, which takes bytes as they are.
#include <sys/stat.h>
#include <unistd.h>

#include "simhost/system.h"

namespace tarnhost::sys {

std::FILE* createFileAside(std::filesystem::path& prefix) {
    std::string name = prefix.string() + "XXXXXX";
    const int fd = mkstemp(name.data());
    if (fd < 0) return nullptr;
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    std::FILE* file = fdopen(fd, "wb");
    if (file == nullptr) {
        close(fd);
        unlink(name.c_str());
        return nullptr;
    }
    prefix = name;
    return file;
}

std::FILE* binaryStandardOutput() { return stdout; }

}  // namespace tarnhost::sys
