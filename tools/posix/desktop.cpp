// The desktop on POSIX: tarnhud is started from a shell, never on a console
// of its own; the user's default browser through xdg-open.
#include <spawn.h>
#include <sys/wait.h>

#include <fcntl.h>

#include "tools/system.h"

extern char** environ;

namespace tarn::cli::sys {

bool startedOnItsOwnConsole() { return false; }

bool openInBrowser(const std::string& url) {
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    std::string program = "xdg-open", argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    const int failed = posix_spawnp(&child, "xdg-open", &quiet, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&quiet);
    return failed == 0;
}

}  // namespace tarn::cli::sys
