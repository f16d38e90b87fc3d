// The simulated host's state views: the records, texts and answers it hands
// the plugin, made from its state, and the host texts the plugin writes back.
#include <cstdint>

#include "simhost/host/sim_host.h"

namespace tarn::simhost {

// ---- Names

tarn::HostTextRef SimHost::nameRef(NameId id) {
    // Covers -1, the null name, and ids past the end; the sign is tested before the cast to an
    // unsigned index.
    if (id < 0 || static_cast<std::size_t>(id) >= state.names.size()) return tarn::HostTextRef{nullptr, 0};
    const std::u16string& text = state.names[static_cast<std::size_t>(id)];
    // Points straight into the stored string. Short strings can keep their characters inside the
    // string object, so this relies on the deque not moving its elements when makeName appends.
    return tarn::HostTextRef{text.data(), static_cast<std::uint32_t>(text.size())};
}

NameId SimHost::nameIdOf(tarn::HostTextRef ref) const {
    if (ref.chars == nullptr) return -1;
    for (std::size_t i = 0; i < state.names.size(); ++i) {
        // Matched by address, not by content: two names with equal text keep their own ids, and a
        // pointer to any other buffer, or into the middle of a name, gives -1.
        if (state.names[i].data() == ref.chars) return static_cast<NameId>(i);
    }
    return -1;
}

void SimHost::syncName(bool toPlugin, NameId& id, tarn::HostTextRef& kept) {
    // Outward, the id in the state becomes a text reference; inward, the kept reference becomes an
    // id again. Running the inward step without an earlier outward one would overwrite the state
    // from stale references.
    if (toPlugin) {
        kept = nameRef(id);
    } else {
        id = nameIdOf(kept);
    }
}

void SimHost::syncNames(bool toPlugin) {
#define TARN_VAR(name, type, access, start)
// Expanded once per host text in the included list; the access tag decides at compile time whether
// the text takes part.
#define TARN_NAME(name, access) \
    if constexpr (TARN_HOST_WRITES_##access) syncName(toPlugin, state.name, name##_);
#define TARN_OWN(name)
#include "boundary/host_variables.def"
}

// ---- Player and world

std::span<tarn::PlayerRecord> SimHost::player_records() {
    // The views are rebuilt on every call, also through player_character and
    // player0_character_ptr, so a span from an earlier call should not be kept.
    player_views_.clear();
    for (SimPlayer& p : state.player_records) {
        tarn::CharacterRecord* character = nullptr;
        if (p.character) {
            // Set again at each hand-out because the wanted record lies inside the SimCharacter:
            // after a copy or a vector reallocation the old pointer would still name the previous
            // place.
            p.character->record.wanted = p.character->wanted ? &*p.character->wanted : nullptr;
            character = &p.character->record;
        }
        player_views_.push_back(
            tarn::PlayerRecord{character, p.player_money, p.player_max_health, p.player_max_armour});
    }
    return player_views_;
}

tarn::CharacterRecord* SimHost::player_character() {
    std::span<tarn::PlayerRecord> players = player_records();
    const std::size_t index = state.current_player_index;
    // With one player, index 0 gives that player's character and index 1 gives null; a player
    // without a character gives null too.
    return index < players.size() ? players[index].character : nullptr;
}

tarn::CharacterRecord* SimHost::player0_character_ptr() {
    std::span<tarn::PlayerRecord> players = player_records();
    return players.empty() ? nullptr : players[0].character;
}

tarn::VehicleRecord* SimHost::player_vehicle() {
    if (!state.player_vehicle) return nullptr;
    // Only the radio station is refreshed, in one shared view, so each call returns the same
    // address and a plugin's write to the view does not reach the state.
    vehicle_view_.radio_station = state.player_vehicle->radio_station;
    return &vehicle_view_;
}

bool SimHost::vehicle_test_character(tarn::VehicleRecord* vehicle, tarn::CharacterRecord* character) {
    // The pointers are only checked for null, not matched to the current vehicle or player; the
    // answer itself is the flag set in the state.
    return vehicle != nullptr && character != nullptr && state.player_vehicle &&
           state.player_vehicle->vehicle_test_character;
}

const tarn::WeaponInfo* SimHost::weapon_info(std::int32_t weapon_type) {
    if (weapon_type < 0 || static_cast<std::size_t>(weapon_type) >= state.weapon_clip_sizes.size()) return nullptr;
    // One view serves all weapon types: after asking for a type with clip size 30 and then one
    // with 7, both returned pointers read 7. Use the value before the next call.
    weapon_info_view_.clip_size = state.weapon_clip_sizes[static_cast<std::size_t>(weapon_type)];
    return &weapon_info_view_;
}

bool SimHost::ammo_display_suppressed() { return state.ammo_display_suppressed; }

// These spans look directly into the state, so later changes to it show through a span already
// handed out.
std::span<const std::uint8_t> SimHost::pad_state_bytes() { return state.pad_state_bytes; }
std::span<const tarn::CameraRecord> SimHost::cameras() { return state.cameras; }
std::span<const tarn::ControllerRecord> SimHost::controllers() { return state.controllers; }

bool SimHost::controller_test(std::int32_t controller) {
    // The range test must come first: with two entries, controllers 0 and 1 are looked up, while
    // -1 and 2 answer false.
    return controller >= 0 && static_cast<std::size_t>(controller) < state.controller_test.size() &&
           state.controller_test[static_cast<std::size_t>(controller)];
}

// ---- Messages, text box and phone

std::span<const char16_t> SimHost::subtitle_text() { return state.subtitle_text; }
// A writable span over the state's own array: what the plugin writes is in the state at once, with
// no sync step as for names.
std::span<float> SimHost::message_slide_values() { return state.message_slide_values; }
std::span<float> SimHost::message_in_use_times() { return state.message_in_use_times; }
std::span<const std::byte> SimHost::placed_text_records() { return state.placed_text_records; }
std::span<const char16_t> SimHost::text_box_text() { return state.text_box_text; }
std::span<char16_t> SimHost::text_box_previous_text() { return state.text_box_previous_text; }
std::span<char16_t> SimHost::text_box_shown_text() { return state.text_box_shown_text; }
const tarn::OnscreenTimer& SimHost::onscreen_timer() { return state.onscreen_timer; }
std::span<const tarn::OnscreenCounter> SimHost::onscreen_counters() { return state.onscreen_counters; }
std::span<std::uint8_t> SimHost::counter_shown_flags() { return state.counter_shown_flags; }

std::span<char16_t> SimHost::big_message_text(std::size_t slot) {
    // A slot out of range gives an empty span, so callers must check the size before indexing.
    if (slot >= state.big_message_texts.size()) return {};
    return state.big_message_texts[slot];
}

}  // namespace tarn::simhost
