// What the tests ask of the operating system, each system's answer in
// tests/posix/ or tests/windows/.
#pragma once

#include <cstdint>
#include <string>

namespace tarntest {

// The protection of the memory holding `address` as "rwx" letters, a dash
// for each right missing ("r-x"); empty when unknown.
std::string protectionAt(const void* address);

// Writes one byte into the host's code as the host would: its page made
// writable, written, and read-execute again. False when it cannot.
bool writeAsHost(std::uint8_t* at, std::uint8_t value);

}  // namespace tarntest
