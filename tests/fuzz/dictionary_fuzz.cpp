// Fuzz target: the dictionary check of fuzz_checks.h on every input.
#include "tests/fuzz/fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tarn::fuzz::checkDictionary(tarn::fuzz::Bytes(data, size));
    return 0;
}
