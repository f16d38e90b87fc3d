// Commands, the built command line among them, run through a shell with
// their output kept: for the command tests of Linux's build (the Windows
// build compares its output with Linux's in windows_tests.cmake).
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace tarn::test {

struct CliRun {
    int exit_code;
    std::string output;  // stdout and stderr together
};

// Runs a shell command.
inline CliRun runShell(const std::string& command) {
    std::FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return {-1, "cannot run " + command};
    std::string output;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

// Runs tarnhud with `args` (a shell's words).
inline CliRun tarnhud(const std::string& args) { return runShell(std::string("'") + TARNHUD_CLI_PATH + "' " + args); }

// A path as one word of the shell's.
inline std::string quoted(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

}  // namespace tarn::test
