// The page's edits and their undo.
#include "tools/serve/editor.h"

#include "simhost/scenario_run.h"
#include "tools/serve/edit_write.h"

namespace tarnserve {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

Reply refusal(int status, const std::string& message) { return {status, json{{"error", message}}}; }

bool isText(const json& body, const char* name) { return body.contains(name) && body[name].is_string(); }

// The key and value pairs of a set request; false when its shape is wrong.
bool valuesOf(const json& body, std::vector<std::pair<std::string, std::string>>& values) {
    if (isText(body, "key") && isText(body, "value")) {
        values.emplace_back(body["key"], body["value"]);
        return true;
    }
    if (!body.contains("values") || !body["values"].is_object() || body["values"].empty()) return false;
    for (const auto& [key, value] : body["values"].items()) {
        if (!value.is_string()) return false;
        values.emplace_back(key, value);
    }
    return true;
}

std::string relativeName(const fs::path& path, const fs::path& root) {
    return fs::relative(path, root).generic_string();
}

}  // namespace

bool isDefaultPack(const fs::path& gameDir) {
    std::error_code ec;
    return fs::equivalent(gameDir, tarnhost::defaultRunOptions().game_dir, ec);
}

Editor::Editor(GameFiles files, std::string readOnly) : files_(std::move(files)), readOnly_(std::move(readOnly)) {}

fs::path Editor::pathOf(FileId file) const {
    return file == FileId::layout ? files_.layoutPath() : files_.presetPath(files_.inForce());
}

json Editor::keys() {
    json list = json::array();
    for (const KeyInfo& k : listKeys(files_)) {
        list.push_back({{"key", k.key}, {"file", fileIdName(k.file)}, {"kind", valueKindName(k.kind)},
                        {"value", k.inForce}, {"default", k.fallback}, {"line", k.line}});
    }
    json files = json::object();
    for (const FileId id : {FileId::layout, FileId::preset}) {
        const fs::path path = pathOf(id);
        FileText text;
        std::string why;
        const bool read = readSettingsText(path, text, why);
        files[fileIdName(id)] = {{"path", relativeName(path, files_.root)},
                                 {"version", read ? versionOf(text) : ""},
                                 {"problem", why}};
    }
    std::lock_guard lock(mutex_);
    return json{{"keys", list},
                {"files", files},
                {"canUndo", !steps_.empty()},
                {"undo", steps_.empty() ? "" : steps_.back().label},
                {"readOnly", readOnly_}};
}

Reply Editor::conflict(FileId file, const FileText& now, const std::vector<std::string>& keys, const std::string& why) {
    json values = json::object();
    for (const std::string& key : keys) {
        const auto value = valueInText(now.bytes, key);
        values[key] = value ? json(*value) : json(nullptr);
    }
    return {409, json{{"error", why},
                      {"conflict", {{"file", fileIdName(file)}, {"version", versionOf(now)}, {"values", values}}}}};
}

Reply Editor::set(const json& body) {
    std::vector<std::pair<std::string, std::string>> values;
    if (!body.is_object() || !isText(body, "file") || !isText(body, "version") || !valuesOf(body, values)) {
        return refusal(400, "give {\"file\": \"layout\" or \"preset\", \"version\": the file's version the value "
                            "was made from, \"key\": ..., \"value\": ...} or \"values\": {key: value, ...}");
    }
    const auto file = fileIdOf(body["file"].get<std::string>());
    if (!file) return refusal(400, "file is \"layout\" or \"preset\"");
    std::vector<std::string> keys;
    for (auto& [key, value] : values) {
        const auto kind = kindOf(*file, key);
        if (!kind) return refusal(400, key + " is not a key of the " + fileIdName(*file) + " file");
        const auto checked = checkedValue(*kind, value);
        if (!checked) return refusal(400, "not a value for " + key);
        value = *checked;
        keys.push_back(key);
    }
    if (!readOnly_.empty()) return refusal(403, readOnly_);

    std::lock_guard lock(mutex_);
    const fs::path path = pathOf(*file);
    FileText before;
    std::string why;
    if (!readSettingsText(path, before, why)) return refusal(409, why);
    if (versionOf(before) != body["version"].get<std::string>()) {
        return conflict(*file, before, keys, path.filename().string() + " changed since the page read it");
    }
    Step step{*file, path, {}, {}};
    std::string text = before.bytes;
    for (const auto& [key, value] : values) {
        Rewrite r = rewriteValue(text, key, value);
        text = std::move(r.text);
        step.hunks.push_back(std::move(r.hunk));
        step.label += (step.label.empty() ? "" : ", ") + key + " = " + value;
    }
    const EditOutcome out = writeEdited(path, text, before.exists ? std::optional(before.bytes) : std::nullopt);
    if (out.status == EditWrite::conflict) {
        return conflict(*file, FileText{true, out.current}, keys, out.reason);
    }
    if (out.status == EditWrite::refused) return refusal(409, out.reason);
    steps_.push_back(std::move(step));
    if (steps_.size() > kUndoDepth) steps_.pop_front();
    return {200, json{{"ok", true}, {"version", versionOf(FileText{true, text})}}};
}

Reply Editor::undo() {
    if (!readOnly_.empty()) return refusal(403, readOnly_);
    std::lock_guard lock(mutex_);
    if (steps_.empty()) return refusal(409, "nothing to undo");
    const Step step = steps_.back();
    FileText now;
    std::string why;
    if (!readSettingsText(step.path, now, why)) return refusal(409, "cannot undo " + step.label + ": " + why);
    const auto text = undoHunks(now.bytes, step.hunks, why);
    if (!text) {
        // Left as it is; the edits before it can still be taken back.
        steps_.pop_back();
        return refusal(409, "cannot undo " + step.label + ": " + why + "; it stays, and undo goes on with the edit "
                            "before it");
    }
    const EditOutcome out = writeEdited(step.path, *text, now.exists ? std::optional(now.bytes) : std::nullopt);
    if (out.status != EditWrite::written) return refusal(409, "cannot undo " + step.label + ": " + out.reason);
    steps_.pop_back();
    return {200, json{{"ok", true}, {"undone", step.label}}};
}

}  // namespace tarnserve
