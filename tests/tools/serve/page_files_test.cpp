// The page's built-in files: every file its document and scripts load is
// built in and served with its type, and nothing else is.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "tools/serve/page.h"

namespace {

using tarn::serve::pageAsset;

// The names a document or script loads: href="/page/NAME", src="/page/NAME"
// and from "./NAME".
std::vector<std::string> loadedNames(std::string_view text) {
    std::vector<std::string> names;
    for (const std::string_view opening : {"href=\"/page/", "src=\"/page/", "from \"./"}) {
        for (std::size_t at = text.find(opening); at != std::string_view::npos; at = text.find(opening, at)) {
            at += opening.size();
            const std::size_t end = text.find('"', at);
            if (end == std::string_view::npos) break;
            names.emplace_back(text.substr(at, end - at));
        }
    }
    return names;
}

TEST(ServePageFiles, EveryFileTheDocumentAndScriptsLoadIsBuiltIn) {
    // The document's links and scripts, and the scripts' imports.
    int found = 0;
    for (const tarn::serve::PageFile& f : tarn::serve::pageFiles()) {
        for (const std::string& name : loadedNames(f.bytes)) {
            EXPECT_TRUE(pageAsset(name)) << f.name << " loads " << name << ", which is not built in";
            ++found;
        }
    }
    EXPECT_GT(found, 1) << "the document loads nothing";
}

TEST(ServePageFiles, AssetsByNameWithTheirTypes) {
    struct Case {
        const char* name;
        const char* type;  // nullptr: not served
    };
    const Case cases[] = {
        {"main.js", "text/javascript; charset=utf-8"},
        {"page.css", "text/css; charset=utf-8"},
        {"index.html", nullptr},  // the document is served at / with its configuration
        {"no_such.js", nullptr},
    };
    for (const Case& c : cases) {
        const auto asset = pageAsset(c.name);
        ASSERT_EQ(asset.has_value(), c.type != nullptr) << c.name;
        if (asset) {
            EXPECT_STREQ(asset->type, c.type) << c.name;
        }
    }
}

TEST(ServePageFiles, TheConfigurationCannotEndItsScriptElement) {
    const std::string page = tarn::serve::pageHtml(R"json({"scenario":"</script><script>alert(1)"})json");
    EXPECT_EQ(page.find("</script><script>alert"), std::string::npos);
    EXPECT_NE(page.find(R"(\u003c/script>)"), std::string::npos);
}

}  // namespace
