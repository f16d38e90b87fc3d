// The host variables by name: codecs for each kind of value, and the table.
#include "simhost/host_vars.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "simhost/text_utf.h"

namespace tarnhost {

// Reads a JSON object of host variables into a SimState and writes a SimState back as JSON. Codecs
// for scalars are combined into codecs for records, arrays, lists and nullable records, and a
// table row joins a variable's name to a codec and a state member. apply looks each key up in the
// table, reads its value in place, and sets names linked by same_as last; write walks the table in
// order with one shared context. A bad value throws a ValueError carrying its path, and values
// read before it stay in the state. The table is built during static initialization, so these
// functions must not be called from another file's static initializers.
ValueError::ValueError(std::string path, std::string problem)
    : std::runtime_error(path + ": " + problem), path_(std::move(path)), problem_(std::move(problem)) {}

namespace {

// Decides whether a key can follow a dot in a path. A leading digit is accepted, so a weapon type
// key "12" gives path.12; an empty key, or one with a space or a non-ASCII byte, is refused and
// gets quoted by pathKey.
bool isIdentifier(std::string_view key) {
    if (key.empty()) return false;
    for (const char c : key) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok) return false;
    }
    return true;
}

}  // namespace

// Extends an error path by one object key. With the path host, the key font gives host.font, while
// a key holding a space goes in brackets as a JSON string, so a key with dots or brackets of its
// own cannot be mistaken for further path steps.
std::string pathKey(const std::string& path, std::string_view key) {
    if (isIdentifier(key)) return path + "." + std::string(key);
    std::string quoted;
    JsonWriter(quoted).string(key);
    return path + "[" + quoted + "]";
}

std::string pathIndex(const std::string& path, std::size_t index) { return path + "[" + std::to_string(index) + "]"; }

// The wording is made to follow "got " in the messages below. Signed and unsigned integers share
// one text because the split between them is only the JSON library's way of storing a number.
std::string jsonKind(const ScenarioJson& value) {
    switch (value.type()) {
    case ScenarioJson::value_t::null: return "null";
    case ScenarioJson::value_t::boolean: return "a boolean";
    case ScenarioJson::value_t::number_integer:
    case ScenarioJson::value_t::number_unsigned: return "an integer";
    case ScenarioJson::value_t::number_float: return "a number with a fraction";
    case ScenarioJson::value_t::string: return "a string";
    case ScenarioJson::value_t::array: return "an array";
    case ScenarioJson::value_t::object: return "an object";
    default: return "an unknown value";
    }
}

namespace host_vars {
namespace {

using Json = ScenarioJson;

// Being noreturn, it lets a codec go straight on after a failed check: the code below a call to
// fail may assume the check held.
[[noreturn]] void fail(const std::string& path, std::string problem) { throw ValueError(path, std::move(problem)); }

// The name variables, in the order the snapshot writes them: a name that
// points at the same buffer as an earlier one is written as {"same_as": earlier}.
constexpr std::pair<const char*, NameId SimState::*> kNameVariables[] = {
#define TARN_VAR(name, type, access, start)
#define TARN_NAME(name, access) {#name, &SimState::name},
#define TARN_OWN(name)
#include "boundary/host_variables.def"
};

// Looks a name variable up by its text. Null means that no such name variable exists, which the
// name codec uses to refuse a same_as source before apply goes through the member pointer without
// a test of its own.
NameId SimState::* nameMember(std::string_view name) {
    for (const auto& [n, member] : kNameVariables) {
        if (name == n) return member;
    }
    return nullptr;
}

// What a read shares beyond the value itself. The name codec makes its buffers in state, so state
// must be the same object that the value being read belongs to.
struct ReadContext {
    SimState& state;
    std::string variable;  // the top-level variable being read
    // A link still to be made: target is the variable to set, source the one whose buffer it
    // takes, and path the place in the JSON to name if the link is refused.
    struct SameAs {
        std::string target;
        std::string source;
        std::string path;
    };
    // Links wait here until the plain values are in, because a source may be given later in the
    // object than the name that refers to it.
    std::vector<SameAs> same_as;
};

// What a write shares between variables. Shared name buffers show up as same_as only among
// variables written with the same context, and variable must be set before each of them is
// written.
struct WriteContext {
    const SimState& state;
    std::string variable;
    std::map<NameId, std::string> name_holders;  // buffer -> first variable written with it
};

// How one kind of value is read and written.
template <class T>
struct Codec {
    // Reads into an existing value. The composite codecs rely on this to merge: parts that the
    // JSON leaves out keep what the value held before.
    std::function<void(const Json&, T&, ReadContext&, const std::string&)> read;
    std::function<void(JsonWriter&, const T&, WriteContext&)> write;
    std::string type;
    std::vector<VarDoc> fields;
};

// A named field of a record (or a variable of SimState).
template <class S>
struct Field {
    std::string name;
    std::function<void(const Json&, S&, ReadContext&, const std::string&)> read;
    std::function<void(JsonWriter&, const S&, WriteContext&)> write;
    VarDoc doc;
    bool load_only = false;  // takes effect only when the plugin loads
};

// Builds a field of S from a codec for M. The accessor returns a reference to the part, so it can
// reach nested members, such as c.record.health, that a single member pointer cannot name. Both
// closures keep their own copies of the accessor and of the codec function.
template <class S, class M, class Get>
Field<S> fieldAt(std::string name, Get get, Codec<M> codec) {
    Field<S> f;
    f.name = name;
    f.doc = VarDoc{name, codec.type, codec.fields};
    f.read = [get, r = codec.read](const Json& j, S& s, ReadContext& ctx, const std::string& path) {
        r(j, get(s), ctx, path);
    };
    // Writing reads only; the accessor takes the record as modifiable.
    f.write = [get, w = codec.write](JsonWriter& out, const S& s, WriteContext& ctx) {
        w(out, get(const_cast<S&>(s)), ctx);
    };
    return f;
}

// The plain case of fieldAt, for a direct member. M may be a C array such as char[N], because the
// accessor returns a reference to the member and the array is not copied.
template <class S, class M>
Field<S> field(std::string name, M S::*member, Codec<M> codec) {
    return fieldAt<S, M>(std::move(name), [member](S& s) -> M& { return s.*member; }, std::move(codec));
}

// --- Scalars ---------------------------------------------------------------

template <class T>
Codec<T> integer() {
    constexpr auto lo = std::numeric_limits<T>::min();
    constexpr auto hi = std::numeric_limits<T>::max();
    // The low end is printed as signed and the high end as unsigned, so one expression suits every
    // integer width up to 64 bits: std::uint8_t gives 0..255 and std::int16_t gives -32768..32767.
    const std::string range = std::to_string(static_cast<long long>(lo)) + ".." +
                              std::to_string(static_cast<unsigned long long>(hi));
    Codec<T> c;
    c.type = std::string(std::is_signed_v<T> ? "int" : "uint") + std::to_string(8 * sizeof(T));
    c.read = [range](const Json& j, T& v, ReadContext&, const std::string& path) {
        // This holds for signed and unsigned storage alike, but not for 1.0, which JSON parsing
        // keeps as a floating-point number and which is therefore refused.
        if (!j.is_number_integer()) fail(path, "expected an integer " + range + ", got " + jsonKind(j));
        // Unsigned values have a branch of their own because one above the signed 64-bit maximum
        // would turn negative if fetched as std::int64_t.
        if (j.is_number_unsigned()) {
            const auto u = j.get<std::uint64_t>();
            if (std::cmp_greater(u, hi)) fail(path, std::to_string(u) + " is out of range " + range);
            v = static_cast<T>(u);
        } else {
            const auto s = j.get<std::int64_t>();
            // std::cmp_less and std::cmp_greater compare by mathematical value. For an unsigned T,
            // -1 is below 0 and is refused; a plain comparison with a 64-bit unsigned bound would
            // first convert -1 to the largest value. The cast that follows therefore keeps the
            // number unchanged.
            if (std::cmp_less(s, lo) || std::cmp_greater(s, hi)) {
                fail(path, std::to_string(s) + " is out of range " + range);
            }
            v = static_cast<T>(s);
        }
    };
    c.write = [](JsonWriter& out, const T& v, WriteContext&) { out.integer(static_cast<std::int64_t>(v)); };
    return c;
}

// JSON has no literals for infinity or NaN, so they are given as strings. Any other string is
// refused, even one that spells a number, such as "1.5".
float readFloat(const Json& j, const std::string& path) {
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        if (s == "inf") return std::numeric_limits<float>::infinity();
        if (s == "-inf") return -std::numeric_limits<float>::infinity();
        if (s == "nan") return std::numeric_limits<float>::quiet_NaN();
        fail(path, "expected a number (or \"inf\", \"-inf\", \"nan\"), got the string \"" + s + "\"");
    }
    if (!j.is_number()) fail(path, "expected a number, got " + jsonKind(j));
    const double d = j.get<double>();
    const float f = static_cast<float>(d);
    // A finite double can become infinite when narrowed: 1e39 is refused here, as the largest
    // float is about 3.4e38. Lost precision is accepted, and a number too small for a float simply
    // becomes 0.
    if (std::isinf(f) && std::isfinite(d)) fail(path, j.dump() + " is out of the range of a single-precision float");
    return f;
}

Codec<float> real() {
    Codec<float> c;
    c.type = "float";
    c.read = [](const Json& j, float& v, ReadContext&, const std::string& path) { v = readFloat(j, path); };
    c.write = [](JsonWriter& out, const float& v, WriteContext&) { out.real(v); };
    return c;
}

Codec<bool> boolean() {
    Codec<bool> c;
    c.type = "bool";
    c.read = [](const Json& j, bool& v, ReadContext&, const std::string& path) {
        // The numbers 0 and 1 are refused here; a byte that should accept both forms uses flag8
        // instead.
        if (!j.is_boolean()) fail(path, "expected a boolean, got " + jsonKind(j));
        v = j.get<bool>();
    };
    c.write = [](JsonWriter& out, const bool& v, WriteContext&) { out.boolean(v); };
    return c;
}

// An 8-bit flag byte: true / false, or any byte value. Written as a boolean
// when it is 0 or 1.
Codec<std::uint8_t> flag8() {
    // Starts from the 8-bit integer codec and replaces its functions. The new read captures the
    // old one first, so range checks and their messages still come from there.
    Codec<std::uint8_t> c = integer<std::uint8_t>();
    c.type = "flag8";
    c.read = [r = c.read](const Json& j, std::uint8_t& v, ReadContext& ctx, const std::string& path) {
        if (j.is_boolean()) {
            v = j.get<bool>() ? 1 : 0;
            return;
        }
        // Tested here as well as in the integer codec, so that the message for a wrong kind also
        // mentions booleans.
        if (!j.is_number_integer()) fail(path, "expected a boolean or an integer 0..255, got " + jsonKind(j));
        r(j, v, ctx, path);
    };
    c.write = [](JsonWriter& out, const std::uint8_t& v, WriteContext&) {
        // Bytes 0 and 1 come out as false and true, and 2 comes out as 2. Each form reads back to
        // the same byte, so no flag value is lost between writing and reading.
        if (v <= 1) {
            out.boolean(v == 1);
        } else {
            out.integer(v);
        }
    };
    return c;
}

// Returns a reference to the string inside j, so the result is good only as long as that JSON
// value lives. The parameter what completes the phrase "expected ..." in the message.
const std::string& readString(const Json& j, const std::string& path, const char* what) {
    if (!j.is_string()) fail(path, std::string("expected ") + what + ", got " + jsonKind(j));
    return j.get_ref<const std::string&>();
}

// Converts to 16-bit characters before lengths are checked, so the buffer limits below count those
// characters and not the bytes of the UTF-8 text.
std::u16string readWide(const Json& j, const std::string& path) {
    std::u16string wide;
    if (!wideFromUtf8(readString(j, path, "a text"), wide)) fail(path, "the text is not UTF-8");
    return wide;
}

// A 16-bit text buffer of N characters: read up to its first 0, or all N.
template <std::size_t N>
Codec<std::array<char16_t, N>> text16() {
    Codec<std::array<char16_t, N>> c;
    c.type = "text[" + std::to_string(N) + "]";
    c.read = [](const Json& j, std::array<char16_t, N>& v, ReadContext&, const std::string& path) {
        const std::u16string wide = readWide(j, path);
        // A text of exactly N characters is accepted and leaves no terminating 0 in the buffer,
        // which is why the write below passes N as a bound.
        if (wide.size() > N) {
            fail(path, "a text of " + std::to_string(wide.size()) + " characters does not fit the buffer of " +
                           std::to_string(N));
        }
        // Clears what remains of a longer old text and ends a shorter new one: reading "ab" into a
        // buffer of 4 that held "wxyz" leaves a, b, 0, 0.
        v.fill(0);
        std::copy(wide.begin(), wide.end(), v.begin());
    };
    c.write = [](JsonWriter& out, const std::array<char16_t, N>& v, WriteContext&) {
        out.string(utf8FromWide(boundedText(v.data(), N)));
    };
    return c;
}

// An 8-bit text buffer of N bytes, Latin-1: read up to its first 0, or all N.
template <std::size_t N>
Codec<char[N]> text8() {
    Codec<char[N]> c;
    c.type = "text8[" + std::to_string(N) + "]";
    c.read = [](const Json& j, char (&v)[N], ReadContext&, const std::string& path) {
        const std::u16string wide = readWide(j, path);
        // Latin-1 codes equal the first 256 Unicode code points, so a character up to U+00FF is
        // stored as the byte of the same value. This check and the length check come before the
        // buffer is cleared, so a refused text leaves the old one in place.
        for (const char16_t ch : wide) {
            if (ch > 0xFF) {
                // Large enough for "U+", the four hex digits a 16-bit character needs, and the
                // terminating 0.
                char code[16];
                std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(ch));
                fail(path, std::string("character ") + code + " is not an 8-bit (Latin-1) character");
            }
        }
        if (wide.size() > N) {
            fail(path, "a text of " + std::to_string(wide.size()) + " characters does not fit the buffer of " +
                           std::to_string(N));
        }
        std::memset(v, 0, N);
        for (std::size_t i = 0; i < wide.size(); ++i) v[i] = static_cast<char>(static_cast<unsigned char>(wide[i]));
    };
    c.write = [](JsonWriter& out, const char (&v)[N], WriteContext&) {
        std::u16string wide;
        // The bound is tested before the byte is read, since a full buffer has no 0. The cast to
        // unsigned char stops sign extension where char is signed: byte 0xE9 must become U+00E9
        // and not U+FFE9.
        for (std::size_t i = 0; i < N && v[i] != '\0'; ++i) wide.push_back(static_cast<unsigned char>(v[i]));
        out.string(utf8FromWide(wide));
    };
    return c;
}

// A name pointer: a new buffer holding the text, null, or the buffer another
// name variable holds ({"same_as": NAME}).
Codec<NameId> name() {
    Codec<NameId> c;
    c.type = "name";
    c.read = [](const Json& j, NameId& v, ReadContext& ctx, const std::string& path) {
        if (j.is_null()) {
            // A negative id stands for a null name; the write below turns it back into null.
            v = -1;
            return;
        }
        if (j.is_string()) {
            // Each text given gets a new id, even if another name already holds the same words.
            // Sharing a buffer has to be asked for with same_as.
            v = ctx.state.makeName(readWide(j, path));
            return;
        }
        if (j.is_object() && j.size() == 1 && j.contains("same_as")) {
            const std::string sourcePath = pathKey(path, "same_as");
            const std::string& source = readString(j["same_as"], sourcePath, "the name of a name variable");
            // Checked here, while the path is at hand, so that apply can use the result of
            // nameMember for the source directly.
            if (nameMember(source) == nullptr) fail(sourcePath, "\"" + source + "\" is not a name variable");
            if (source == ctx.variable) fail(sourcePath, "a name cannot be the same as itself");
            // The value itself is left unchanged for now; apply sets it once the other variables
            // have been read.
            ctx.same_as.push_back({ctx.variable, source, path});
            return;
        }
        fail(path, "expected a text, null or {\"same_as\": NAME}, got " + jsonKind(j));
    };
    c.write = [](JsonWriter& out, const NameId& v, WriteContext& ctx) {
        // An id outside the list of names has no text to write, so it is written as null just like
        // a negative one.
        if (v < 0 || static_cast<std::size_t>(v) >= ctx.state.names.size()) {
            out.null();
            return;
        }
        // emplace keeps the first holder. If two variables A and B both hold id 3 and A is written
        // first, A gets the text and B gets {"same_as": "A"}. As the holder is written as a text
        // and not as a link, the output passes the check on links in apply.
        const auto [it, fresh] = ctx.name_holders.emplace(v, ctx.variable);
        if (!fresh && it->second != ctx.variable) {
            out.beginObject();
            out.key("same_as");
            out.string(it->second);
            out.endObject();
            return;
        }
        out.string(utf8FromWide(ctx.state.names[static_cast<std::size_t>(v)]));
    };
    return c;
}

Codec<tarn::Rgba> colour() {
    Codec<tarn::Rgba> c;
    c.type = "colour";
    const Codec<std::uint8_t> channel = integer<std::uint8_t>();
    c.read = [channel](const Json& j, tarn::Rgba& v, ReadContext& ctx, const std::string& path) {
        // All four channels must be given; unlike the arrays built by fixedArray, a shorter list
        // is not merged into the old colour.
        if (!j.is_array() || j.size() != 4) fail(path, "expected a colour [r, g, b, a], got " + jsonKind(j));
        // Pointers to the named members keep the order r, g, b, a independent of how the struct
        // lays them out. A bad channel is reported with its index, so a blue of 300 fails at
        // path[2].
        std::uint8_t* parts[] = {&v.r, &v.g, &v.b, &v.a};
        for (std::size_t i = 0; i < 4; ++i) channel.read(j[i], *parts[i], ctx, pathIndex(path, i));
    };
    c.write = [](JsonWriter& out, const tarn::Rgba& v, WriteContext&) {
        out.beginArray();
        for (const std::uint8_t part : {v.r, v.g, v.b, v.a}) out.integer(part);
        out.endArray();
    };
    return c;
}

Codec<std::array<float, 2>> floatPair() {
    Codec<std::array<float, 2>> c;
    c.type = "[float, float]";
    c.read = [](const Json& j, std::array<float, 2>& v, ReadContext&, const std::string& path) {
        // Both numbers are required, and either may be one of the strings that readFloat accepts.
        if (!j.is_array() || j.size() != 2) fail(path, "expected a pair [x, y], got " + jsonKind(j));
        for (std::size_t i = 0; i < 2; ++i) v[i] = readFloat(j[i], pathIndex(path, i));
    };
    c.write = [](JsonWriter& out, const std::array<float, 2>& v, WriteContext&) {
        out.beginArray();
        out.real(v[0]);
        out.real(v[1]);
        out.endArray();
    };
    return c;
}

// --- Composites ------------------------------------------------------------

template <class S>
Codec<S> record(std::vector<Field<S>> fields) {
    Codec<S> c;
    c.type = "record";
    // The docs are copied before the next statement moves the fields away; in the opposite order
    // the list would be empty.
    for (const Field<S>& f : fields) c.fields.push_back(f.doc);
    // The field list is held once and shared by the read and write closures. Copying the codec,
    // which happens when it is placed in an array or in another record, then copies a pointer and
    // not the whole list.
    auto shared = std::make_shared<const std::vector<Field<S>>>(std::move(fields));
    c.read = [shared](const Json& j, S& v, ReadContext& ctx, const std::string& path) {
        if (!j.is_object()) fail(path, "expected a record (an object), got " + jsonKind(j));
        // Goes by the keys given, not by the fields known, so {} is valid and changes nothing. A
        // misspelt key is an error and is not skipped, and the message lists the accepted names.
        for (const auto& [key, value] : j.items()) {
            const Field<S>* f = nullptr;
            for (const Field<S>& candidate : *shared) {
                if (candidate.name == key) f = &candidate;
            }
            if (f == nullptr) {
                std::string known;
                for (const Field<S>& candidate : *shared) known += (known.empty() ? "" : ", ") + candidate.name;
                fail(pathKey(path, key), "unknown field (the fields are: " + known + ")");
            }
            f->read(value, v, ctx, pathKey(path, key));
        }
    };
    c.write = [shared](JsonWriter& out, const S& v, WriteContext& ctx) {
        out.beginObject();
        // Writes the complete record in the order the fields were declared, including those that
        // still have their defaults.
        for (const Field<S>& f : *shared) {
            out.key(f.name);
            f.write(out, v, ctx);
        }
        out.endObject();
    };
    return c;
}

// A fixed number of items (std::array or a C array): items not given keep their value.
template <class A, class E>
Codec<A> fixedArray(Codec<E> item, std::size_t count) {
    // count must not exceed the size of A, since both closures index v with it and v carries no
    // check of its own.
    Codec<A> c;
    c.type = item.type + "[" + std::to_string(count) + "]";
    c.fields = item.fields;
    c.read = [item, count](const Json& j, A& v, ReadContext& ctx, const std::string& path) {
        if (!j.is_array()) fail(path, "expected an array, got " + jsonKind(j));
        if (j.size() > count) {
            fail(path, "an array of " + std::to_string(j.size()) + " items; there are only " + std::to_string(count));
        }
        // Items match by position from the start: [5] given for eight bytes sets the first and
        // keeps the other seven. For an array of records, {} passes over an item, so [{},
        // {"camera_mode": 4}] changes just the second.
        for (std::size_t i = 0; i < j.size(); ++i) item.read(j[i], v[i], ctx, pathIndex(path, i));
    };
    c.write = [item, count](JsonWriter& out, const A& v, WriteContext& ctx) {
        out.beginArray();
        for (std::size_t i = 0; i < count; ++i) item.write(out, v[i], ctx);
        out.endArray();
    };
    return c;
}

// A list whose length is the length given; items merge into the ones kept.
template <class E>
Codec<std::vector<E>> vectorOf(Codec<E> item, std::size_t maxCount) {
    Codec<std::vector<E>> c;
    c.type = "list of " + item.type + " (0.." + std::to_string(maxCount) + ")";
    c.fields = item.fields;
    c.read = [item, maxCount](const Json& j, std::vector<E>& v, ReadContext& ctx, const std::string& path) {
        if (!j.is_array()) fail(path, "expected an array, got " + jsonKind(j));
        // Checked before the resize, so an oversized array is refused without touching or growing
        // the list.
        if (j.size() > maxCount) {
            fail(path, "an array of " + std::to_string(j.size()) + " items; at most " + std::to_string(maxCount));
        }
        // Comes before the items are read so that v[i] exists. With three items kept and two
        // given, the third is dropped and the first two are merged into; with five given, the last
        // two start from their defaults.
        v.resize(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) item.read(j[i], v[i], ctx, pathIndex(path, i));
    };
    c.write = [item](JsonWriter& out, const std::vector<E>& v, WriteContext& ctx) {
        out.beginArray();
        for (const E& e : v) item.write(out, e, ctx);
        out.endArray();
    };
    return c;
}

// A record that may be missing: null removes it; an object on a missing
// one starts from the record's defaults.
template <class E>
Codec<std::optional<E>> nullable(Codec<E> item) {
    Codec<std::optional<E>> c;
    c.type = item.type + " or null";
    c.fields = item.fields;
    c.read = [item](const Json& j, std::optional<E>& v, ReadContext& ctx, const std::string& path) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        // Creates the record only when it is missing. {"radio_station": 3} on an existing vehicle
        // changes just the station, and {} on a missing one creates a vehicle with its defaults.
        if (!v) v.emplace();
        item.read(j, *v, ctx, path);
    };
    c.write = [item](JsonWriter& out, const std::optional<E>& v, WriteContext& ctx) {
        if (!v) {
            out.null();
            return;
        }
        item.write(out, *v, ctx);
    };
    return c;
}

// weapon_info: the clip size of each weapon type. An array is the whole
// table (a type at or past its end has no weapon info); an object sets
// single types by number and grows the table to hold them.
constexpr std::size_t kMaxWeaponTypes = 1024;

Codec<std::vector<std::int32_t>> clipSizes() {
    Codec<std::vector<std::int32_t>> c;
    c.type = "clip sizes";
    const Codec<std::int32_t> size = integer<std::int32_t>();
    c.read = [size](const Json& j, std::vector<std::int32_t>& v, ReadContext& ctx, const std::string& path) {
        if (j.is_array()) {
            if (j.size() > kMaxWeaponTypes) {
                fail(path, "an array of " + std::to_string(j.size()) + " weapon types; at most " +
                               std::to_string(kMaxWeaponTypes));
            }
            // The old table is cleared first, so nothing of it survives the array form, whether
            // the new one is shorter or longer.
            v.assign(j.size(), 0);
            for (std::size_t i = 0; i < j.size(); ++i) size.read(j[i], v[i], ctx, pathIndex(path, i));
            return;
        }
        if (!j.is_object()) fail(path, "expected an array or an object of clip sizes, got " + jsonKind(j));
        for (const auto& [key, value] : j.items()) {
            std::size_t type = 0;
            // Four digits are enough for the largest type, 1023. The loop still runs over longer
            // or non-numeric keys, but digits is already false or becomes so, and the number
            // computed from them is not used. Leading zeros are accepted: "0012" means 12.
            bool digits = !key.empty() && key.size() <= 4;
            for (const char ch : key) {
                digits = digits && ch >= '0' && ch <= '9';
                type = type * 10 + static_cast<std::size_t>(ch - '0');
            }
            if (!digits || type >= kMaxWeaponTypes) {
                fail(pathKey(path, key), "a weapon type is a number 0.." + std::to_string(kMaxWeaponTypes - 1));
            }
            // Types in between get a clip size of 0: with three entries, the key "5" grows the
            // table to six and leaves types 3 and 4 at 0. The object form does not shrink the
            // table.
            if (type >= v.size()) v.resize(type + 1, 0);
            size.read(value, v[type], ctx, pathKey(path, key));
        }
    };
    c.write = [](JsonWriter& out, const std::vector<std::int32_t>& v, WriteContext&) {
        out.beginArray();
        for (const std::int32_t s : v) out.integer(s);
        out.endArray();
    };
    return c;
}

// --- Placed text records: named fields over the raw 244-byte layout ----------

struct PlacedText {
    // The size of each member is also the number of bytes copied from or to the raw record, so a
    // member's type must match the width of its field there.
    std::array<float, 2> text_scale{};  // the line's scale pair
    tarn::Rgba text_colour{};
    std::uint8_t option_a = 0;
    std::uint8_t centre = 0;
    std::uint8_t background = 0;
    std::uint8_t option_b = 0;
    float centre_width = 0.0f;
    tarn::Rgba background_colour{};
    std::uint8_t proportional = 0;
    std::uint8_t right_align = 0;
    std::uint16_t font = 0;
    float x = 0.0f;
    float y = 0.0f;
    std::array<char16_t, tarn::placed_text::kTextChars> text{};
};

namespace placed = tarn::placed_text;  // the byte offsets of the fields
static_assert(sizeof(PlacedText::text) == placed::kTextChars * sizeof(char16_t));
static_assert(placed::kScaleYAt == placed::kScaleXAt + sizeof(float));  // text_scale: both at once

// Copies bytes because the raw record is only a byte array: its fields need not be aligned for T,
// and no T object lives there. T has to be trivially copyable.
template <class T>
void getAt(const std::byte* record, std::size_t offset, T& value) {
    std::memcpy(&value, record + offset, sizeof value);
}

template <class T>
void putAt(std::byte* record, std::size_t offset, const T& value) {
    std::memcpy(record + offset, &value, sizeof value);
}

// Works as a pair with encodePlaced. A field added to one must be added to the other and to the
// record in placedTextRecords, or a change to it is lost on the way.
PlacedText decodePlaced(const std::byte* r) {
    PlacedText p;
    getAt(r, placed::kScaleXAt, p.text_scale);
    getAt(r, placed::kColourAt, p.text_colour);
    getAt(r, placed::kOptionAAt, p.option_a);
    getAt(r, placed::kCentreAt, p.centre);
    getAt(r, placed::kBackgroundAt, p.background);
    getAt(r, placed::kOptionBAt, p.option_b);
    getAt(r, placed::kCentreWidthAt, p.centre_width);
    getAt(r, placed::kBackgroundColourAt, p.background_colour);
    getAt(r, placed::kProportionalAt, p.proportional);
    getAt(r, placed::kRightAlignAt, p.right_align);
    getAt(r, placed::kFontAt, p.font);
    getAt(r, placed::kXAt, p.x);
    getAt(r, placed::kYAt, p.y);
    getAt(r, placed::kTextAt, p.text);
    return p;
}

// Writes the named fields and no others, so bytes of the record that have no name here keep their
// contents through a read.
void encodePlaced(const PlacedText& p, std::byte* r) {
    putAt(r, placed::kScaleXAt, p.text_scale);
    putAt(r, placed::kColourAt, p.text_colour);
    putAt(r, placed::kOptionAAt, p.option_a);
    putAt(r, placed::kCentreAt, p.centre);
    putAt(r, placed::kBackgroundAt, p.background);
    putAt(r, placed::kOptionBAt, p.option_b);
    putAt(r, placed::kCentreWidthAt, p.centre_width);
    putAt(r, placed::kBackgroundColourAt, p.background_colour);
    putAt(r, placed::kProportionalAt, p.proportional);
    putAt(r, placed::kRightAlignAt, p.right_align);
    putAt(r, placed::kFontAt, p.font);
    putAt(r, placed::kXAt, p.x);
    putAt(r, placed::kYAt, p.y);
    putAt(r, placed::kTextAt, p.text);
}

using PlacedTable = decltype(SimState::placed_text_records);

Codec<PlacedTable> placedTextRecords() {
    using P = PlacedText;
    // The codec for one record works on the decoded PlacedText, so the ordinary field codecs can
    // be used for a layout that exists only as bytes.
    const Codec<P> line = record<P>({
        field("text_scale", &P::text_scale, floatPair()),
        field("text_colour", &P::text_colour, colour()),
        field("option_a", &P::option_a, flag8()),
        field("centre", &P::centre, flag8()),
        field("background", &P::background, flag8()),
        field("option_b", &P::option_b, flag8()),
        field("centre_width", &P::centre_width, real()),
        field("background_colour", &P::background_colour, colour()),
        field("proportional", &P::proportional, flag8()),
        field("right_align", &P::right_align, flag8()),
        field("font", &P::font, integer<std::uint16_t>()),
        field("x", &P::x, real()),
        field("y", &P::y, real()),
        field("text", &P::text, text16<tarn::placed_text::kTextChars>()),
    });
    // As constexpr values, count and bytes can be used in the closures below without being
    // captured.
    constexpr std::size_t count = tarn::kPlacedTextRecordCount;
    constexpr std::size_t bytes = tarn::kPlacedTextRecordBytes;
    Codec<PlacedTable> c;
    c.type = "record[" + std::to_string(count) + "]";
    c.fields = line.fields;
    c.read = [line](const Json& j, PlacedTable& table, ReadContext& ctx, const std::string& path) {
        if (!j.is_array()) fail(path, "expected an array, got " + jsonKind(j));
        if (j.size() > count) {
            fail(path, "an array of " + std::to_string(j.size()) + " items; there are only " + std::to_string(count));
        }
        for (std::size_t i = 0; i < j.size(); ++i) {
            // The table is one flat run of bytes; with 244 bytes to a record, item 2 starts at
            // byte 488.
            std::byte* r = table.data() + i * bytes;
            // Decoding first gives the fields that the JSON leaves out their present values.
            // Encoding happens after the read succeeds, so an item that fails leaves its own
            // record unchanged, although the items before it are already stored.
            PlacedText p = decodePlaced(r);
            line.read(j[i], p, ctx, pathIndex(path, i));
            encodePlaced(p, r);
        }
    };
    c.write = [line](JsonWriter& out, const PlacedTable& table, WriteContext& ctx) {
        out.beginArray();
        for (std::size_t i = 0; i < count; ++i) line.write(out, decodePlaced(table.data() + i * bytes), ctx);
        out.endArray();
    };
    return c;
}

// --- Records of the player and the world ------------------------------------

Codec<SimCharacter> character() {
    using C = SimCharacter;
    using tarn::WeaponSlot;
    const Codec<WeaponSlot> slot = record<WeaponSlot>({
        field("weapon_type", &WeaponSlot::weapon_type, integer<std::int32_t>()),
        field("ammo_in_clip", &WeaponSlot::ammo_in_clip, integer<std::int32_t>()),
        field("ammo_total", &WeaponSlot::ammo_total, integer<std::int32_t>()),
    });
    using Slots = WeaponSlot[tarn::kWeaponSlotCount];
    // Wrapped in nullable below, so a character can be without a wanted record, and giving one of
    // its fields creates it.
    const Codec<tarn::WantedRecord> wanted = record<tarn::WantedRecord>({
        field("wanted_level", &tarn::WantedRecord::wanted_level, integer<std::uint32_t>()),
        field("time_stamp", &tarn::WantedRecord::time_stamp, integer<std::uint32_t>()),
    });
    // Most parts lie inside the character's record member and need an accessor, while wanted
    // belongs to SimCharacter itself. The JSON shows them side by side, so their place in the
    // struct does not appear in scenarios.
    return record<C>({
        fieldAt<C, float>("health", [](C& c) -> float& { return c.record.health; }, real()),
        fieldAt<C, float>("armour", [](C& c) -> float& { return c.record.armour; }, real()),
        fieldAt<C, std::uint8_t>("current_weapon_slot", [](C& c) -> std::uint8_t& { return c.record.current_weapon_slot; },
                                 integer<std::uint8_t>()),
        fieldAt<C, Slots>("weapon_slots", [](C& c) -> Slots& { return c.record.weapon_slots; },
                          fixedArray<Slots>(slot, tarn::kWeaponSlotCount)),
        field("wanted", &C::wanted, nullable(wanted)),
        fieldAt<C, std::uint8_t>("sight_block_flag", [](C& c) -> std::uint8_t& { return c.record.sight_block_flag; },
                                 integer<std::uint8_t>()),
    });
}

Codec<SimPlayer> player() {
    using P = SimPlayer;
    // character is nullable: null takes the player's character away, and {"character": {"health":
    // 50}} on a player without one creates it with defaults for the rest.
    return record<P>({
        field("player_money", &P::player_money, integer<std::int32_t>()),
        field("player_max_health", &P::player_max_health, integer<std::uint8_t>()),
        field("player_max_armour", &P::player_max_armour, integer<std::uint8_t>()),
        field("character", &P::character, nullable(character())),
    });
}

Codec<SimVehicle> vehicle() {
    return record<SimVehicle>({
        field("radio_station", &SimVehicle::radio_station, integer<std::uint8_t>()),
        field("vehicle_test_character", &SimVehicle::vehicle_test_character, boolean()),
    });
}

Codec<tarn::ControllerRecord> controller() {
    // One codec serves both the current and the previous state, so a button added here becomes
    // available in both.
    const Codec<tarn::ControllerState> buttons = record<tarn::ControllerState>({
        field("hud_toggle_button", &tarn::ControllerState::hud_toggle_button, integer<std::int16_t>()),
    });
    return record<tarn::ControllerRecord>({
        field("current", &tarn::ControllerRecord::current, buttons),
        field("previous", &tarn::ControllerRecord::previous, buttons),
    });
}

Codec<tarn::OnscreenTimer> timer() {
    using T = tarn::OnscreenTimer;
    // active is a plain integer here, not a flag8: true is refused, and the value is written as a
    // number.
    return record<T>({
        field("label", &T::label, text8<tarn::kOnscreenLabelBytes>()),
        field("time_text", &T::time_text, text8<tarn::kOnscreenTextBytes>()),
        field("active", &T::active, integer<std::uint8_t>()),
    });
}

Codec<tarn::OnscreenCounter> counter() {
    using T = tarn::OnscreenCounter;
    return record<T>({
        field("value_text", &T::value_text, text8<tarn::kOnscreenTextBytes>()),
        field("display_kind", &T::display_kind, integer<std::uint16_t>()),
        field("label", &T::label, text8<tarn::kOnscreenLabelBytes>()),
        field("active", &T::active, integer<std::uint8_t>()),
    });
}

// --- The table -----------------------------------------------------------------

using S = SimState;
using U8 = std::uint8_t;
using I16 = std::int16_t;
using U16 = std::uint16_t;
using I32 = std::int32_t;
using U32 = std::uint32_t;

template <class M>
Field<S> var(const char* name, M S::*member, Codec<M> codec) {
    return field<S, M>(name, member, std::move(codec));
}

// The member pointer is not null for the TARN_NAME rows in makeTable, because the same rows fill
// kNameVariables.
Field<S> nameVar(const char* n) { return var(n, nameMember(n), name()); }

// A variable the host reads only when the plugin loads.
Field<S> loadOnly(Field<S> f) {
    // Only marks the row; apply acts on the mark, and only in the timeline stage.
    f.load_only = true;
    return f;
}

// The registry rows of the TARN_OWN variables, each with a codec of its own.
std::vector<Field<S>> ownRows() {
    constexpr std::size_t players = 256;  // current_player_index is 8-bit
    // The order of these rows has no effect on the output, since makeTable moves them into the
    // order of host_variables.def. Each name must match a TARN_OWN row there exactly.
    return {
        // Player and world.
        var("player_records", &S::player_records, vectorOf(player(), players)),
        var("player_vehicle", &S::player_vehicle, nullable(vehicle())),
        var("weapon_info", &S::weapon_clip_sizes, clipSizes()),
        var("ammo_display_suppressed", &S::ammo_display_suppressed, boolean()),
        var("pad_state_bytes", &S::pad_state_bytes, fixedArray<std::array<U8, 8>>(integer<U8>(), 8)),
        // Cameras and controllers.
        var("cameras", &S::cameras,
            fixedArray<std::array<tarn::CameraRecord, 3>>(
                record<tarn::CameraRecord>({field("camera_mode", &tarn::CameraRecord::camera_mode, integer<U16>())}), 3)),
        var("controllers", &S::controllers, fixedArray<std::array<tarn::ControllerRecord, 2>>(controller(), 2)),
        var("controller_test", &S::controller_test, fixedArray<std::array<bool, 2>>(boolean(), 2)),
        // Messages.
        var("subtitle_text", &S::subtitle_text, text16<tarn::kSubtitleChars>()),
        var("big_message_texts", &S::big_message_texts,
            fixedArray<decltype(S::big_message_texts)>(text16<tarn::kBigMessageChars>(), tarn::kBigMessageSlotCount)),
        var("message_slide_values", &S::message_slide_values,
            fixedArray<decltype(S::message_slide_values)>(real(), tarn::kBigMessageSlotCount)),
        var("message_in_use_times", &S::message_in_use_times,
            fixedArray<decltype(S::message_in_use_times)>(real(), tarn::kBigMessageSlotCount)),
        var("placed_text_records", &S::placed_text_records, placedTextRecords()),
        // Text box.
        var("text_box_text", &S::text_box_text, text16<tarn::kTextBoxChars>()),
        var("text_box_previous_text", &S::text_box_previous_text, text16<tarn::kTextBoxChars>()),
        var("text_box_shown_text", &S::text_box_shown_text, text16<tarn::kTextBoxChars>()),
        // Phone: clock, timer and counters.
        var("onscreen_timer", &S::onscreen_timer, timer()),
        var("onscreen_counters", &S::onscreen_counters,
            fixedArray<decltype(S::onscreen_counters)>(counter(), tarn::kOnscreenCounterCount)),
        var("counter_shown_flags", &S::counter_shown_flags,
            fixedArray<decltype(S::counter_shown_flags)>(integer<U8>(), tarn::kOnscreenCounterCount)),
        // The host's own HUD routines.
        loadOnly(var("hud_routines_locked", &S::hud_routines_locked, boolean())),
    };
}

// A plain variable's codec, from its type.
template <class T>
Codec<T> plainCodec() {
    if constexpr (std::is_same_v<T, float>) {
        return real();
    } else if constexpr (std::is_same_v<T, bool>) {
        // bool has a branch ahead of the integer one so that it is read and written as true or
        // false and not as a number.
        return boolean();
    } else {
        return integer<T>();
    }
}

// Every row in the order of host_variables.def.
std::vector<Field<S>> makeTable() {
    std::vector<Field<S>> own = ownRows();
    std::vector<Field<S>> t;
    const auto takeOwn = [&](std::string_view name) {
        const auto it = std::find_if(own.begin(), own.end(), [&](const Field<S>& f) { return f.name == name; });
        // A TARN_OWN row without a codec stops the build of the table. As the table is made at
        // start-up, the mistake shows when the program starts and not when the variable is first
        // used.
        if (it == own.end()) throw std::logic_error("host variable " + std::string(name) + " has no row of its own");
        t.push_back(std::move(*it));
        // Removing a row once it is taken leaves only unclaimed rows for the check at the end, and
        // makes a second TARN_OWN row of the same name fail too.
        own.erase(it);
    };
// Each macro turns its kind of row into one statement, so including the list once appends the
// plain, name and own variables in their listed order.
#define TARN_VAR(name, type, access, start) t.push_back(var(#name, &S::name, plainCodec<type>()));
#define TARN_NAME(name, access) t.push_back(nameVar(#name));
#define TARN_OWN(name) takeOwn(#name);
#include "boundary/host_variables.def"
    // The opposite check: a codec in ownRows that no TARN_OWN row names would otherwise be dropped
    // unnoticed.
    if (!own.empty()) throw std::logic_error("host variable " + own.front().name + " has no TARN_OWN row");
    return t;
}

const std::vector<Field<S>> kTable = makeTable();

const std::vector<Field<S>>& table() { return kTable; }

// A plain search by exact name; null means unknown. The table is const after it is built, so the
// pointer stays good while the program runs.
const Field<S>* find(std::string_view variable) {
    for (const Field<S>& f : table()) {
        if (f.name == variable) return &f;
    }
    return nullptr;
}

// Uses a context of its own, so a name is written as its text and not as same_as, and two name ids
// with the same text give equal JSON.
std::string valueJson(const Field<S>& f, const SimState& state) {
    std::string out;
    JsonWriter w(out);
    WriteContext ctx{state, f.name, {}};
    f.write(w, state, ctx);
    return out;
}

}  // namespace

void apply(const ScenarioJson& host, SimState& state, const std::string& path, Stage stage) {
    if (!host.is_object()) fail(path, "expected an object of host variables, got " + jsonKind(host));
    ReadContext ctx{state, "", {}};
    for (const auto& [key, value] : host.items()) {
        const std::string at = pathKey(path, key);
        const Field<S>* f = find(key);
        if (f == nullptr) fail(at, "unknown host variable");
        // Must be set before the read, because the name codec records it as the target of a link
        // and compares it with the source.
        ctx.variable = key;
        if (f->load_only && stage == Stage::timeline) {
            // The value is read into a copy so that it is fully checked, and partial values merge
            // as usual, while the real state stays untouched. Giving the value the variable
            // already has is accepted and does nothing.
            SimState changed = state;
            // A separate context sends new name buffers to the copy and keeps any links out of the
            // list that is resolved below.
            ReadContext scratch{changed, key, {}};
            f->read(value, changed, scratch, at);
            if (valueJson(*f, changed) != valueJson(*f, state)) {
                fail(at, "takes effect only when the plugin loads; set it in the scenario's \"host\"");
            }
            continue;
        }
        f->read(value, state, ctx, at);
    }
    // {"same_as": NAME}: the buffer NAME holds once the plain values are set.
    for (const auto& link : ctx.same_as) {
        // Refuses chains and cycles: if a is the same as b, then b may not be given by same_as in
        // the same object. With that ruled out, no link depends on another and their order does
        // not matter.
        for (const auto& other : ctx.same_as) {
            if (other.target == link.source) {
                fail(pathKey(link.path, "same_as"), "\"" + link.source + "\" is itself set by same_as here");
            }
        }
    }
    std::vector<std::pair<NameId SimState::*, NameId>> resolved;
    // The source ids are looked up after the plain values, so {"b": {"same_as": "a"}, "a": "x"}
    // gives b the new buffer of a. A source that this object does not mention supplies the buffer
    // it already had.
    for (const auto& link : ctx.same_as) resolved.emplace_back(nameMember(link.target), state.*nameMember(link.source));
    for (const auto& [member, id] : resolved) state.*member = id;
}

void write(JsonWriter& out, const SimState& state) {
    // One context serves the whole table, so that the name codec remembers which variable was
    // first written with each buffer.
    WriteContext ctx{state, "", {}};
    out.beginObject();
    for (const Field<S>& f : table()) {
        out.key(f.name);
        ctx.variable = f.name;
        f.write(out, state, ctx);
    }
    out.endObject();
}

std::vector<VarDoc> describe() {
    std::vector<VarDoc> docs;
    for (const Field<S>& f : table()) docs.push_back(f.doc);
    return docs;
}

// An unknown variable gives an empty text and no exception, unlike apply; even a null value gives
// the text null, so the two cases can be told apart.
std::string defaultJson(std::string_view variable) {
    const Field<S>* f = find(variable);
    if (f == nullptr) return "";
    // The defaults come from a freshly constructed SimState, so they follow its initial values
    // without a second list to keep in step.
    const SimState defaults;
    return valueJson(*f, defaults);
}

}  // namespace host_vars
}  // namespace tarnhost
