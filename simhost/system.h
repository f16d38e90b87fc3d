// What the simulated host asks of the operating system: the loader for the
// plugin module, a page of code of its own, large pages for big buffers,
// and the folder of the running executable. Each system has its files in simhost/posix/ or
// simhost/windows/, chosen by the build.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>

namespace tarn::simhost::sys {

// The file name of the plugin module the build makes for this system.
extern const char* const kPluginFileName;

// Loads a module file with the system's loader; its global objects are
// constructed before it returns. Null, with the loader's reason in `why`,
// when it cannot.
void* loadModule(const std::filesystem::path& file, std::string& why);
// Unloads it: its global objects are destroyed.
void unloadModule(void* module);

// A page of host code, executable and readable, not writable.
struct CodePage {
    std::uint8_t* bytes = nullptr;  // null: no page could be made
    std::size_t size = 0;
    std::intptr_t file = -1;  // the read-only file behind a locked page; -1 none
};

// The size of one page of memory.
std::size_t pageSize();
// A page holding `image` (pageSize() bytes).
CodePage mapCodePage(std::span<const std::uint8_t> image);
// A locked page: the first `size` bytes of `file`, mapped from the file
// opened for reading only, so that its protection can never be switched to
// writable.
CodePage mapFilePage(const std::filesystem::path& file, std::size_t size);
void unmapCodePage(CodePage& page);

// Memory about to be written whole: the system may back it with large
// pages, so that writing it takes few page faults. Only a hint; the memory
// need not start or end on a page.
void adviseLargePages(void* start, std::size_t bytes);

// The folder the running executable stands in; empty when unknown.
std::filesystem::path executableFolder();

}  // namespace tarn::simhost::sys
