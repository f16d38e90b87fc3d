// Trace lines and host-variable snapshots as JSON.
#include "simhost/formats/trace_json.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "simhost/host/host_vars.h"
#include "simhost/formats/text_utf.h"

namespace tarn::simhost {

namespace {

// Writes trace entries and host variables as single lines of JSON. JsonWriter appends to a string
// its caller owns and places the separators itself: keys, values and opening brackets first go
// through separate(), which looks at one flag per open container and at the mark key() leaves.
// Nesting is not checked, so begin and end calls must pair up, and inside an object a key must
// precede each value. Keys and texts are quoted by a shared escaping step that settles their
// encoding.
void appendLatin1AsUtf8(std::string& out, unsigned char c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
        return;
    }
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
}

// The encoding is chosen once for the whole text: a single malformed sequence makes every byte
// from 0x80 up count as Latin-1. A lone E9 then comes out as C3 A9.
void appendEscaped(std::string& out, std::string_view text) {
    std::u16string ignored;
    const bool utf8 = wideFromUtf8(text, ignored);
    out.push_back('"');
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            // `continue` goes on with the loop over the text, past the general handling below the
            // switch.
            case '"': out += "\\\""; continue;
            case '\\': out += "\\\\"; continue;
            case '\n': out += "\\n"; continue;
            case '\r': out += "\\r"; continue;
            case '\t': out += "\\t"; continue;
            case '\b': out += "\\b"; continue;
            case '\f': out += "\\f"; continue;
            default: break;
        }
        if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
            out += buf;
        } else if (utf8) {
            out.push_back(ch);
        } else {
            appendLatin1AsUtf8(out, c);
        }
    }
    out.push_back('"');
}

}  // namespace

// to_chars without a precision gives the shortest form that reads back exactly, and writes no
// terminating zero, so the end comes from result.ptr.
std::string formatFloat(float value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    if (value == 0.0f && std::signbit(value)) return "-0.0";
    char buf[32];
    const auto result = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, result.ptr);
}

// For [1, 2] the first item finds the flag true and only lowers it; the second finds it false and
// writes ", ". A value after a key follows ": " and takes no comma.
void JsonWriter::separate() {
    if (after_key_) {
        after_key_ = false;
        return;
    }
    if (first_.empty()) return;
    if (!first_.back()) out_ += ", ";
    first_.back() = false;
}

// separate() runs before the push because the new container is itself an item of its parent.
void JsonWriter::open(char bracket) {
    separate();
    out_.push_back(bracket);
    first_.push_back(true);
}

void JsonWriter::close(char bracket) {
    out_.push_back(bracket);
    first_.pop_back();
}

void JsonWriter::beginObject() { open('{'); }

void JsonWriter::endObject() { close('}'); }

void JsonWriter::beginArray() { open('['); }

void JsonWriter::endArray() { close(']'); }

void JsonWriter::key(std::string_view name) {
    separate();
    appendEscaped(out_, name);
    out_ += ": ";
    after_key_ = true;
}

void JsonWriter::null() {
    separate();
    out_ += "null";
}

void JsonWriter::boolean(bool value) {
    separate();
    out_ += value ? "true" : "false";
}

void JsonWriter::integer(std::int64_t value) {
    separate();
    out_ += std::to_string(value);
}

void JsonWriter::real(float value) {
    separate();
    // JSON has no literal for infinity or NaN, so these are written as quoted strings.
    if (!std::isfinite(value)) {
        out_ += '"' + formatFloat(value) + '"';
        return;
    }
    out_ += formatFloat(value);
}

void JsonWriter::string(std::string_view text) {
    separate();
    appendEscaped(out_, text);
}

namespace {

// A number or flag; an item is never a text or a list.
void writeTraceScalar(JsonWriter& out, const TraceScalar& value) {
    switch (value.kind) {
        case TraceScalar::Kind::boolean: out.boolean(value.boolean); return;
        case TraceScalar::Kind::integer: out.integer(value.integer); return;
        case TraceScalar::Kind::real: out.real(value.real); return;
        // Takes Kind::null, and also writes null for any kind a scalar cannot show.
        default: out.null(); return;
    }
}

}  // namespace

void writeTraceValue(JsonWriter& out, const TraceValue& value) {
    switch (value.kind) {
        case TraceValue::Kind::text:
        case TraceValue::Kind::texture: out.string(value.text.str()); return;
        case TraceValue::Kind::list:
            out.beginArray();
            for (const TraceScalar& item : value.items) writeTraceScalar(out, item);
            out.endArray();
            return;
        default: writeTraceScalar(out, value); return;
    }
}

void appendTraceLine(std::string& out, const TraceEntry& entry) {
    JsonWriter w(out);
    w.beginObject();
    w.key("frame");
    w.integer(entry.frame);
    w.key("event");
    w.string(traceEventName(entry.event));
    // The key appears only when true; a line without it is a call not made by the host.
    if (entry.by_host) {
        w.key("by_host");
        w.boolean(true);
    }
    w.key("op");
    w.string(entry.op.name());
    w.key("args");
    w.beginArray();
    for (const TraceValue& arg : entry.args) writeTraceValue(w, arg);
    w.endArray();
    w.endObject();
    out.push_back('\n');
}

void appendVarsLine(std::string& out, std::int32_t frame, const SimState& state) {
    JsonWriter w(out);
    w.beginObject();
    w.key("frame");
    w.integer(frame);
    w.key("vars");
    // A key is pending here, so this call has to write exactly one value, the object of variables.
    host_vars::write(w, state);
    w.endObject();
    out.push_back('\n');
}

}  // namespace tarn::simhost
