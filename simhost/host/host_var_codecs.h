// The registry's codecs: how each kind of host value is read from a
// scenario's JSON and written into a snapshot. Used by the registry
// (host_vars.cpp) only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "simhost/host/host_vars.h"
#include "simhost/scenario/json_path.h"
#include "simhost/host/sim_state.h"
#include "simhost/formats/text_utf.h"
#include "simhost/formats/trace_json.h"

namespace tarn::simhost::host_vars {

using Json = ScenarioJson;

// The member of a name variable, or null.
NameId SimState::*nameMember(std::string_view name);

struct ReadContext {
    SimState& state;
    std::string variable;  // the top-level variable being read
    struct SameAs {
        std::string target;
        std::string source;
        std::string path;
    };
    std::vector<SameAs> same_as;
};

struct WriteContext {
    const SimState& state;
    std::string variable;
    std::map<NameId, std::string> name_holders;  // buffer -> first variable written with it
};

// How one kind of value is read and written.
template <class T>
struct Codec {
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

template <class S, class M>
Field<S> field(std::string name, M S::*member, Codec<M> codec) {
    return fieldAt<S, M>(
        std::move(name), [member](S& s) -> M& { return s.*member; }, std::move(codec));
}

// ---- Scalars

template <class T>
Codec<T> integer() {
    constexpr auto lo = std::numeric_limits<T>::min();
    constexpr auto hi = std::numeric_limits<T>::max();
    const std::string range =
        std::to_string(static_cast<long long>(lo)) + ".." + std::to_string(static_cast<unsigned long long>(hi));
    Codec<T> c;
    c.type = std::string(std::is_signed_v<T> ? "int" : "uint") + std::to_string(8 * sizeof(T));
    c.read = [range](const Json& j, T& v, ReadContext&, const std::string& path) {
        if (!j.is_number_integer()) fail(path, "expected an integer " + range + ", got " + jsonKind(j));
        if (j.is_number_unsigned()) {
            const auto u = j.get<std::uint64_t>();
            if (std::cmp_greater(u, hi)) fail(path, std::to_string(u) + " is out of range " + range);
            v = static_cast<T>(u);
        } else {
            const auto s = j.get<std::int64_t>();
            if (std::cmp_less(s, lo) || std::cmp_greater(s, hi)) {
                fail(path, std::to_string(s) + " is out of range " + range);
            }
            v = static_cast<T>(s);
        }
    };
    c.write = [](JsonWriter& out, const T& v, WriteContext&) { out.integer(static_cast<std::int64_t>(v)); };
    return c;
}

float readFloat(const Json& j, const std::string& path);
Codec<float> real();
Codec<bool> boolean();
// An 8-bit flag byte: true / false, or any byte value. Written as a boolean
// when it is 0 or 1.
Codec<std::uint8_t> flag8();
const std::string& readString(const Json& j, const std::string& path, const char* what);
std::u16string readWide(const Json& j, const std::string& path);

// A 16-bit text buffer of N characters: read up to its first 0, or all N.
template <std::size_t N>
Codec<std::array<char16_t, N>> text16() {
    Codec<std::array<char16_t, N>> c;
    c.type = "text[" + std::to_string(N) + "]";
    c.read = [](const Json& j, std::array<char16_t, N>& v, ReadContext&, const std::string& path) {
        const std::u16string wide = readWide(j, path);
        if (wide.size() > N) {
            fail(path, "a text of " + std::to_string(wide.size()) + " characters does not fit the buffer of " +
                           std::to_string(N));
        }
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
    c.read = [](const Json& j, char(&v)[N], ReadContext&, const std::string& path) {
        const std::u16string wide = readWide(j, path);
        for (const char16_t ch : wide) {
            if (ch > 0xFF) {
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
    c.write = [](JsonWriter& out, const char(&v)[N], WriteContext&) {
        std::u16string wide;
        for (std::size_t i = 0; i < N && v[i] != '\0'; ++i) wide.push_back(static_cast<unsigned char>(v[i]));
        out.string(utf8FromWide(wide));
    };
    return c;
}

// A name pointer: a new buffer holding the text, null, or the buffer another
// name variable holds ({"same_as": NAME}).
Codec<NameId> name();
Codec<tarn::Rgba> colour();
Codec<std::array<float, 2>> floatPair();

// ---- Composites

template <class S>
Codec<S> record(std::vector<Field<S>> fields) {
    Codec<S> c;
    c.type = "record";
    for (const Field<S>& f : fields) c.fields.push_back(f.doc);
    auto shared = std::make_shared<const std::vector<Field<S>>>(std::move(fields));
    c.read = [shared](const Json& j, S& v, ReadContext& ctx, const std::string& path) {
        if (!j.is_object()) fail(path, "expected a record (an object), got " + jsonKind(j));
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
    Codec<A> c;
    c.type = item.type + "[" + std::to_string(count) + "]";
    c.fields = item.fields;
    c.read = [item, count](const Json& j, A& v, ReadContext& ctx, const std::string& path) {
        if (!j.is_array()) fail(path, "expected an array, got " + jsonKind(j));
        if (j.size() > count) {
            fail(path, "an array of " + std::to_string(j.size()) + " items; there are only " + std::to_string(count));
        }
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
        if (j.size() > maxCount) {
            fail(path, "an array of " + std::to_string(j.size()) + " items; at most " + std::to_string(maxCount));
        }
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

// weapon_info: the clip size of each weapon type (see clipSizes in the codecs).
Codec<std::vector<std::int32_t>> clipSizes();

// The placed text lines: named fields over the raw records.
Codec<decltype(SimState::placed_text_records)> placedTextRecords();

// Records of the player and the world.
Codec<SimCharacter> character();
Codec<SimPlayer> player();
Codec<SimVehicle> vehicle();
Codec<tarn::ControllerRecord> controller();
Codec<tarn::OnscreenTimer> timer();
Codec<tarn::OnscreenCounter> counter();

}  // namespace tarn::simhost::host_vars
