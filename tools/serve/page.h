// The preview page: its HTML, style and scripts (tools/serve/page/), built in.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tarn::serve {

// One file of the page folder, as built into the executable.
struct PageFile {
    std::string_view name;  // e.g. "main.js"
    std::string_view bytes;
};

// Every file of the page folder, in name order (a generated source).
std::span<const PageFile> pageFiles();

// The page's HTML with `configJson` (token, screens, scenarios) in it.
std::string pageHtml(const std::string& configJson);

// A file the page loads, with its media type; none for other names.
struct PageAsset {
    std::string_view bytes;
    const char* type;
};
std::optional<PageAsset> pageAsset(std::string_view name);

}  // namespace tarn::serve
