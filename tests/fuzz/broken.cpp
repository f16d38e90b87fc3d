// What a fuzz check does when a property breaks.
#include <cstdio>
#include <cstdlib>

#include "tests/fuzz/fuzz_checks.h"

namespace tarn::fuzz {

void broken(const char* target, const char* what) {
    std::fprintf(stderr, "fuzz check %s: %s\n", target, what);
    std::abort();
}

}  // namespace tarn::fuzz
