// One fuzz target: libFuzzer's entry calls the check the build names.
#include "tests/fuzz/fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tarnfuzz::TARNHUD_FUZZ_CHECK(tarnfuzz::Bytes(data, size));
    return 0;
}
