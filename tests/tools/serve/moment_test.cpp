// The state panel's controls: each names a host variable or field the
// registry has, with the kind of control its type takes.
#include <gtest/gtest.h>

#include "tools/serve/moment.h"

namespace {

TEST(ServeMoment, ControlsTakeTheirKindsFromTheRegistry) {
    const nlohmann::json controls = tarn::serve::momentControls();
    // Hands back a copy of the matching control, which gives both returns the same type. An id
    // missing from the list gives a null json.
    const auto find = [&](const char* id) {
        for (const auto& c : controls) {
            if (c["id"] == id) return c;
        }
        return nlohmann::json();
    };
    struct Case {
        const char* id;
        const char* kind;
        const char* type;
    };
    // Kind and type are checked apart, since int32, float and uint8 all share "number", while a
    // record that may be null is a flag.
    const Case cases[] = {
        {"money", "number", "int32"}, {"health", "number", "float"},       {"vehicle", "flag", "record or null"},
        {"radio", "number", "uint8"}, {"bigMessage", "text", "text[128]"}, {"counterLabel", "text", "text8[10]"},
    };
    for (const Case& c : cases) {
        const auto control = find(c.id);
        EXPECT_EQ(control["kind"], c.kind) << c.id;
        EXPECT_EQ(control["type"], c.type) << c.id;
    }
    // An empty kind is what kindOfType gives for a type without a control, such as colour, so no
    // entry of that sort may be listed.
    for (const auto& c : controls) EXPECT_FALSE(c["kind"].get<std::string>().empty()) << c["id"];
}

TEST(ServeMoment, KindsOfTypes) {
    const std::pair<const char*, const char*> cases[] = {
        {"bool", "flag"},     {"flag8", "flag"}, {"name", "text"},   {"text8[42]", "text"},
        {"uint16", "number"}, {"colour", ""},    {"record[13]", ""},
    };
    for (const auto& [type, kind] : cases) EXPECT_EQ(tarn::serve::kindOfType(type), kind) << type;
}

}  // namespace
