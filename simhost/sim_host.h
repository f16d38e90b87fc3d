// The simulated host game: keeps every host variable, implements every host
// operation, loads the plugin module as the game's plugin loader does, fires
// the host's events and records every call the plugin makes as a trace.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "boundary/host_game.h"
#include "platform/host_link.h"
#include "simhost/sim_state.h"
#include "simhost/system.h"
#include "simhost/temp_folder.h"
#include "simhost/textures.h"
#include "simhost/trace.h"

namespace tarnhost {

// The host's widening of 8-bit text: each byte as its Latin-1 character, up
// to a NUL, the end of `src` or the last place of `dst`, then a terminating
// zero. The number of characters written before the zero.
inline std::size_t widenLatin1(std::string_view src, std::span<char16_t> dst) {
    if (dst.empty()) return 0;
    std::size_t i = 0;
    for (; i + 1 < dst.size() && i < src.size() && src[i] != '\0'; ++i) {
        dst[i] = static_cast<char16_t>(static_cast<unsigned char>(src[i]));
    }
    dst[i] = 0;
    return i;
}

// Counts the host keeps to tell leaks and misuse apart.
struct HostCounters {
    std::int64_t dictionaries_live = 0;        // read from files and not yet destroyed
    std::int64_t invalid_destroys = 0;         // destroy of a handle that is not a live dictionary of a file
    std::int64_t host_dictionary_destroys = 0; // destroy of the host's own current dictionary
    std::int64_t sprites_live = 0;             // sprite_init minus sprite_release
    std::int64_t streams_open = 0;
    std::array<std::int64_t, 256> key_queries{};  // key-state queries by virtual-key code
};

class SimHost final : public tarn::HostGame {
public:
    // gameFolder: the folder the host's executable stands in (holds tarn_hud_zarvel).
    explicit SimHost(std::filesystem::path gameFolder);
    ~SimHost() override;
    SimHost(const SimHost&) = delete;
    SimHost& operator=(const SimHost&) = delete;

    SimState state;
    Trace trace;
    HostCounters counters;
    bool tracing = true;
    // For tests: called with the name of each traced operation the plugin
    // calls, before it runs; what it throws, the operation throws.
    std::function<void(std::string_view op)> fault;

    // Loads the plugin module (its global objects subscribe its handlers).
    // A fresh copy of the file is loaded each time, so each host gets fresh
    // plugin state. Returns false with a message in `error`.
    bool loadPlugin(const std::filesystem::path& module, std::string& error);
    // Unloads the module: its global objects are destroyed.
    void unloadPlugin();
    bool pluginLoaded() const { return module_ != nullptr; }

    // The host's renderer comes up / goes down.
    void rendererReady();
    void rendererShutdown();
    // One frame: frameProcess, hudDraw, overlayDraw; then the clock advances.
    void runFrame();
    std::int32_t frameNumber() const { return frame_; }

    // Whether each of the host's three HUD routines still runs (its entry is
    // not a return instruction).
    bool hudRoutineRuns(int which) const;

    // The key-state query as the host's keyboard answers it.
    std::int16_t keyState(std::int32_t virtualKey);

    // Live dictionaries by handle, and the texture behind a handle or raster.
    std::shared_ptr<const SimTexture> textureOf(const tarn::HostTexture* texture) const;
    std::shared_ptr<const SimTexture> textureOfRaster(std::uintptr_t raster) const;
    SimDictionary* hostDictionary() { return host_dictionary_.get(); }
    // Live sprites that hold a texture, and those of them whose texture
    // belongs to no live dictionary (left pointing into a destroyed one).
    std::int64_t spriteReferences() const;
    std::int64_t danglingSpriteReferences() const;
    // The live sprites in the order they were constructed.
    const std::vector<tarn::Sprite*>& sprites() const { return sprites_; }

    // The host executable's stand-in path, inside the game folder.
    const std::string& executablePath() const { return executable_path_; }
    const std::filesystem::path& gameFolder() const { return game_folder_; }

    // --- HostGame ---------------------------------------------------------
    // The plain variables and host texts of host_variables.def. A host text
    // the plugin writes back is kept as a pointer while the plugin runs.
#define TARN_VAR(name, type, access, start) \
    TARN_HOST_ACCESS_##access(type) name() override { return state.name; }
#define TARN_NAME(name, access) \
    TARN_HOST_ACCESS_##access(tarn::HostTextRef) name() override { return nameView_##access(state.name, name##_); }
#define TARN_OWN(name)
#include "boundary/host_variables.def"


    std::span<tarn::PlayerRecord> player_records() override;
    tarn::CharacterRecord* player_character() override;
    tarn::CharacterRecord* player0_character_ptr() override;
    tarn::VehicleRecord* player_vehicle() override;
    bool vehicle_test_character(tarn::VehicleRecord* vehicle, tarn::CharacterRecord* character) override;
    const tarn::WeaponInfo* weapon_info(std::int32_t weapon_type) override;
    bool ammo_display_suppressed() override;
    std::span<const std::uint8_t> pad_state_bytes() override { return state.pad_state_bytes; }

    std::span<const tarn::CameraRecord> cameras() override { return state.cameras; }
    std::span<const tarn::ControllerRecord> controllers() override { return state.controllers; }
    bool controller_test(std::int32_t controller) override;

    void draw_radar_content() override;
    void draw_radar_overlay() override;
    void draw_radar_extra() override;

    void audio_radio_request(std::int32_t value) override;

    std::span<const char16_t> subtitle_text() override { return state.subtitle_text; }
    std::span<char16_t> big_message_text(std::size_t slot) override;
    std::span<float> message_slide_values() override { return state.message_slide_values; }
    std::span<float> message_in_use_times() override { return state.message_in_use_times; }
    std::span<const std::byte> placed_text_records() override { return state.placed_text_records; }

    std::span<const char16_t> text_box_text() override { return state.text_box_text; }
    std::span<char16_t> text_box_previous_text() override { return state.text_box_previous_text; }
    std::span<char16_t> text_box_shown_text() override { return state.text_box_shown_text; }
    void audio_event(std::int32_t event, std::int32_t value) override;
    bool wide_equal(const char16_t* a, const char16_t* b, std::uint32_t max_chars) override;
    void wide_copy(char16_t* dst, const char16_t* src, std::uint32_t max_chars) override;
    std::uint32_t wide_length(const char16_t* text, std::uint32_t max_chars) override;

    const tarn::OnscreenTimer& onscreen_timer() override { return state.onscreen_timer; }
    std::span<const tarn::OnscreenCounter> onscreen_counters() override { return state.onscreen_counters; }
    std::span<std::uint8_t> counter_shown_flags() override { return state.counter_shown_flags; }

    void set_text_scale(float x, float y) override;
    void set_text_colour(tarn::Rgba colour) override;
    void set_text_edge(std::int32_t size) override;
    void set_text_edge_colour(tarn::Rgba colour) override;
    void set_text_font(std::int32_t font) override;
    void set_text_right_align(bool on) override;
    void set_text_centre(bool on) override;
    void set_text_proportional(bool on) override;
    void set_text_background(bool on) override;
    void set_text_background_colour(tarn::Rgba colour) override;
    void set_text_option_a(bool on) override;
    void set_text_option_b(bool on) override;
    void text_option_c() override;
    void set_text_wrap_x(float x) override;
    void set_text_centre_width(float width) override;
    void set_text_right_wrap(float x) override;
    void set_text_alpha(float alpha) override;
    void set_text_rotation(float radians) override;
    void set_text_rotation_centre(float x, float y) override;
    void print_text(float x, float y, std::u16string_view text) override;
    void print_text_variant(float x, float y, std::u16string_view text) override;
    void widen_text(std::string_view src, std::span<char16_t> dst) override;

    void sprite_init(tarn::Sprite& sprite) override;
    void sprite_release(tarn::Sprite& sprite) override;
    void draw_sprite_rect(const tarn::Sprite& sprite, tarn::Rect rect, tarn::Rgba colour) override;
    void draw_sprite_rect_uv(const tarn::Sprite& sprite, tarn::Rect rect, tarn::Rgba colour, float u0, float v0,
                             float u1, float v1, float u2, float v2, float u3, float v3) override;
    void draw_sprite_quad(const tarn::Sprite& sprite, tarn::Point p0, tarn::Point p1, tarn::Point p2,
                          tarn::Point p3, tarn::Rgba colour) override;
    void draw_filled_rect(tarn::Rect rect, tarn::Rgba colour) override;
    void draw_raster_quad(float x, float y, float z, float half_width, float half_height, std::uint8_t r,
                          std::uint8_t g, std::uint8_t b, std::int16_t intensity, float recip_z,
                          std::uint8_t alpha) override;
    void set_render_state(std::int32_t state, std::uintptr_t value) override;

    tarn::HostStream* open_stream(std::int32_t type, std::int32_t mode, const char* path) override;
    bool find_stream_chunk(tarn::HostStream* stream, std::uint32_t type, std::uint32_t* length,
                           std::uint32_t* version) override;
    tarn::HostTexDictionary* read_texture_dictionary(tarn::HostStream* stream) override;
    void close_stream(tarn::HostStream* stream, void* data) override;
    tarn::HostTexDictionary* current_texture_dictionary() override;
    tarn::HostTexture* find_texture(tarn::HostTexDictionary* dictionary, const char* name) override;
    void destroy_texture_dictionary(tarn::HostTexDictionary* dictionary) override;

    std::uint8_t* host_hud_routine_1() override { return routineEntry(0); }
    std::uint8_t* host_hud_routine_2() override { return routineEntry(1); }
    std::uint8_t* host_hud_routine_3() override { return routineEntry(2); }

private:
    // Records one operation with its arguments (when tracing); byHost marks
    // the host's own drawing. Allocates nothing past the trace's growth.
    TraceEntry* newEntry(TraceOpId op, bool byHost);
    template <class... Values>
    void record(TraceOpId op, Values&&... args) {
        if (TraceEntry* e = newEntry(op, false)) (e->args.push_back(std::forward<Values>(args)), ...);
    }
    void fire(std::int32_t event, const std::function<void()>& hostStep);
    // The steps of loadPlugin: a copy of the module file of this host's own,
    // and the host link the platform finds, pointing at this host.
    bool copyModule(const std::filesystem::path& module, std::string& error);
    void offerLink();
    tarn::HostTextRef nameRef(NameId id);
    NameId nameIdOf(tarn::HostTextRef ref) const;
    // Name pointers the plugin writes: handed out from the state before the
    // host's events, read back into it after them.
    void syncNames(bool toPlugin);
    void syncName(bool toPlugin, NameId& id, tarn::HostTextRef& kept);
    std::uint8_t* routineEntry(int which) const;
    void mapRoutines();
    void unmapRoutines();
    void runHostHudRoutines();
    TraceValue spriteValue(const tarn::Sprite& sprite) const;
    // A text argument from the pool of texts recorded so far.
    TraceValue textValue(std::string_view utf8);
    TraceValue textValue(std::u16string_view wide);

    TempFolder temp_;  // the module's copy and the locked routines' file
    std::filesystem::path game_folder_;
    std::string executable_path_;
    std::filesystem::path module_copy_;
    void* module_ = nullptr;
    TarnEventDispatch dispatch_ = nullptr;
    TraceEvent current_event_ = TraceEvent::none;
    std::int32_t frame_ = 0;
    double clock_fraction_ms_ = 0.0;

    // Host texts as the plugin sees them: written-back ones are kept as the
    // plugin wrote them (syncNames); read-only ones as last handed out.
#define TARN_VAR(name, type, access, start)
#define TARN_NAME(name, access) tarn::HostTextRef name##_{nullptr, 0};
#define TARN_OWN(name)
#include "boundary/host_variables.def"
    tarn::HostTextRef nameView_read(NameId id, tarn::HostTextRef& kept) { return kept = nameRef(id); }
    tarn::HostTextRef& nameView_write(NameId, tarn::HostTextRef& kept) { return kept; }

    std::vector<tarn::PlayerRecord> player_views_;
    tarn::VehicleRecord vehicle_view_{};
    tarn::WeaponInfo weapon_info_view_{};

    sys::CodePage routines_;  // one page holding the three routines
    bool routines_locked_ = false;

    std::unique_ptr<SimDictionary> host_dictionary_;
    std::unordered_map<const void*, std::unique_ptr<SimDictionary>> dictionaries_;
    std::unordered_map<const void*, std::unique_ptr<SimStream>> streams_;
    std::vector<tarn::Sprite*> sprites_;

    // Every text traced so far, once, and the buffer texts are converted in.
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
        std::size_t operator()(const std::shared_ptr<const std::string>& s) const { return (*this)(*s); }
    };
    struct TextEqual {
        using is_transparent = void;
        static std::string_view view(std::string_view s) { return s; }
        static std::string_view view(const std::shared_ptr<const std::string>& s) { return *s; }
        template <class A, class B>
        bool operator()(const A& a, const B& b) const { return view(a) == view(b); }
    };
    std::unordered_set<std::shared_ptr<const std::string>, TextHash, TextEqual> texts_;
    std::string utf8_;

};

// The host currently linked for the platform (the one whose plugin is loaded).
SimHost* currentHost();

}  // namespace tarnhost
