// What the tests ask of the operating system, each system's answer in
// tests/posix/ or tests/windows/.
#pragma once

#include <string>

namespace tarntest {

// The protection of the memory holding `address` as "rwx" letters, a dash
// for each right missing ("r-x"); empty when unknown.
std::string protectionAt(const void* address);

}  // namespace tarntest
