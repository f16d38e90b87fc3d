// A host that keeps a simulated host's state and operations but draws
// nothing and records nothing: the plugin's own cost, measured or counted,
// apart from the host's.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "boundary/host_game.h"
#include "simhost/sim_host.h"

namespace tarnhost {

namespace quiet_detail {

using namespace tarn;

// Every state query and state-changing operation goes to the simulated
// host, marked as time spent in the host; text, sprite, render-state, radar
// and audio calls do nothing. The wide-text helpers work here, unrecorded,
// and a texture found once by name is found again without asking the host
// until a dictionary is read or destroyed.
class QuietHost final : public HostGame {
public:
    explicit QuietHost(SimHost& host) : host_(host) {}
    // Hands the plugin back to the simulated host, which may still unload it
    // (the plugin's sprite slots call their host on the way out).
    ~QuietHost() override;
    QuietHost(const QuietHost&) = delete;
    QuietHost& operator=(const QuietHost&) = delete;

    // Whether a call into the simulated host is under way: what happens
    // then is the host's, not the plugin's.
    bool inHost() const { return calls_ > 0; }

    // The plain variables and host texts of host_variables.def, read from the
    // simulated host (a `write` row hands out its reference).
#define TARN_VAR(name, type, access, start)                  \
    TARN_HOST_ACCESS_##access(type) name() override {        \
        const InHost in(calls_);                             \
        return host_.name();                                 \
    }
#define TARN_NAME(name, access)                              \
    TARN_HOST_ACCESS_##access(HostTextRef) name() override { \
        const InHost in(calls_);                             \
        return host_.name();                                 \
    }
#define TARN_OWN(name)
#include "boundary/host_variables.def"

    std::span<PlayerRecord> player_records() override {
        const InHost in(calls_);
        return host_.player_records();
    }
    CharacterRecord* player_character() override {
        const InHost in(calls_);
        return host_.player_character();
    }
    CharacterRecord* player0_character_ptr() override {
        const InHost in(calls_);
        return host_.player0_character_ptr();
    }
    VehicleRecord* player_vehicle() override {
        const InHost in(calls_);
        return host_.player_vehicle();
    }
    bool vehicle_test_character(VehicleRecord* vehicle, CharacterRecord* character) override {
        const InHost in(calls_);
        return host_.vehicle_test_character(vehicle, character);
    }
    const WeaponInfo* weapon_info(std::int32_t weapon_type) override {
        const InHost in(calls_);
        return host_.weapon_info(weapon_type);
    }
    bool ammo_display_suppressed() override {
        const InHost in(calls_);
        return host_.ammo_display_suppressed();
    }
    std::span<const std::uint8_t> pad_state_bytes() override {
        const InHost in(calls_);
        return host_.pad_state_bytes();
    }
    std::span<const CameraRecord> cameras() override {
        const InHost in(calls_);
        return host_.cameras();
    }
    std::span<const ControllerRecord> controllers() override {
        const InHost in(calls_);
        return host_.controllers();
    }
    bool controller_test(std::int32_t controller) override {
        const InHost in(calls_);
        return host_.controller_test(controller);
    }
    void draw_radar_content() override {}
    void draw_radar_overlay() override {}
    void draw_radar_extra() override {}
    void audio_radio_request(std::int32_t) override {}
    std::span<const char16_t> subtitle_text() override {
        const InHost in(calls_);
        return host_.subtitle_text();
    }
    std::span<char16_t> big_message_text(std::size_t slot) override {
        const InHost in(calls_);
        return host_.big_message_text(slot);
    }
    std::span<float> message_slide_values() override {
        const InHost in(calls_);
        return host_.message_slide_values();
    }
    std::span<float> message_in_use_times() override {
        const InHost in(calls_);
        return host_.message_in_use_times();
    }
    std::span<const std::byte> placed_text_records() override {
        const InHost in(calls_);
        return host_.placed_text_records();
    }
    std::span<const char16_t> text_box_text() override {
        const InHost in(calls_);
        return host_.text_box_text();
    }
    std::span<char16_t> text_box_previous_text() override {
        const InHost in(calls_);
        return host_.text_box_previous_text();
    }
    std::span<char16_t> text_box_shown_text() override {
        const InHost in(calls_);
        return host_.text_box_shown_text();
    }
    void audio_event(std::int32_t, std::int32_t) override {}
    bool wide_equal(const char16_t* a, const char16_t* b, std::uint32_t max_chars) override;
    void wide_copy(char16_t* dst, const char16_t* src, std::uint32_t max_chars) override;
    std::uint32_t wide_length(const char16_t* text, std::uint32_t max_chars) override;
    const OnscreenTimer& onscreen_timer() override {
        const InHost in(calls_);
        return host_.onscreen_timer();
    }
    std::span<const OnscreenCounter> onscreen_counters() override {
        const InHost in(calls_);
        return host_.onscreen_counters();
    }
    std::span<std::uint8_t> counter_shown_flags() override {
        const InHost in(calls_);
        return host_.counter_shown_flags();
    }
    void set_text_scale(float, float) override {}
    void set_text_colour(Rgba) override {}
    void set_text_edge(std::int32_t) override {}
    void set_text_edge_colour(Rgba) override {}
    void set_text_font(std::int32_t) override {}
    void set_text_right_align(bool) override {}
    void set_text_centre(bool) override {}
    void set_text_proportional(bool) override {}
    void set_text_background(bool) override {}
    void set_text_background_colour(Rgba) override {}
    void set_text_option_a(bool) override {}
    void set_text_option_b(bool) override {}
    void text_option_c() override {}
    void set_text_wrap_x(float) override {}
    void set_text_centre_width(float) override {}
    void set_text_right_wrap(float) override {}
    void set_text_alpha(float) override {}
    void set_text_rotation(float) override {}
    void set_text_rotation_centre(float, float) override {}
    void print_text(float, float, std::u16string_view) override {}
    void print_text_variant(float, float, std::u16string_view) override {}
    void widen_text(std::string_view src, std::span<char16_t> dst) override;
    void sprite_init(Sprite& sprite) override {
        const InHost in(calls_);
        return host_.sprite_init(sprite);
    }
    void sprite_release(Sprite& sprite) override {
        const InHost in(calls_);
        return host_.sprite_release(sprite);
    }
    void draw_sprite_rect(const Sprite&, Rect, Rgba) override {}
    void draw_sprite_rect_uv(const Sprite&, Rect, Rgba, float, float, float, float, float, float, float, float) override {}
    void draw_sprite_quad(const Sprite&, Point, Point, Point, Point, Rgba) override {}
    void draw_filled_rect(Rect, Rgba) override {}
    void draw_raster_quad(float, float, float, float, float, std::uint8_t, std::uint8_t, std::uint8_t, std::int16_t, float, std::uint8_t) override {}
    void set_render_state(std::int32_t, std::uintptr_t) override {}
    HostStream* open_stream(std::int32_t type, std::int32_t mode, const char* path) override {
        const InHost in(calls_);
        return host_.open_stream(type, mode, path);
    }
    bool find_stream_chunk(HostStream* stream, std::uint32_t type, std::uint32_t* length, std::uint32_t* version) override {
        const InHost in(calls_);
        return host_.find_stream_chunk(stream, type, length, version);
    }
    HostTexDictionary* read_texture_dictionary(HostStream* stream) override;
    void close_stream(HostStream* stream, void* data) override {
        const InHost in(calls_);
        return host_.close_stream(stream, data);
    }
    HostTexDictionary* current_texture_dictionary() override {
        const InHost in(calls_);
        return host_.current_texture_dictionary();
    }
    HostTexture* find_texture(HostTexDictionary* dictionary, const char* name) override;
    void destroy_texture_dictionary(HostTexDictionary* dictionary) override;
    std::uint8_t* host_hud_routine_1() override {
        const InHost in(calls_);
        return host_.host_hud_routine_1();
    }
    std::uint8_t* host_hud_routine_2() override {
        const InHost in(calls_);
        return host_.host_hud_routine_2();
    }
    std::uint8_t* host_hud_routine_3() override {
        const InHost in(calls_);
        return host_.host_hud_routine_3();
    }

private:
    // Marks a call into the simulated host for as long as it lasts.
    struct InHost {
        explicit InHost(std::int32_t& calls) : calls_(calls) { ++calls_; }
        ~InHost() { --calls_; }
        InHost(const InHost&) = delete;
        InHost& operator=(const InHost&) = delete;
        std::int32_t& calls_;
    };

    // A texture the host found by name.
    struct FoundTexture {
        HostTexDictionary* dictionary;
        std::string name;
        HostTexture* texture;
    };

    SimHost& host_;
    std::int32_t calls_ = 0;
    std::vector<FoundTexture> found_;
};

}  // namespace quiet_detail

using quiet_detail::QuietHost;

// Makes `quiet` the host the loaded plugin talks to, in place of the
// simulated host it was loaded by; the simulated host still fires events.
void speakThrough(QuietHost& quiet);

}  // namespace tarnhost
