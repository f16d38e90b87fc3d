// The record install keeps in the asset folder of a game folder: each file
// it wrote there, with the SHA-256 of the bytes it wrote, one line
// "DIGEST  PATH" a file (the form sha256sum -c reads, run in the game
// folder), paths relative to the game folder with '/' between folders.
// From it a later install tells a file left as installed from one the
// player changed, and uninstall removes what install put there.
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace tarn::cli {

struct InstallRecord {
    std::map<std::string, std::string> digests;  // by relative path ("tarn_hud_zarvel/x.ini")
};

// Where the record of a game folder lives.
std::filesystem::path installRecordFile(const std::filesystem::path& gameDir);

// Reads the record of `gameDir` into `record` and its bytes into `bytes`
// (for the safe writer's expectation). A missing record reads as empty,
// `found` false. False, with `problem` naming the file, the line and the
// cause, for an unreadable record, a malformed line or a path that leaves
// the game folder.
bool readInstallRecord(const std::filesystem::path& gameDir, InstallRecord& record, std::string& bytes, bool& found,
                       std::string& problem);

// The record's text, its paths in order.
std::string formatInstallRecord(const InstallRecord& record);

// What stands at `file`: `found` false when nothing does. False, with
// `problem` naming the file and the cause, when it is no regular file or
// cannot be read.
bool readPresent(const std::filesystem::path& file, bool& found, std::string& bytes, std::string& problem);

// The file a relative path of the record names.
std::filesystem::path recordedFile(const std::filesystem::path& gameDir, const std::string& relative);

}  // namespace tarn::cli
