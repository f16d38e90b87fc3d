// Trace filters and views shared by the element tests: the entries of one
// operation, their names, the numbers of a list argument, entries as text.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "simhost/formats/trace.h"

namespace tarn::test::trace {

using tarn::simhost::TraceEntry;
using tarn::simhost::TraceScalar;
using tarn::simhost::TraceValue;
using Entries = std::vector<TraceEntry>;

// The entries of `op`, in call order.
inline Entries withOp(const Entries& entries, std::string_view op) {
    Entries out;
    for (const TraceEntry& e : entries) {
        if (e.op == op) out.push_back(e);
    }
    return out;
}

// The operation names, in call order.
inline std::vector<std::string> opsOf(const Entries& entries) {
    std::vector<std::string> out;
    for (const TraceEntry& e : entries) out.push_back(e.op);
    return out;
}

// The items of a list argument (a colour, rect or point).
inline std::vector<float> reals(const TraceValue& list) {
    std::vector<float> out;
    for (const TraceScalar& v : list.items) out.push_back(v.real);
    return out;
}

inline std::vector<std::int64_t> integers(const TraceValue& list) {
    std::vector<std::int64_t> out;
    for (const TraceScalar& v : list.items) out.push_back(v.integer);
    return out;
}

// A number or flag as text: integers and booleans as written, reals with
// two decimals.
inline std::string show(const TraceScalar& v) {
    switch (v.kind) {
        case TraceScalar::Kind::boolean: return v.boolean ? "on" : "off";
        case TraceScalar::Kind::integer: return std::to_string(v.integer);
        case TraceScalar::Kind::real: {
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(v.real));
            return buffer;
        }
        default: return "null";
    }
}

// One argument as text: as above, lists in brackets, texts in quotes.
inline std::string show(const TraceValue& v) {
    switch (v.kind) {
        case TraceValue::Kind::text: return "\"" + v.text.str() + "\"";
        case TraceValue::Kind::texture: return v.text.str();
        case TraceValue::Kind::list: {
            std::string s = "(";
            for (std::size_t i = 0; i < v.items.size(); ++i) s += (i ? " " : "") + show(v.items[i]);
            return s + ")";
        }
        default: return show(static_cast<const TraceScalar&>(v));
    }
}

// An entry as `op arg arg ...`.
inline std::string show(const TraceEntry& e) {
    std::string s = e.op;
    for (const TraceValue& a : e.args) s += " " + show(a);
    return s;
}

inline std::vector<std::string> show(const Entries& entries) {
    std::vector<std::string> out;
    for (const TraceEntry& e : entries) out.push_back(show(e));
    return out;
}

}  // namespace tarn::test::trace
