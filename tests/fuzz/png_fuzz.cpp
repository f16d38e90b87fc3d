// Fuzz target: the PNG check of fuzz_checks.h on every input.
#include "tests/fuzz/fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tarn::fuzz::checkPng(tarn::fuzz::Bytes(data, size));
    return 0;
}
