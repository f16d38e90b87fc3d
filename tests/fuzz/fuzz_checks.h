// The properties the fuzz targets check, one routine per reader. Each takes
// any bytes; a property that does not hold prints what broke and aborts, so
// that the fuzzer keeps the input and the regression test fails on it.
#pragma once

#include <cstdint>
#include <span>

namespace tarn::fuzz {

using Bytes = std::span<const std::uint8_t>;

// The settings reader with every conversion of every entry, the same bytes
// read from a stream, and the layout loader against the reader's lookup.
void checkSettings(Bytes bytes);
// The check's findings of the bytes as a layout file and as a preset.
void checkFindings(Bytes bytes);
// The settings conversions against classic-locale stream extraction.
void checkSettingsNumbers(Bytes bytes);
// The dictionary reader as the host reads a file and in the plugin loader's
// stream order (the two agree); what reads writes back and re-reads the same.
void checkDictionary(Bytes bytes);
// The scenario reader; an accepted scenario's snapshot, applied back as a
// scenario's host, gives the same snapshot.
void checkScenario(Bytes bytes);
// The PNG readers of `txd pack` and `--background`, on the bytes and again
// with their chunk checksums made right; what reads encodes and reads back
// the same.
void checkPng(Bytes bytes);

// Prints the broken property and aborts.
[[noreturn]] void broken(const char* target, const char* what);

}  // namespace tarn::fuzz
