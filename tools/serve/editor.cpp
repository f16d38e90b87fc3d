// The page's edits and their undo.
#include "tools/serve/editor.h"

#include <algorithm>
#include <fstream>

#include "plugin/assets/asset_manifest.h"
#include "simhost/formats/png_file.h"
#include "simhost/scenario/scenario_run.h"
#include "simhost/files/temp_folder.h"
#include "simhost/formats/txd_format.h"
#include "tools/serve/edit_write.h"
#include "tools/serve/elements.h"

namespace tarn::serve {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

Reply refusal(int status, const std::string& message) { return {status, json{{"error", message}}}; }

// The contains test goes first because reading a missing name from a const json is undefined; it
// is also false for anything that is not an object.
bool isText(const json& body, const char* name) { return body.contains(name) && body[name].is_string(); }

// The key and value pairs of a set request; false when its shape is wrong.
bool valuesOf(const json& body, std::vector<std::pair<std::string, std::string>>& values) {
    // The single form wins when a body has both forms, and "values" is then not looked at.
    if (isText(body, "key") && isText(body, "value")) {
        values.emplace_back(body["key"], body["value"]);
        return true;
    }
    // An empty object is refused too, so a set that passes has at least one value to write and its
    // undo step a label.
    if (!body.contains("values") || !body["values"].is_object() || body["values"].empty()) return false;
    for (const auto& [key, value] : body["values"].items()) {
        // Pairs added before a bad one stay in the output, so the caller must drop the list on
        // false.
        if (!value.is_string()) return false;
        values.emplace_back(key, value);
    }
    return true;
}

std::string relativeName(const fs::path& path, const fs::path& root) {
    return fs::relative(path, root).generic_string();
}

}  // namespace

namespace {

// The plugin's one line on what a key does, from its row; empty for none.
std::string_view descriptionOf(std::string_view key) {
    // The tables are searched in turn and the first row with the key wins; the file a key belongs
    // to plays no part.
    for (const auto& r : tarn::layoutRows()) {
        if (r.key == key) return r.schema.description;
    }
    for (const auto& r : tarn::optionRows()) {
        if (r.key == key) return r.schema.description;
    }
    for (const auto& r : tarn::paletteRows()) {
        if (r.key == key) return r.schema.description;
    }
    return {};
}

// RADAR_TYPE by the preset each value picks: "2: SorvColors".
json radarChoices() {
    json choices = json::array();
    for (const tarn::assets::RadarStyle& style : tarn::assets::kRadarStyles) {
        // Where the platform does not take a backslash as a separator, stem() leaves the folder in
        // the name, so the label is cut after the last slash of either kind: "a\B" gives "B". With
        // no slash, npos + 1 is 0 and the whole name stays.
        const std::string name = fs::path(tarn::presetFile(tarn::presetIndexFor(style.radar_type))).stem().string();
        choices.push_back(
            {{"value", std::to_string(style.radar_type)},
             {"label", std::to_string(style.radar_type) + ": " + name.substr(name.find_last_of("\\/") + 1)}});
    }
    return choices;
}

}  // namespace

bool isDefaultPack(const fs::path& gameDir) {
    std::error_code ec;
    // With an error code passed, a folder that cannot be looked up gives false instead of
    // throwing.
    return fs::equivalent(gameDir, tarn::simhost::defaultRunOptions().game_dir, ec);
}

// The read-only text is flag and message in one: empty allows edits, anything else is the error
// each edit is refused with.
Editor::Editor(GameFiles files, std::string readOnly) : files_(std::move(files)), readOnly_(std::move(readOnly)) {}

fs::path Editor::pathOf(FileId file) const {
    // The preset's path follows from the settings in force, so a layout edit can change which file
    // this names. That is why an undo step keeps the path it wrote instead of asking again.
    return file == FileId::layout ? files_.layoutPath() : files_.presetPath(files_.inForce());
}

json Editor::keys() {
    // Grouped by the element each key places, in the frame driver's order.
    std::vector<KeyInfo> all = listKeys(files_);
    const auto order = [](const KeyInfo& k) { return groupOrder(k.key, k.file == FileId::preset); };
    // The sort must be stable: keys of one group compare equal and keep the order listKeys gave
    // them.
    std::stable_sort(all.begin(), all.end(), [&](const KeyInfo& a, const KeyInfo& b) { return order(a) < order(b); });
    json list = json::array();
    for (const KeyInfo& k : all) {
        list.push_back({{"key", k.key},
                        {"file", fileIdName(k.file)},
                        {"kind", valueKindName(k.kind)},
                        {"value", k.inForce},
                        {"default", k.fallback},
                        {"line", k.line},
                        {"element", groupOf(k.key, k.file == FileId::preset)},
                        {"description", std::string(descriptionOf(k.key))}});
        if (k.key == "RADAR_TYPE") list.back()["choices"] = radarChoices();
    }
    json files = json::object();
    for (const FileId id : {FileId::layout, FileId::preset}) {
        const fs::path path = pathOf(id);
        FileText text;
        std::string why;
        // A file that cannot be read does not fail the listing: its version is empty and its
        // problem goes to the page in the same row.
        const bool read = readSettingsText(path, text, why);
        files[fileIdName(id)] = {
            {"path", relativeName(path, files_.root)}, {"version", read ? versionOf(text) : ""}, {"problem", why}};
    }
    // Needed for steps_, which the edits change under this mutex; the files above are read without
    // it.
    std::lock_guard lock(mutex_);
    return json{{"keys", list},
                {"files", files},
                {"canUndo", !steps_.empty()},
                {"undo", steps_.empty() ? "" : steps_.back().label},
                {"readOnly", readOnly_}};
}

// Answers with the values the file holds now and the version they belong to, so the page can show
// them and try again from there. A key the text does not hold is null, which differs from a key
// set to an empty value.
Reply Editor::conflict(FileId file, const FileText& now, const std::vector<std::string>& keys, const std::string& why) {
    json values = json::object();
    for (const std::string& key : keys) {
        const auto value = valueInText(now.bytes, key);
        values[key] = value ? json(*value) : json(nullptr);
    }
    return {409, json{{"error", why},
                      {"conflict", {{"file", fileIdName(file)}, {"version", versionOf(now)}, {"values", values}}}}};
}

// Checks the whole request before it touches the file, then makes all the values one write and one
// undo step: either all of them land or none does.
Reply Editor::set(const json& body) {
    std::vector<std::pair<std::string, std::string>> values;
    if (!body.is_object() || !isText(body, "file") || !isText(body, "version") || !valuesOf(body, values)) {
        return refusal(400,
                       "give {\"file\": \"layout\" or \"preset\", \"version\": the file's version the value "
                       "was made from, \"key\": ..., \"value\": ...} or \"values\": {key: value, ...}");
    }
    const auto file = fileIdOf(body["file"].get<std::string>());
    if (!file) return refusal(400, "file is \"layout\" or \"preset\"");
    std::vector<std::string> keys;
    for (auto& [key, value] : values) {
        // Keys and values are checked before the read-only test, so a malformed request gets 400
        // even when edits are off.
        const auto kind = kindOf(*file, key);
        if (!kind) return refusal(400, key + " is not a key of the " + fileIdName(*file) + " file");
        const auto checked = checkedValue(*kind, value);
        if (!checked) return refusal(400, "not a value for " + key);
        // The checked form replaces the one sent, and is what the file, the undo label and the
        // page then get.
        value = *checked;
        keys.push_back(key);
    }
    if (!readOnly_.empty()) return refusal(403, readOnly_);

    // Held from reading the file to recording the step, so that two requests cannot both pass the
    // version check on the same text and then overwrite each other.
    std::lock_guard lock(mutex_);
    const fs::path path = pathOf(*file);
    FileText before;
    std::string why;
    if (!readSettingsText(path, before, why)) return refusal(409, why);
    // The page sends back the version it was shown; a mismatch means its value was made from a
    // text that is no longer there.
    if (versionOf(before) != body["version"].get<std::string>()) {
        return conflict(*file, before, keys, path.filename().string() + " changed since the page read it");
    }
    Step step{*file, path, {}, {}, std::nullopt};
    std::string text = before.bytes;
    // Each rewrite starts from the text the one before left, so the hunks are in the order they
    // were made. Two values give one label, such as "A = 1, B = 2".
    for (const auto& [key, value] : values) {
        Rewrite r = rewriteValue(text, key, value);
        text = std::move(r.text);
        step.hunks.push_back(std::move(r.hunk));
        step.label += (step.label.empty() ? "" : ", ") + key + " = " + value;
    }
    // The writer compares the file with what was read above, which catches another program's
    // change made since then; the mutex only holds off this editor's own requests. No bytes means
    // the file must still be absent.
    const EditOutcome out = writeEdited(path, text, before.exists ? std::optional(before.bytes) : std::nullopt);
    if (out.status == EditWrite::conflict) {
        return conflict(*file, FileText{true, out.current}, keys, out.reason);
    }
    if (out.status == EditWrite::refused) return refusal(409, out.reason);
    // Recorded only after the write succeeded, so undo does not offer an edit that never reached
    // the disk.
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

// Turns a drag, a nudge or a scaling into layout keys and hands them to set, which does the value
// checks, the read-only and version tests, the write and the undo step. It takes no lock here
// because set takes it.
Reply Editor::move(const json& body) {
    if (!body.is_object() || !isText(body, "element") || !isText(body, "version")) {
        return refusal(400, "give {\"element\", \"version\", and \"pixels\" with \"screen\", \"steps\" or \"scale\"}");
    }
    const MovableElement* element = hudElement(body["element"].get<std::string>());
    if (element == nullptr) return refusal(400, "no element named " + body["element"].get<std::string>());
    // The new values are worked out from the layout in force now, not from numbers the page sends;
    // set still refuses them if the page's version is old.
    const tarn::HudLayout now = files_.inForce();
    std::map<std::string, std::string> values;
    // The first form that fits is used: pixels with screen, then steps, then scale. Pixels without
    // a screen are passed over.
    if (isPairOf(body, "pixels") && isPairOf(body, "screen")) {
        // Fractions are cut off on conversion to int, so 800.6 counts as 800, and 0.5 becomes 0
        // and is refused.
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

namespace {

// The largest dictionary the page rewrites.
constexpr std::size_t kMaxDictionaryBytes = std::size_t{64} << 20;

std::unique_ptr<tarn::simhost::SimDictionary> dictionaryOf(const std::string& bytes, std::string& why) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    return tarn::simhost::txd::readDictionaryBytes({data, bytes.size()}, why);
}

// The pointer is into the dictionary and must not outlive it. With duplicate names the first
// texture is taken.
const tarn::simhost::SimTexture* textureNamed(const tarn::simhost::SimDictionary& d, std::string_view name) {
    for (const auto& t : d.textures) {
        if (t->name == name) return t.get();
    }
    return nullptr;
}

fs::path dictionaryPath(const fs::path& root, const tarn::assets::DictionaryFile& d) {
    return root / tarn::asset_path::kFolder / d.name;
}

// The default pack's texture of that name in that dictionary: its size, or none.
std::optional<std::pair<std::uint32_t, std::uint32_t>> defaultSize(const tarn::assets::DictionaryFile& d,
                                                                   std::string_view name) {
    // Any failure gives no size and its cause is dropped, since the size only serves as a hint and
    // a warning.
    std::string bytes, why;
    if (!readEditableFile(dictionaryPath(tarn::simhost::defaultRunOptions().game_dir, d), kMaxDictionaryBytes, bytes,
                          why)) {
        return std::nullopt;
    }
    const auto dictionary = dictionaryOf(bytes, why);
    const tarn::simhost::SimTexture* t = dictionary ? textureNamed(*dictionary, name) : nullptr;
    if (t == nullptr) return std::nullopt;
    return std::pair{t->width, t->height};
}

// The PNG's pixels, through a file of its own (the PNG reader reads files).
bool pixelsOf(const std::string& png, tarn::simhost::png::Pixels& pixels, std::string& why) {
    tarn::simhost::TempFolder folder;
    if (!folder.make("tarnhud-texture-", why)) return false;
    const fs::path file = folder.path() / "dropped.png";
    // The stream is a temporary, closed at the end of this statement, so the bytes are written out
    // before the reader opens the file.
    std::ofstream(file, std::ios::binary).write(png.data(), static_cast<std::streamsize>(png.size()));
    return tarn::simhost::png::readFile(file, pixels, why, tarn::simhost::txd::kMaxSide);
}

}  // namespace

// Finds the dictionary a drawn texture came from by comparing it with each file on disk, and
// returns the version replaceTexture asks for.
Reply Editor::textureOf(const tarn::simhost::SimTexture& drawn) {
    for (const tarn::assets::DictionaryFile& d : tarn::assets::kDictionaryFiles) {
        FileText text;
        std::string why;
        // A dictionary that cannot be read is passed over, as the texture may be in another.
        if (!readEditableFile(dictionaryPath(files_.root, d), kMaxDictionaryBytes, text.bytes, why)) continue;
        // Set by hand because this reader fills only the bytes; replaceTexture does the same
        // before it compares versions.
        text.exists = true;
        const auto dictionary = dictionaryOf(text.bytes, why);
        const tarn::simhost::SimTexture* t = dictionary ? textureNamed(*dictionary, drawn.name) : nullptr;
        // The name alone is not enough, as two dictionaries may share one. Pixels that differ also
        // mean the file has changed since the texture was loaded, so it is not offered.
        if (t == nullptr || t->width != drawn.width || t->height != drawn.height || t->rgba != drawn.rgba) continue;
        json body{{"dictionary", d.name},
                  {"texture", drawn.name},
                  {"width", t->width},
                  {"height", t->height},
                  {"version", versionOf(text)}};
        // Goes out as an array of width and height, such as [64, 32], and is left out when there
        // is no size.
        if (const auto size = defaultSize(d, drawn.name)) body["defaultSize"] = {size->first, size->second};
        return {200, body};
    }
    return refusal(404, "the texture " + drawn.name + " is in no dictionary of the game folder as it is drawn");
}

Reply Editor::replaceTexture(const std::string& dictionary, const std::string& texture, const std::string& version,
                             const std::string& png) {
    // The path is later built from the table's entry, not from the request's text, so a request
    // can name only the files in the table.
    const tarn::assets::DictionaryFile* d = tarn::assets::dictionaryNamed(dictionary);
    if (d == nullptr) return refusal(400, dictionary + " is not one of the HUD's dictionaries");
    if (!readOnly_.empty()) return refusal(403, readOnly_);
    tarn::simhost::png::Pixels pixels;
    std::string why;
    // Decoded before the lock is taken, so a large picture does not hold up other edits.
    if (!pixelsOf(png, pixels, why)) return refusal(400, "the dropped file: " + why);

    std::lock_guard lock(mutex_);
    const fs::path path = dictionaryPath(files_.root, *d);
    FileText before;
    if (!readEditableFile(path, kMaxDictionaryBytes, before.bytes, why)) return refusal(409, why);
    before.exists = true;
    if (versionOf(before) != version) {
        return {409, json{{"error", dictionary + " changed since the page read it"},
                          {"conflict", {{"file", dictionary}, {"version", versionOf(before)}}}}};
    }
    const auto read = dictionaryOf(before.bytes, why);
    if (!read) return refusal(409, path.string() + ": " + why);
    // Without this test the loop below would copy every texture unchanged and record an edit that
    // replaced nothing.
    if (textureNamed(*read, texture) == nullptr) return refusal(400, dictionary + " has no texture " + texture);
    std::vector<tarn::simhost::txd::TextureImage> images;
    // The file is rebuilt from all its textures in their old order. Each one with the name asked
    // for gets the PNG's pixels and size, duplicates included.
    for (const auto& t : read->textures) {
        if (t->name == texture) {
            images.push_back({t->name, pixels.width, pixels.height, pixels.rgba});
        } else {
            images.push_back({t->name, t->width, t->height, t->rgba});
        }
    }
    std::vector<std::uint8_t> bytes;
    if (!tarn::simhost::txd::writeDictionaryBytes(images, bytes, why)) return refusal(400, why);
    const std::string after(bytes.begin(), bytes.end());
    const EditOutcome out = writeEdited(path, after, before.bytes);
    if (out.status == EditWrite::conflict) {
        return {409, json{{"error", out.reason},
                          {"conflict", {{"file", dictionary}, {"version", versionOf(FileText{true, out.current})}}}}};
    }
    if (out.status == EditWrite::refused) return refusal(409, out.reason);
    // The step keeps the whole file before and after in place of hunks. The layout id only fills
    // the field: undo goes by the path and the pair.
    steps_.push_back(Step{FileId::layout, path, {}, texture + " in " + dictionary, std::pair{before.bytes, after}});
    if (steps_.size() > kUndoDepth) steps_.pop_front();
    json body{{"ok", true},
              {"version", versionOf(FileText{true, after})},
              {"width", pixels.width},
              {"height", pixels.height}};
    // The comparison is with the default pack, not with the texture just replaced, and comes after
    // the write: a 512 x 512 picture for a 256 x 256 default is kept and only warned about.
    const auto size = defaultSize(*d, texture);
    if (size && (size->first != pixels.width || size->second != pixels.height)) {
        body["warning"] = "the default pack's " + texture + " is " + std::to_string(size->first) + " x " +
                          std::to_string(size->second) + ", this one " + std::to_string(pixels.width) + " x " +
                          std::to_string(pixels.height) + ": it is drawn at the same place and size";
    }
    return {200, body};
}

Reply Editor::undo() {
    if (!readOnly_.empty()) return refusal(403, readOnly_);
    std::lock_guard lock(mutex_);
    if (steps_.empty()) return refusal(409, "nothing to undo");
    // A copy, because the label is still needed for the reply after pop_back has destroyed the
    // original.
    const Step step = steps_.back();
    FileText now;
    std::string why;
    const bool read = step.whole ? readEditableFile(step.path, kMaxDictionaryBytes, now.bytes, why)
                                 : readSettingsText(step.path, now, why);
    now.exists = now.exists || step.whole.has_value();
    // The step stays on the list here, so undo can be tried again once the file can be read.
    if (!read) return refusal(409, "cannot undo " + step.label + ": " + why);
    std::optional<std::string> text;
    if (!step.whole) {
        // Hunks are taken back from the text as it is now, while a dictionary must match the bytes
        // the edit wrote exactly.
        text = undoHunks(now.bytes, step.hunks, why);
    } else if (now.bytes == step.whole->second) {
        text = step.whole->first;
    } else {
        why = "the dictionary changed since";
    }
    if (!text) {
        // Left as it is; the edits before it can still be taken back.
        steps_.pop_back();
        return refusal(409, "cannot undo " + step.label + ": " + why +
                                "; it stays, and undo goes on with the edit "
                                "before it");
    }
    const EditOutcome out = writeEdited(step.path, *text, now.exists ? std::optional(now.bytes) : std::nullopt);
    // A failed write keeps the step for another try, unlike a mismatch above, which drops it. An
    // undo that succeeds is not recorded as a step, so it cannot itself be undone.
    if (out.status != EditWrite::written) return refusal(409, "cannot undo " + step.label + ": " + out.reason);
    steps_.pop_back();
    return {200, json{{"ok", true}, {"undone", step.label}}};
}

}  // namespace tarn::serve
