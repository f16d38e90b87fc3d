// The trace and the host variables as JSON Lines: one line per traced host
// operation, and one line with every host variable after each frame.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "simhost/host/sim_state.h"
#include "simhost/formats/trace.h"

namespace tarn::simhost {

// Appends compact JSON to a string, with ", " and ": " between items.
// Floats are printed in their shortest form that reads back to the same
// single-precision value; non-finite floats as the strings "inf", "-inf"
// and "nan". Strings that are not UTF-8 are taken as Latin-1.
class JsonWriter {
public:
    explicit JsonWriter(std::string& out) : out_(out) {}

    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    void key(std::string_view name);
    void null();
    void boolean(bool value);
    void integer(std::int64_t value);
    void real(float value);
    void string(std::string_view text);

private:
    void separate();
    // An object or an array begun, or ended, with its bracket.
    void open(char bracket);
    void close(char bracket);

    std::string& out_;
    std::vector<bool> first_;  // per open object or array: no item written yet
    bool after_key_ = false;
};

// The float as the trace prints it: shortest round-trip form, "-0.0" for
// negative zero (so it does not read back as the integer 0), and "inf",
// "-inf", "nan" (unquoted here) for the non-finite values.
std::string formatFloat(float value);

void writeTraceValue(JsonWriter& out, const TraceValue& value);

// {"frame": k, "event": E, ["by_host": true,] "op": OP, "args": [...]} and a newline.
void appendTraceLine(std::string& out, const TraceEntry& entry);
// {"frame": k, "vars": {...}} and a newline.
void appendVarsLine(std::string& out, std::int32_t frame, const SimState& state);

}  // namespace tarn::simhost
