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

namespace tarnhost {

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
    // Time and screen.
    std::int32_t screen_width = 1920;
    std::int32_t screen_height = 1080;
    float host_aspect_ratio = 1920.0f / 1080.0f;
    std::uint32_t host_clock_ms = 100000;
    float frame_step = 50.0f / 60.0f;
    std::uint8_t frame_counter = 0;

    // Flags.
    std::uint8_t hud_enabled = 1;
    std::uint8_t hud_blocked = 0;
    std::uint8_t hud_reduced = 0;
    std::uint8_t messages_blocked = 0;
    std::uint8_t subtitle_override = 0;
    std::uint8_t title_compact_flag = 0;

    // Player and world.
    std::vector<SimPlayer> player_records = {SimPlayer{}};
    std::uint8_t current_player_index = 0;
    std::optional<SimVehicle> player_vehicle;  // none: on foot
    std::vector<std::int32_t> weapon_clip_sizes = std::vector<std::int32_t>(64, 0);  // weapon_info by type
    bool ammo_display_suppressed = false;
    std::array<std::uint8_t, 8> pad_state_bytes{};
    std::int32_t host_mode_value = 0;

    // Cameras and controllers.
    std::array<CameraRecord, 3> cameras{};
    std::uint8_t active_camera_index = 0;
    std::uint8_t camera_flag = 0;
    std::array<ControllerRecord, 2> controllers{};
    std::array<bool, 2> controller_test{};  // what controller_test answers per controller
    std::int16_t sight_zoom_counter = 0;

    // Radar.
    std::int32_t radar_mode = 0;
    std::uint8_t radar_extra_enabled = 0;

    // Radio.
    std::uint16_t radio_display_patch_word = 0;

    // Zone and vehicle names: ids into `names`.
    NameId zone_name_text = -1;
    NameId zone_name_previous = -1;
    std::int32_t zone_name_state = 0;
    std::int32_t zone_name_shown_ms = 0;
    std::int32_t zone_name_fade = 0;
    std::int32_t zone_name_block = 0;
    NameId vehicle_name_text = -1;
    NameId vehicle_name_previous = -1;
    NameId vehicle_name_shown = -1;
    std::int32_t vehicle_name_state = 0;
    std::int32_t vehicle_name_shown_ms = 0;
    std::int32_t vehicle_name_fade = 0;
    std::deque<std::u16string> names;  // every name buffer ever made; stable addresses

    // Messages.
    std::array<char16_t, tarn::kSubtitleChars> subtitle_text{};
    std::array<std::array<char16_t, tarn::kBigMessageChars>, tarn::kBigMessageSlotCount> big_message_texts{};
    std::array<float, tarn::kBigMessageSlotCount> message_slide_values{};
    std::array<float, tarn::kBigMessageSlotCount> message_in_use_times{};
    std::uint16_t oddjob_result_phase = 0;
    float oddjob_result_offset = 0.0f;
    std::int16_t oddjob_result_hold = 0;
    float oddjob_result_pause = 0.0f;
    std::array<std::byte, tarn::kPlacedTextRecordCount * tarn::kPlacedTextRecordBytes> placed_text_records{};

    // Text box.
    std::array<char16_t, tarn::kTextBoxChars> text_box_text{};
    std::array<char16_t, tarn::kTextBoxChars> text_box_previous_text{};
    std::array<char16_t, tarn::kTextBoxChars> text_box_shown_text{};
    std::int32_t text_box_state = 0;
    std::int32_t text_box_elapsed = 0;
    std::int32_t text_box_fade = 0;
    float text_box_duration = 0.0f;
    std::uint8_t text_box_short_flag = 0;
    float text_box_offset = 0.0f;
    std::uint8_t text_box_small_flag = 0;
    float camera_fade_value = 0.0f;

    // Phone: clock, timer and counters.
    std::uint8_t clock_hours = 12;
    std::uint8_t clock_minutes = 0;
    OnscreenTimer onscreen_timer{};
    std::array<OnscreenCounter, tarn::kOnscreenCounterCount> onscreen_counters{};
    std::uint8_t onscreen_display_flag = 1;
    std::uint8_t timer_shown_flag = 0;
    std::int16_t timer_flash_counter = 0;
    std::array<std::uint8_t, tarn::kOnscreenCounterCount> counter_shown_flags{};
    std::int16_t counter_flash_counter = 0;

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

}  // namespace tarnhost
