// The page's edits and their undo.
#include "tools/serve/editor.h"

#include <algorithm>

#include "simhost/scenario.h"
#include "tools/serve/edit_write.h"
#include "tools/serve/elements.h"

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
    // Grouped by the element each key places, in the frame driver's order.
    std::vector<KeyInfo> all = listKeys(files_);
    const auto order = [](const KeyInfo& k) { return groupOrder(k.key, k.file == FileId::preset); };
    std::stable_sort(all.begin(), all.end(), [&](const KeyInfo& a, const KeyInfo& b) { return order(a) < order(b); });
    json list = json::array();
    for (const KeyInfo& k : all) {
        list.push_back({{"key", k.key}, {"file", fileIdName(k.file)}, {"kind", valueKindName(k.kind)},
                        {"value", k.inForce}, {"default", k.fallback}, {"line", k.line},
                        {"element", groupOf(k.key, k.file == FileId::preset)}});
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

namespace {

bool isPairOf(const json& body, const char* name) {
    return body.contains(name) && body[name].is_array() && body[name].size() == 2 && body[name][0].is_number() &&
           body[name][1].is_number();
}

}  // namespace

Reply Editor::move(const json& body) {
    if (!body.is_object() || !isText(body, "element") || !isText(body, "version")) {
        return refusal(400, "give {\"element\", \"version\", and \"pixels\" with \"screen\", \"steps\" or \"scale\"}");
    }
    const MovableElement* element = movableElement(body["element"].get<std::string>());
    if (element == nullptr) return refusal(400, "no movable element named " + body["element"].get<std::string>());
    const tarn::HudLayout now = files_.inForce();
    std::map<std::string, std::string> values;
    if (isPairOf(body, "pixels") && isPairOf(body, "screen")) {
        const int w = body["screen"][0], h = body["screen"][1];
        if (w < 1 || h < 1 || w > kMaxServeSide || h > kMaxServeSide) return refusal(400, "screen: 1 to 4096 a side");
        values = movedBy(*element, now, {w, h}, body["pixels"][0], body["pixels"][1]);
    } else if (isPairOf(body, "steps")) {
        values = nudgedBy(*element, now, body["steps"][0], body["steps"][1]);
    } else if (body.contains("scale") && body["scale"].is_number() && body["scale"] > 0) {
        values = scaledBy(*element, now, body["scale"]);
    } else {
        return refusal(400, "give \"pixels\" with \"screen\", \"steps\" or \"scale\"");
    }
    if (values.empty()) return refusal(400, "that does not move " + std::string(element->name));
    return set(json{{"file", "layout"}, {"version", body["version"]}, {"values", values}});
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
