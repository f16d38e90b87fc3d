// Every host variable of the simulated host game, as plain data. Scenarios
// set them, the host's operations read and advance them, and a snapshot of
// them closes every frame of a trace.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "boundary/host_game.h"

namespace tarn::simhost {

using tarn::CameraRecord;
using tarn::ControllerRecord;
using tarn::OnscreenCounter;
using tarn::OnscreenTimer;

// A character record and its wanted record. The record's `wanted` pointer is
// set by the host each time it hands the record out.
struct SimCharacter {
    tarn::CharacterRecord record{100.0f, 0.0f, 0, {}, nullptr, 0};
    std::optional<tarn::WantedRecord> wanted = tarn::WantedRecord{0, 0};  // none: no wanted record
};

struct SimPlayer {
    std::optional<SimCharacter> character = SimCharacter{};  // none: no character
    std::int32_t player_money = 0;
    std::uint8_t player_max_health = 100;
    std::uint8_t player_max_armour = 100;
};

struct SimVehicle {
    std::uint8_t radio_station = 0;
    bool vehicle_test_character = true;  // what the host's vehicle test answers
};

// A name the host points at. Each assignment from a scenario makes a new
// buffer, so the same text set again is a new pointer.
using NameId = std::int32_t;  // index into SimState::names, -1 = null

struct SimState {
    // The plain variables and host texts of host_variables.def, at their
    // start values; a host text is an id into `names`.
#define TARN_VAR(name, type, access, start) type name = start;
#define TARN_NAME(name, access) NameId name = -1;
#define TARN_OWN(name)
#include "boundary/host_variables.def"

    // Player and world.
    std::vector<SimPlayer> player_records = {SimPlayer{}};
    std::optional<SimVehicle> player_vehicle;                                        // none: on foot
    std::vector<std::int32_t> weapon_clip_sizes = std::vector<std::int32_t>(64, 0);  // weapon_info by type
    bool ammo_display_suppressed = false;
    std::array<std::uint8_t, 8> pad_state_bytes{};

    // Cameras and controllers.
    std::array<CameraRecord, 3> cameras{};
    std::array<ControllerRecord, 2> controllers{};
    std::array<bool, 2> controller_test{};  // what controller_test answers per controller

    // Every name buffer ever made (stable addresses); host texts are ids into it.
    std::deque<std::u16string> names;

    // Messages.
    std::array<char16_t, tarn::kSubtitleChars> subtitle_text{};
    std::array<std::array<char16_t, tarn::kBigMessageChars>, tarn::kBigMessageSlotCount> big_message_texts{};
    std::array<float, tarn::kBigMessageSlotCount> message_slide_values{};
    std::array<float, tarn::kBigMessageSlotCount> message_in_use_times{};
    std::array<std::byte, tarn::kPlacedTextRecordCount * tarn::kPlacedTextRecordBytes> placed_text_records{};

    // Text box.
    std::array<char16_t, tarn::kTextBoxChars> text_box_text{};
    std::array<char16_t, tarn::kTextBoxChars> text_box_previous_text{};
    std::array<char16_t, tarn::kTextBoxChars> text_box_shown_text{};

    // Phone: clock, timer and counters.
    OnscreenTimer onscreen_timer{};
    std::array<OnscreenCounter, tarn::kOnscreenCounterCount> onscreen_counters{};
    std::array<std::uint8_t, tarn::kOnscreenCounterCount> counter_shown_flags{};

    // The host's own HUD routines: patch them closed to lock the pages, so
    // that switching their protection fails.
    bool hud_routines_locked = false;

    // Keyboard: the virtual-key codes held down.
    std::vector<std::int32_t> keys_down;

    // Makes a new name buffer holding `text` and returns its id.
    NameId makeName(const std::u16string& text) {
        names.push_back(text);
        return static_cast<NameId>(names.size() - 1);
    }
};

}  // namespace tarn::simhost
