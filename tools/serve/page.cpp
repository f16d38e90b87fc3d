// The preview page's document with its configuration, and its style and scripts by name.
#include "tools/serve/page.h"

namespace tarn::serve {

namespace {

constexpr std::string_view kConfigMark = "__TARNHUD_CONFIG__";
constexpr std::string_view kDocument = "index.html";

const PageFile* fileNamed(std::string_view name) {
    for (const PageFile& f : pageFiles()) {
        if (f.name == name) return &f;
    }
    return nullptr;
}

const char* typeOf(std::string_view name) {
    if (name.ends_with(".js")) return "text/javascript; charset=utf-8";
    if (name.ends_with(".css")) return "text/css; charset=utf-8";
    return nullptr;
}

}  // namespace

std::string pageHtml(const std::string& configJson) {
    // The configuration sits inside a script element: no '<' may end it.
    std::string config;
    for (char c : configJson) {
        if (c == '<') {
            config += "\\u003c";
        } else {
            config += c;
        }
    }
    std::string page(fileNamed(kDocument)->bytes);
    page.replace(page.find(kConfigMark), kConfigMark.size(), config);
    return page;
}

std::optional<PageAsset> pageAsset(std::string_view name) {
    const PageFile* file = fileNamed(name);
    const char* type = typeOf(name);
    if (file == nullptr || type == nullptr) return std::nullopt;
    return PageAsset{file->bytes, type};
}

}  // namespace tarn::serve
