// The findings of tarnhud check listed beside the picture, as the page reads
// them: {"findings": [{"file", "shown", "line", "severity", "code", "key",
// "message"}], "placement": "done" or "pending"}, "shown" being "layout" or
// "preset" for the two files the page can show, else empty. The placement
// findings (elements the layout moves off a screen or onto another) run the
// demo several times; they are found once per generation of the files, on a
// thread of their own, and "pending" until then.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/check/check.h"
#include "tools/serve/settings_edit.h"

namespace tarn::serve {

class PageFindings {
public:
    // `plugin`: the module the demo runs with.
    PageFindings(GameFiles files, std::filesystem::path plugin);
    ~PageFindings();
    PageFindings(const PageFindings&) = delete;
    PageFindings& operator=(const PageFindings&) = delete;

    // The findings of the files at `generation`: the check's at once, the
    // placement ones when found for that generation (else asked for).
    nlohmann::json json(std::uint64_t generation);

private:
    void work();

    GameFiles files_;
    std::filesystem::path plugin_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::uint64_t wanted_ = 0;  // the newest generation asked for
    std::uint64_t found_ = 0;   // the generation `placement_` is of
    std::vector<tarn::check::Finding> placement_;
    std::thread worker_;
};

}  // namespace tarn::serve
