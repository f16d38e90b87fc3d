// The registry of host variables: the table, built from the rows of
// boundary/host_variables.def, and what it does with a state.
#include "simhost/host/host_vars.h"

#include <algorithm>
#include <stdexcept>

#include "simhost/host/host_var_codecs.h"

namespace tarn::simhost {
namespace host_vars {
namespace {

// ---- The table

using S = SimState;
using U8 = std::uint8_t;
using I16 = std::int16_t;
using U16 = std::uint16_t;
using I32 = std::int32_t;
using U32 = std::uint32_t;

// M is deduced from both the member pointer and the codec, so a row whose codec handles another
// type does not compile.
template <class M>
Field<S> var(const char* name, M S::*member, Codec<M> codec) {
    return field<S, M>(name, member, std::move(codec));
}

// The member comes from nameMember(), the same lookup apply() uses to resolve same_as, so both
// agree on which member a name means.
Field<S> nameVar(const char* n) { return var(n, nameMember(n), name()); }

// A variable the host reads only when the plugin loads.
Field<S> loadOnly(Field<S> f) {
    // Only apply() at Stage::timeline looks at this flag; at the scenario's start the variable is
    // read like the others.
    f.load_only = true;
    return f;
}

// The registry rows of the TARN_OWN variables, each with a codec of its own.
std::vector<Field<S>> ownRows() {
    constexpr std::size_t players = 256;  // current_player_index is 8-bit
    // The order here is free: makeTable() picks these rows by name, and the table follows
    // host_variables.def.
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
                record<tarn::CameraRecord>({field("camera_mode", &tarn::CameraRecord::camera_mode, integer<U16>())}),
                3)),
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
    // The match is on the exact type. bool needs its own branch because the last one takes
    // whatever remains: std::uint8_t, for example, ends at integer<std::uint8_t>().
    if constexpr (std::is_same_v<T, float>) {
        return real();
    } else if constexpr (std::is_same_v<T, bool>) {
        return boolean();
    } else {
        return integer<T>();
    }
}

// Every row in the order of host_variables.def.
std::vector<Field<S>> makeTable() {
    std::vector<Field<S>> own = ownRows();
    std::vector<Field<S>> t;
    // Moves a row out of `own` and erases it, so a name listed twice under TARN_OWN throws just
    // like one without a row.
    const auto takeOwn = [&](std::string_view name) {
        const auto it = std::find_if(own.begin(), own.end(), [&](const Field<S>& f) { return f.name == name; });
        if (it == own.end()) throw std::logic_error("host variable " + std::string(name) + " has no row of its own");
        t.push_back(std::move(*it));
        own.erase(it);
    };
// Each line of the .def file becomes one push_back. The one token gives both the JSON key and the
// SimState member, so the two cannot drift apart.
#define TARN_VAR(name, type, access, start) t.push_back(var(#name, &S::name, plainCodec<type>()));
#define TARN_NAME(name, access) t.push_back(nameVar(#name));
#define TARN_OWN(name) takeOwn(#name);
#include "boundary/host_variables.def"
    // Rows left over were never asked for by the .def file. Without this check such a variable
    // would silently be missing from scenarios and snapshots.
    if (!own.empty()) throw std::logic_error("host variable " + own.front().name + " has no TARN_OWN row");
    return t;
}

// Built during static initialisation, so an exception from makeTable() ends the program through
// std::terminate instead of reaching a caller. Static initialisers in other source files must not
// rely on the table being ready.
const std::vector<Field<S>> kTable = makeTable();

const std::vector<Field<S>>& table() { return kTable; }

// Exact match, or null when the name is unknown; apply() turns null into an error and
// defaultJson() into an empty string. The pointer stays valid because the table never changes once
// built.
const Field<S>* find(std::string_view variable) {
    for (const Field<S>& f : table()) {
        if (f.name == variable) return &f;
    }
    return nullptr;
}

// Gives the bare value without its key. apply() compares two states by this text, so no equality
// operator is needed for each variable's type.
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
    // One context serves the whole loop, so the same_as links of all variables gather in it and
    // can be resolved together at the end. Values go into `state` as their keys are met, so after
    // an exception it may hold part of the object.
    ReadContext ctx{state, "", {}};
    for (const auto& [key, value] : host.items()) {
        const std::string at = pathKey(path, key);
        const Field<S>* f = find(key);
        if (f == nullptr) fail(at, "unknown host variable");
        ctx.variable = key;
        // The value is read into a copy of the state, with a context of its own so that nothing
        // from the trial reaches the real one. Restating the current value is allowed: with
        // hud_routines_locked false, a timeline entry may say false again, but true fails.
        if (f->load_only && stage == Stage::timeline) {
            SimState changed = state;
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
        // Links may not form chains: if A is the same as B and B the same as C, the link of A
        // finds B among the targets and fails. A name linked to itself is caught too, as the inner
        // loop also visits the link being checked.
        for (const auto& other : ctx.same_as) {
            if (other.target == link.source) {
                fail(pathKey(link.path, "same_as"), "\"" + link.source + "\" is itself set by same_as here");
            }
        }
    }
    // Runs after the key loop, so a source given in the same object counts wherever its key
    // stands. The NameId is copied, which leaves both variables holding the same id.
    std::vector<std::pair<NameId SimState::*, NameId>> resolved;
    for (const auto& link : ctx.same_as) resolved.emplace_back(nameMember(link.target), state.*nameMember(link.source));
    for (const auto& [member, id] : resolved) state.*member = id;
}

void write(JsonWriter& out, const SimState& state) {
    WriteContext ctx{state, "", {}};
    out.beginObject();
    for (const Field<S>& f : table()) {
        out.key(f.name);
        // Set before the codec runs, since the context is shared by all rows and would otherwise
        // still name the previous one.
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

std::string defaultJson(std::string_view variable) {
    const Field<S>* f = find(variable);
    if (f == nullptr) return "";
    // The defaults are SimState's own initial values, so there is no second list to keep in step.
    const SimState defaults;
    return valueJson(*f, defaults);
}

}  // namespace host_vars
}  // namespace tarn::simhost
