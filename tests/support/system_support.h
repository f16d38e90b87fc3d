// What the tests ask of the operating system, each system's answer in
// tests/posix/ or tests/windows/.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace tarn::test {

// The protection of the memory holding `address` as "rwx" letters, a dash
// for each right missing ("r-x"); empty when unknown.
std::string protectionAt(const void* address);

// Writes one byte into the host's code as the host would: its page made
// writable, written, and read-execute again. False when it cannot.
bool writeAsHost(std::uint8_t* at, std::uint8_t value);

// Whether an exception the host throws unwinds through the plugin's frames
// to its handlers: on POSIX the process has one C++ runtime; on Windows each
// module links its own, whose unwinder knows that module's frames only, so
// the throw ends the process there (the host must never throw).
bool hostExceptionsReachThePlugin();

// Whether this process reads a file whose permissions grant no one anything:
// root does on POSIX; on Windows such permissions only mark the file read-only.
bool readsFilesWithoutPermission();

// Whether the tests can make symbolic links: on Windows that takes a privilege.
bool makesSymbolicLinks();

// Whether FIFOs can be made among files (not on Windows), and makes one.
bool hasFifos();
bool makeFifo(const std::filesystem::path& path);

// Whether a file opens by its name in any letter case (Windows' file systems).
bool namesIgnoreLetterCase();

}  // namespace tarn::test
