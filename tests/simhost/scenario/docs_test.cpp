// docs/scenario.md lists every host variable and record field with the type
// the registry gives it, and the examples it points at are valid scenarios.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <cctype>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "simhost/host/host_vars.h"
#include "simhost/scenario/scenario.h"

namespace {

namespace fs = std::filesystem;

std::string readDoc() {
    std::ifstream in(fs::path(TARNHUD_SOURCE_DIR) / "docs" / "scenario.md", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The table row of a name: "| `name` | type | ...".
std::string rowStart(const tarn::simhost::VarDoc& doc) { return "| `" + doc.name + "` | " + doc.type + " |"; }

void expectDocumented(const std::string& text, const tarn::simhost::VarDoc& doc, const std::string& where) {
    EXPECT_NE(text.find(rowStart(doc)), std::string::npos) << "no row \"" << rowStart(doc) << "\" for " << where;
    for (const tarn::simhost::VarDoc& field : doc.fields) expectDocumented(text, field, where + "." + field.name);
}

TEST(ScenarioDoc, ListsEveryVariableAndFieldWithItsType) {
    const std::string text = readDoc();
    ASSERT_FALSE(text.empty());
    for (const tarn::simhost::VarDoc& var : tarn::simhost::host_vars::describe()) expectDocumented(text, var, var.name);
}

void collectNames(const tarn::simhost::VarDoc& doc, std::set<std::string>& names) {
    names.insert(doc.name);
    for (const tarn::simhost::VarDoc& field : doc.fields) collectNames(field, names);
}

// And lists nothing else: a variable or field renamed or removed in the
// registry cannot linger in the tables.
TEST(ScenarioDoc, ListsNoVariableOrFieldTheRegistryLacks) {
    std::set<std::string> names;
    for (const tarn::simhost::VarDoc& var : tarn::simhost::host_vars::describe()) collectNames(var, names);
    const std::string text = readDoc();
    const std::size_t begin = text.find("\n## Host variables");
    const std::size_t end = text.find("\n## ", begin + 1);
    ASSERT_NE(begin, std::string::npos);
    std::istringstream section(text.substr(begin, end - begin));
    for (std::string line; std::getline(section, line);) {
        if (line.rfind("| `", 0) != 0) continue;
        const std::string name = line.substr(3, line.find('`', 3) - 3);
        EXPECT_EQ(names.count(name), 1u) << "the doc lists " << name;
    }
}

TEST(ScenarioDoc, ShortDefaultsMatchTheRegistry) {
    const std::string text = readDoc();
    for (const tarn::simhost::VarDoc& var : tarn::simhost::host_vars::describe()) {
        const std::string value = tarn::simhost::host_vars::defaultJson(var.name);
        if (value.size() > 60) continue;  // long defaults are described in words
        const std::string row = "\n" + rowStart(var) + " `" + value + "` |";
        EXPECT_NE(text.find(row), std::string::npos) << var.name << " should be documented as " << row.substr(1);
    }
}

TEST(ScenarioDoc, ExamplesAreValidScenarios) {
    int examples = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(TARNHUD_SOURCE_DIR) / "docs" / "examples")) {
        if (entry.path().extension() != ".json") continue;
        ++examples;
        tarn::simhost::Scenario scenario;
        std::string error;
        EXPECT_TRUE(tarn::simhost::loadScenario(entry.path(), scenario, error)) << error;
    }
    EXPECT_GE(examples, 1);
}

// Every variable of the host boundary (a getter without parameters) is in
// the registry, so a variable added there cannot be missing from scenarios
// and snapshots. The few getters that are not variables of their own:
TEST(HostVarRegistry, CoversEveryVariableOfTheHostBoundary) {
    const std::set<std::string> notVariables = {
        "player_character",           "player0_character_ptr",  // derived from player_records and current_player_index
        "current_texture_dictionary",                           // an operation
        "host_hud_routine_1",         "host_hud_routine_2",    "host_hud_routine_3",  // code addresses
    };
    std::set<std::string> registry;
    for (const tarn::simhost::VarDoc& var : tarn::simhost::host_vars::describe()) registry.insert(var.name);

    const auto readBoundary = [](const char* file) {
        std::ifstream in(fs::path(TARNHUD_SOURCE_DIR) / "boundary" / file, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    int getters = 0;
    // The plain variables and host texts: one row each in host_variables.def.
    std::istringstream rows(readBoundary("host_variables.def"));
    for (std::string line; std::getline(rows, line);) {
        for (const std::string_view row : {"TARN_VAR(", "TARN_NAME("}) {
            if (line.rfind(row, 0) != 0) continue;
            const std::string name = line.substr(row.size(), line.find_first_of(",)") - row.size());
            ++getters;
            EXPECT_EQ(registry.count(name), 1u) << name << " is a host variable missing from the registry";
        }
    }
    // The others: the operations without parameters that answer something,
    // one row each in host_operations.def: "TARN_OP(kind, TYPE, NAME, (), ...".
    std::istringstream lines(readBoundary("host_operations.def"));
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("TARN_OP(", 0) != 0) continue;
        std::vector<std::string> fields;
        std::istringstream row(line.substr(8));
        for (std::string field; fields.size() < 4 && std::getline(row, field, ',');) {
            fields.push_back(field.substr(field.find_first_not_of(' ')));
        }
        if (fields.size() < 4 || fields[3] != "()") continue;
        const std::string& type = fields[1];
        const std::string& name = fields[2];
        if (type.rfind("void", 0) == 0 || notVariables.count(name) != 0) continue;
        ++getters;
        EXPECT_EQ(registry.count(name), 1u) << name << " is a host variable missing from the registry";
    }
    EXPECT_GT(getters, 50);
    // Variables read through a parameter, under their scenario names.
    for (const char* name : {"weapon_info", "controller_test", "big_message_texts"})
        EXPECT_EQ(registry.count(name), 1u);
}

}  // namespace
