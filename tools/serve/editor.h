// The page's edits of a game folder's settings: each write names the version
// of the file it was made from and is refused as a conflict when the file
// changed since; undo takes back one edit's lines at a time, many deep.
#pragma once

#include <deque>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

#include "tools/serve/settings_edit.h"

namespace tarnserve {

// An answer to the page: the HTTP status and its JSON.
struct Reply {
    int status = 200;
    nlohmann::json body;
};

// Whether `gameDir` is the default pack beside the executable, which
// `install` copies into every new game folder: the page never edits it.
bool isDefaultPack(const std::filesystem::path& gameDir);

class Editor {
public:
    // `readOnly`: why nothing may be written (empty: the files may be).
    Editor(GameFiles files, std::string readOnly);

    const GameFiles& files() const { return files_; }

    // Every key with its value in force, default and line; each file's
    // path and version; what undo would take back; why the files are read
    // only, if they are.
    nlohmann::json keys();
    // {"file", "version", "key", "value"} or {"file", "version", "values":
    // {KEY: value, ...}} (several keys in one step, as a drag writes them).
    Reply set(const nlohmann::json& body);
    // Takes back the last edit still to undo.
    Reply undo();

    // Steps of undo kept.
    static constexpr std::size_t kUndoDepth = 100;

private:
    struct Step {
        FileId file;
        std::filesystem::path path;
        std::vector<Hunk> hunks;
        std::string label;  // "MONEY_POS_TOP = 41"
    };
    std::filesystem::path pathOf(FileId file) const;
    Reply conflict(FileId file, const FileText& now, const std::vector<std::string>& keys, const std::string& why);

    GameFiles files_;
    std::string readOnly_;
    std::mutex mutex_;
    std::deque<Step> steps_;
};

}  // namespace tarnserve
