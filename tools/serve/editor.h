// The page's edits of a game folder's settings: each write names the version
// of the file it was made from and is refused as a conflict when the file
// changed since; undo takes back one edit's lines at a time, many deep.
#pragma once

#include <deque>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

#include "simhost/host/textures.h"
#include "tools/serve/settings_edit.h"

namespace tarn::serve {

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
    // Moves an element, one step of undo: {"element", "version", and
    // "pixels": [dx, dy] with "screen": [w, h], or "steps": [dx, dy] in its
    // keys' units, or "scale": a factor}.
    Reply move(const nlohmann::json& body);
    // Where the texture `drawn` is kept: the dictionary of the game folder
    // holding a texture of its name and pixels, with the dictionary's
    // version and the default pack's size of it.
    Reply textureOf(const tarn::simhost::SimTexture& drawn);
    // Replaces texture `texture` of dictionary `dictionary` (a file name of
    // the asset folder, never a path) with the PNG `png`, made from the
    // dictionary's `version`; one step of undo. A size other than the
    // default pack's is a warning, not a refusal.
    Reply replaceTexture(const std::string& dictionary, const std::string& texture, const std::string& version,
                         const std::string& png);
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
        // A dictionary, taken back whole: the bytes before and after.
        std::optional<std::pair<std::string, std::string>> whole;
    };
    std::filesystem::path pathOf(FileId file) const;
    Reply conflict(FileId file, const FileText& now, const std::vector<std::string>& keys, const std::string& why);

    GameFiles files_;
    std::string readOnly_;
    std::mutex mutex_;
    std::deque<Step> steps_;
};

}  // namespace tarn::serve
