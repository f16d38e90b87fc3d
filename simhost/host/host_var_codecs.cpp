// The registry's codecs of numbers, texts, names, colours and the records of
// the player and the world.
#include "simhost/host/host_var_codecs.h"

#include <cmath>

#include "simhost/formats/text_utf.h"

namespace tarn::simhost::host_vars {

namespace {

// The name variables, in the order the snapshot writes them: a name that
// points at the same buffer as an earlier one is written as {"same_as": earlier}.
constexpr std::pair<const char*, NameId SimState::*> kNameVariables[] = {
#define TARN_VAR(name, type, access, start)
#define TARN_NAME(name, access) {#name, &SimState::name},
#define TARN_OWN(name)
#include "boundary/host_variables.def"
};

}  // namespace

// Matches the whole name, case included, against a table generated from host_variables.def, so a
// variable added there with TARN_NAME is found without an edit here. The result is a pointer to
// member: it names a field of SimState and needs a state to be applied to.
NameId SimState::*nameMember(std::string_view name) {
    for (const auto& [n, member] : kNameVariables) {
        if (name == n) return member;
    }
    return nullptr;
}

// JSON has no literal for infinities or NaN, so these three come as strings, spelled exactly like
// this. Any other string is refused, even one that holds digits such as "1.5".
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
    // Narrowing turns a finite double that is too large into an infinity: 1e39 is finite as a
    // double but lies past the float limit of about 3.4e38. Testing both values catches that case.
    // Lost precision is accepted, so 16777217 is stored as 16777216.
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
        // Strict on purpose of the type: 0 and 1 are refused here, while flag8 takes them as well
        // as true and false.
        if (!j.is_boolean()) fail(path, "expected a boolean, got " + jsonKind(j));
        v = j.get<bool>();
    };
    c.write = [](JsonWriter& out, const bool& v, WriteContext&) { out.boolean(v); };
    return c;
}

Codec<std::uint8_t> flag8() {
    Codec<std::uint8_t> c = integer<std::uint8_t>();
    c.type = "flag8";
    // The capture copies the plain integer reader before c.read is replaced, so the new reader can
    // hand numbers on to it without calling itself.
    c.read = [r = c.read](const Json& j, std::uint8_t& v, ReadContext& ctx, const std::string& path) {
        if (j.is_boolean()) {
            v = j.get<bool>() ? 1 : 0;
            return;
        }
        // Checked ahead of the integer reader only so that the message mentions booleans too. The
        // range stays with that reader: 256 passes this line and is refused by the next.
        if (!j.is_number_integer()) fail(path, "expected a boolean or an integer 0..255, got " + jsonKind(j));
        r(j, v, ctx, path);
    };
    c.write = [](JsonWriter& out, const std::uint8_t& v, WriteContext&) {
        // Only 0 and 1 have a boolean form. A byte such as 2 is written as a number, since writing
        // it as true would read back as 1.
        if (v <= 1) {
            out.boolean(v == 1);
        } else {
            out.integer(v);
        }
    };
    return c;
}

// The reference points into `j`, so it is valid only while that JSON value lives and is not
// changed. `what` completes the error message, as in "expected a text, got ...".
const std::string& readString(const Json& j, const std::string& path, const char* what) {
    if (!j.is_string()) fail(path, std::string("expected ") + what + ", got " + jsonKind(j));
    return j.get_ref<const std::string&>();
}

std::u16string readWide(const Json& j, const std::string& path) {
    std::u16string wide;
    if (!wideFromUtf8(readString(j, path, "a text"), wide)) fail(path, "the text is not UTF-8");
    return wide;
}

Codec<NameId> name() {
    Codec<NameId> c;
    c.type = "name";
    c.read = [](const Json& j, NameId& v, ReadContext& ctx, const std::string& path) {
        if (j.is_null()) {
            // A negative id stands for a null name pointer; the writer below turns it back into
            // null.
            v = -1;
            return;
        }
        if (j.is_string()) {
            v = ctx.state.makeName(readWide(j, path));
            return;
        }
        // The object must hold same_as and nothing else. With a second key it falls through to the
        // error at the end instead of having that key ignored.
        if (j.is_object() && j.size() == 1 && j.contains("same_as")) {
            const std::string sourcePath = pathKey(path, "same_as");
            const std::string& source = readString(j["same_as"], sourcePath, "the name of a name variable");
            if (nameMember(source) == nullptr) fail(sourcePath, "\"" + source + "\" is not a name variable");
            if (source == ctx.variable) fail(sourcePath, "a name cannot be the same as itself");
            // The source variable may not have been read yet, so its buffer is not looked up here.
            // The request is queued in the context and `v` keeps its old value until the queue is
            // worked through; the path is kept along with it.
            ctx.same_as.push_back({ctx.variable, source, path});
            return;
        }
        fail(path, "expected a text, null or {\"same_as\": NAME}, got " + jsonKind(j));
    };
    c.write = [](JsonWriter& out, const NameId& v, WriteContext& ctx) {
        // The sign is tested first, so the cast to an unsigned index only ever sees zero or more.
        // An id past the end of the name list is written as null as well.
        if (v < 0 || static_cast<std::size_t>(v) >= ctx.state.names.size()) {
            out.null();
            return;
        }
        // emplace keeps the first holder of a buffer and reports whether this variable became it.
        // If A and then B hold id 3, A writes the text and B writes {"same_as": "A"}. The result
        // therefore depends on the order of writing, and one context has to serve all the names of
        // a snapshot.
        const auto [it, fresh] = ctx.name_holders.emplace(v, ctx.variable);
        // A variable that meets its own entry writes the text again, because the reader refuses a
        // name that refers to itself.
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
        if (!j.is_array() || j.size() != 4) fail(path, "expected a colour [r, g, b, a], got " + jsonKind(j));
        // The addresses follow the order of the JSON array, so item 2 lands in `b` and an error in
        // it carries the path of that item.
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
        if (!j.is_array() || j.size() != 2) fail(path, "expected a pair [x, y], got " + jsonKind(j));
        // Items go through readFloat, so each of the two may also be "inf", "-inf" or "nan".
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
            // The length is checked before the table is resized, so an oversized array allocates
            // nothing here.
            if (j.size() > kMaxWeaponTypes) {
                fail(path, "an array of " + std::to_string(j.size()) + " weapon types; at most " +
                               std::to_string(kMaxWeaponTypes));
            }
            // Replaces the old table entirely: an array of two items on a table of five leaves two
            // entries.
            v.assign(j.size(), 0);
            for (std::size_t i = 0; i < j.size(); ++i) size.read(j[i], v[i], ctx, pathIndex(path, i));
            return;
        }
        if (!j.is_object()) fail(path, "expected an array or an object of clip sizes, got " + jsonKind(j));
        for (const auto& [key, value] : j.items()) {
            std::size_t type = 0;
            // Four characters are enough for every valid type and keep the accepted numbers at
            // 9999 or less, well clear of overflow. Leading zeros are allowed, so "0007" means
            // type 7.
            bool digits = !key.empty() && key.size() <= 4;
            for (const char ch : key) {
                digits = digits && ch >= '0' && ch <= '9';
                // Runs for non-digits too. The arithmetic is unsigned and merely wraps, and the
                // value is not used once `digits` is false.
                type = type * 10 + static_cast<std::size_t>(ch - '0');
            }
            if (!digits || type >= kMaxWeaponTypes) {
                fail(pathKey(path, key), "a weapon type is a number 0.." + std::to_string(kMaxWeaponTypes - 1));
            }
            // Growing comes before reading, since the value is read straight into its slot. On a
            // table of three, {"5": 30} makes six entries: types 3 and 4 get 0 and type 5 gets 30.
            // Other existing entries stay.
            if (type >= v.size()) v.resize(type + 1, 0);
            size.read(value, v[type], ctx, pathKey(path, key));
        }
    };
    // Writes the array form, so reading a snapshot back replaces the table rather than merging
    // into it.
    c.write = [](JsonWriter& out, const std::vector<std::int32_t>& v, WriteContext&) {
        out.beginArray();
        for (const std::int32_t s : v) out.integer(s);
        out.endArray();
    };
    return c;
}

// ---- Records of the player and the world

Codec<SimCharacter> character() {
    using C = SimCharacter;
    using tarn::WeaponSlot;
    // Fields missing from the JSON keep their values, so {"ammo_in_clip": 5} changes one number of
    // a slot.
    const Codec<WeaponSlot> slot = record<WeaponSlot>({
        field("weapon_type", &WeaponSlot::weapon_type, integer<std::int32_t>()),
        field("ammo_in_clip", &WeaponSlot::ammo_in_clip, integer<std::int32_t>()),
        field("ammo_total", &WeaponSlot::ammo_total, integer<std::int32_t>()),
    });
    using Slots = WeaponSlot[tarn::kWeaponSlotCount];
    const Codec<tarn::WantedRecord> wanted = record<tarn::WantedRecord>({
        field("wanted_level", &tarn::WantedRecord::wanted_level, integer<std::uint32_t>()),
        field("time_stamp", &tarn::WantedRecord::time_stamp, integer<std::uint32_t>()),
    });
    // Most fields sit one level down in c.record, where a pointer to a member of SimCharacter
    // cannot reach, hence the accessors. `wanted` is a direct, optional member and uses field. The
    // JSON shows them all at one level.
    return record<C>({
        fieldAt<C, float>(
            "health", [](C& c) -> float& { return c.record.health; }, real()),
        fieldAt<C, float>(
            "armour", [](C& c) -> float& { return c.record.armour; }, real()),
        fieldAt<C, std::uint8_t>(
            "current_weapon_slot", [](C& c) -> std::uint8_t& { return c.record.current_weapon_slot; },
            integer<std::uint8_t>()),
        fieldAt<C, Slots>(
            "weapon_slots", [](C& c) -> Slots& { return c.record.weapon_slots; },
            fixedArray<Slots>(slot, tarn::kWeaponSlotCount)),
        field("wanted", &C::wanted, nullable(wanted)),
        fieldAt<C, std::uint8_t>(
            "sight_block_flag", [](C& c) -> std::uint8_t& { return c.record.sight_block_flag; },
            integer<std::uint8_t>()),
    });
}

Codec<SimPlayer> player() {
    using P = SimPlayer;
    // For a player without a character, {"character": {"wanted": null}} first creates one with its
    // defaults and then leaves it without a wanted record.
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
    // One codec serves both states. They are read independently: giving only "current" leaves
    // "previous" as it was.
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
    // The text buffers have fixed sizes, and a text that fills one completely has no zero byte
    // after it. `active` is a plain integer here, so it is written as a number and true is
    // refused.
    return record<T>({
        field("label", &T::label, text8<tarn::kOnscreenLabelBytes>()),
        field("time_text", &T::time_text, text8<tarn::kOnscreenTextBytes>()),
        field("active", &T::active, integer<std::uint8_t>()),
    });
}

Codec<tarn::OnscreenCounter> counter() {
    using T = tarn::OnscreenCounter;
    // The order of this list is the order of the keys in a snapshot. Reading looks fields up by
    // name, so a scenario may give them in any order.
    return record<T>({
        field("value_text", &T::value_text, text8<tarn::kOnscreenTextBytes>()),
        field("display_kind", &T::display_kind, integer<std::uint16_t>()),
        field("label", &T::label, text8<tarn::kOnscreenLabelBytes>()),
        field("active", &T::active, integer<std::uint8_t>()),
    });
}

}  // namespace tarn::simhost::host_vars
