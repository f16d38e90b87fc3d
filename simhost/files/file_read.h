// Reading the files the tools are given: regular files only, whole and
// bounded, never blocking on a FIFO.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace tarn::simhost {

// The most the tools read of one file of each kind.
constexpr std::size_t kMaxScenarioBytes = 64u << 20;     // a scenario: a JSON text
constexpr std::size_t kMaxSettingsBytes = 1u << 20;      // a settings file
constexpr std::size_t kMaxDictionaryBytes = 256u << 20;  // a texture dictionary
constexpr std::size_t kMaxPictureBytes = 256u << 20;     // a PNG picture

// Reads a regular file whole, at most `maxBytes`; a missing or unreadable
// file, a folder, FIFO, device or socket, or a file larger than `maxBytes`
// is refused, `why` naming the file and the cause. Never blocks on a FIFO
// (opened non-blocking, checked before anything is read). With `what`
// ("scenario file"), `why` reads "FILE: cannot read the WHAT: cause".
bool readRegularFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& bytes, std::string& why,
                     std::string_view what = {});

// The same with the cause alone in `cause` ("is a FIFO, not a regular
// file"), for callers that name the file their own way.
bool readRegularBytes(const std::filesystem::path& file, std::size_t maxBytes, std::string& bytes, std::string& cause);

// Why `file` cannot be read as a regular file, or empty when it can be; the
// same checks as readRegularFile without the read (for readers of their
// own, such as libpng's).
std::string regularFileProblem(const std::filesystem::path& file, std::size_t maxBytes);

}  // namespace tarn::simhost
