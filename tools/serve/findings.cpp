// The check's findings for the page, with the file each one is in named as
// the page names it when it is one of the two the page shows, and the
// placement findings found beside the requests.
#include "tools/serve/findings.h"

#include "simhost/scenario/scenario_run.h"
#include "tools/check/ini_reading.h"
#include "tools/check/placement_check.h"

namespace tarn::serve {

namespace {

namespace fs = std::filesystem;

// The result is compared as text with a finding's file in addFindings, so it has to be spelled the
// same way: relative to the game folder, with forward slashes.
std::string shownName(const fs::path& path, const fs::path& root) { return fs::relative(path, root).generic_string(); }

void addFindings(const std::vector<tarn::check::Finding>& findings, const std::string& layout,
                 const std::string& preset, nlohmann::json& list) {
    for (const tarn::check::Finding& f : findings) {
        const char* shown = f.file == layout ? "layout" : f.file == preset ? "preset" : "";
        list.push_back({{"file", f.file},
                        {"shown", shown},
                        {"line", f.line},
                        {"severity", tarn::check::levelName(f.level)},
                        {"code", f.code},
                        {"key", f.key},
                        {"message", f.message}});
    }
}

// The check's findings, and the placement ones after them.
nlohmann::json listed(const GameFiles& files, const std::vector<tarn::check::Finding>* placement) {
    // The check runs anew on each call, on the caller's thread.
    const tarn::check::Report report =
        tarn::check::checkGameFolder(files.root, tarn::simhost::defaultRunOptions().game_dir);
    const std::string layout = shownName(files.layoutPath(), files.root);
    // Needs the report first, since the check tells which preset is in force.
    const std::string preset = shownName(files.presetPath(report.in_force), files.root);
    nlohmann::json list = nlohmann::json::array();
    addFindings(report.findings, layout, preset, list);
    if (placement != nullptr) addFindings(*placement, layout, preset, list);
    // A null pointer means not found yet, an empty vector means found with nothing to report; only
    // the first is "pending".
    return nlohmann::json{{"findings", list}, {"placement", placement != nullptr ? "done" : "pending"}};
}

std::vector<tarn::check::Finding> placementOf(const GameFiles& files, const fs::path& plugin) {
    const fs::path layout = files.layoutPath();
    const tarn::check::IniFile ini = tarn::check::readIni(layout);
    // Without a readable layout there is nothing to place, and the empty result still counts as
    // done.
    if (!ini.exists || !ini.readable) return {};
    return tarn::check::checkPlacement(ini, shownName(layout, files.root), files.inForce(), files.root, plugin);
}

}  // namespace

// The thread starts in the last initialiser, and worker_ is declared last in the class, so work()
// finds every other member built. Keep that order.
PageFindings::PageFindings(GameFiles files, fs::path plugin)
    : files_(std::move(files)), plugin_(std::move(plugin)), worker_([this] { work(); }) {}

PageFindings::~PageFindings() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // A placement run under way is not interrupted; the join waits for it.
    worker_.join();
}

nlohmann::json PageFindings::json(std::uint64_t generation) {
    std::vector<tarn::check::Finding> placement;
    bool found = false;
    {
        std::lock_guard lock(mutex_);
        found = found_ == generation;
        if (found) {
            placement = placement_;
        } else if (wanted_ < generation) {
            wanted_ = generation;
            wake_.notify_all();
        }
    }
    // Runs on a copy and without the lock, so a long check does not hold up the worker.
    return listed(files_, found ? &placement : nullptr);
}

void PageFindings::work() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || wanted_ != found_; });
        if (stopping_) return;
        // Takes the newest request only: if 4 and 5 are asked for while 3 runs, 5 is next and 4 is
        // skipped.
        const std::uint64_t generation = wanted_;
        // Unlocked for the slow run, so json() can answer meanwhile.
        lock.unlock();
        std::vector<tarn::check::Finding> found = placementOf(files_, plugin_);
        lock.lock();
        placement_ = std::move(found);
        found_ = generation;
    }
}

}  // namespace tarn::serve
