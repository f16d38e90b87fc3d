// docs/scenario.md lists every host variable and record field with the type
// the registry gives it, and the examples it points at are valid scenarios.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "simhost/host_vars.h"
#include "simhost/scenario.h"

namespace {

namespace fs = std::filesystem;

std::string readDoc() {
    // A file that cannot be opened gives an empty string, which the first test rules out before it
    // looks for rows.
    std::ifstream in(fs::path(TARNHUD_SOURCE_DIR) / "docs" / "scenario.md", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The table row of a name: "| `name` | type | ...".
std::string rowStart(const tarnhost::VarDoc& doc) { return "| `" + doc.name + "` | " + doc.type + " |"; }

// Goes down through the fields of records at any depth. The dotted path in where, such as
// "var.field", serves the failure message; the search itself uses the field's own name.
void expectDocumented(const std::string& text, const tarnhost::VarDoc& doc, const std::string& where) {
    EXPECT_NE(text.find(rowStart(doc)), std::string::npos) << "no row \"" << rowStart(doc) << "\" for " << where;
    for (const tarnhost::VarDoc& field : doc.fields) expectDocumented(text, field, where + "." + field.name);
}

TEST(ScenarioDoc, ListsEveryVariableAndFieldWithItsType) {
    const std::string text = readDoc();
    // Stops here if the document was not read, instead of reporting every row as absent.
    ASSERT_FALSE(text.empty());
    for (const tarnhost::VarDoc& var : tarnhost::host_vars::describe()) expectDocumented(text, var, var.name);
}

TEST(ScenarioDoc, ShortDefaultsMatchTheRegistry) {
    const std::string text = readDoc();
    for (const tarnhost::VarDoc& var : tarnhost::host_vars::describe()) {
        const std::string value = tarnhost::host_vars::defaultJson(var.name);
        if (value.size() > 60) continue;  // long defaults are described in words
        // The leading newline ties the match to the start of a line; substr(1) drops it again for
        // the message. The default must follow the type directly, in backquotes.
        const std::string row = "\n" + rowStart(var) + " `" + value + "` |";
        EXPECT_NE(text.find(row), std::string::npos) << var.name << " should be documented as " << row.substr(1);
    }
}

TEST(ScenarioDoc, ExamplesAreValidScenarios) {
    int examples = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(TARNHUD_SOURCE_DIR) / "docs" / "examples")) {
        if (entry.path().extension() != ".json") continue;
        ++examples;
        tarnhost::Scenario scenario;
        std::string error;
        EXPECT_TRUE(tarnhost::loadScenario(entry.path(), scenario, error)) << error;
    }
    // Without this the test would pass on a folder that holds no .json file at all.
    EXPECT_GE(examples, 1);
}

}  // namespace
