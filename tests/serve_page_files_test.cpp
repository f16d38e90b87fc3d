// The page's built-in files: every file its document and scripts load is
// built in and served with its type, and nothing else is.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "tools/serve/page.h"

namespace {

using tarnserve::pageAsset;

TEST(ServePageFiles, EveryFileTheDocumentAndScriptsLoadIsBuiltIn) {
    // The document's links and scripts, and the scripts' imports.
    const std::regex loads(R"re((?:href|src)="/page/([^"]+)"|from "\./([^"]+)")re");
    int found = 0;
    for (const tarnserve::PageFile& f : tarnserve::pageFiles()) {
        const std::string text(f.bytes);
        for (auto m = std::sregex_iterator(text.begin(), text.end(), loads); m != std::sregex_iterator(); ++m) {
            const std::string name = (*m)[1].matched ? (*m)[1].str() : (*m)[2].str();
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
    const std::string page = tarnserve::pageHtml(R"json({"scenario":"</script><script>alert(1)"})json");
    EXPECT_EQ(page.find("</script><script>alert"), std::string::npos);
    EXPECT_NE(page.find(R"(\u003c/script>)"), std::string::npos);
}

}  // namespace
