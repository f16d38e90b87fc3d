// The built-in demo.
#include "simhost/render/demo.h"

#include <algorithm>
#include <cstring>

#include "simhost/sim_host.h"
#include "simhost/system.h"

namespace tarnhost::render {

namespace {

// Virtual-key codes the demo holds down: Escape shows the money, left
// Control the weapon and ammunition, R the radio strip, P calls the phone up.
namespace vk = tarn::virtual_key;
// P is held for the first frames only, so the phone has slid up and rests
// (512 ms) long before the last frame.
constexpr std::int32_t kPhoneKeyFrames = 3;

constexpr std::int32_t kWeaponType = 22;  // a rifle: icon, reserve and clip in two colours
constexpr std::uint8_t kWeaponSlot = 4;
constexpr std::int32_t kClipSize = 30;

// Trace entries reserved for each frame of the demo: its frames make
// fewer than 200 calls. Room never used is never touched, so it costs address
// space only, and the trace does not move as it grows.
constexpr std::size_t kRoomPerFrame = 256;

void copyWide(std::span<char16_t> dst, std::u16string_view text) {
    std::fill(dst.begin(), dst.end(), u'\0');
    std::copy_n(text.begin(), std::min(text.size(), dst.size() - 1), dst.begin());
}

template <std::size_t N>
void copyNarrow(char (&dst)[N], const char* text) {
    std::memset(dst, 0, N);
    std::strncpy(dst, text, N - 1);
}

}  // namespace

void demoFrameSetup(SimState& s, std::int32_t frame) {
    if (frame == 1) {
        SimPlayer& player = s.player_records.at(0);
        player.player_money = 48250;
        SimCharacter& c = *player.character;
        c.record.health = 72.0f;
        c.record.armour = 45.0f;
        c.record.current_weapon_slot = kWeaponSlot;
        c.record.weapon_slots[kWeaponSlot] = tarn::WeaponSlot{kWeaponType, 17, 137};
        c.wanted = tarn::WantedRecord{3, 0};
        s.weapon_clip_sizes.at(kWeaponType) = kClipSize;
        s.player_vehicle = SimVehicle{3, true};

        s.zone_name_text = s.makeName(u"Vexmoor Heights");
        s.vehicle_name_text = s.makeName(u"Brakka Sentinel");
        copyWide(s.subtitle_text, u"Stay close to the van, and keep your lights off.");
        copyWide(s.text_box_text, u"Hold R to flip through the radio stations.");
        copyWide(s.big_message_texts[0], u"THE HARBOUR JOB");
        copyWide(s.big_message_texts[1], u"Tide Runners");

        s.clock_hours = 21;
        s.clock_minutes = 7;
        copyNarrow(s.onscreen_timer.label, "TIME");
        copyNarrow(s.onscreen_timer.time_text, "02:45");
        s.onscreen_timer.active = 1;
        copyNarrow(s.onscreen_counters[0].value_text, "7");
        s.onscreen_counters[0].display_kind = 0;
        copyNarrow(s.onscreen_counters[0].label, "CRATES");
        s.onscreen_counters[0].active = 1;
        s.onscreen_display_flag = 1;
    }
    // The host keeps both names on screen: the mission title and each
    // other's start would otherwise send them off.
    s.zone_name_previous = s.zone_name_text;
    s.zone_name_state = 1;
    s.zone_name_fade = 1000;
    s.zone_name_shown_ms = 1000;
    s.vehicle_name_previous = s.vehicle_name_text;
    s.vehicle_name_shown = s.vehicle_name_text;
    s.vehicle_name_state = 1;
    s.vehicle_name_fade = 1000;
    s.vehicle_name_shown_ms = 1000;

    s.keys_down = {vk::kEscape, vk::kLeftControl, vk::kR};
    if (frame <= kPhoneKeyFrames) s.keys_down.push_back(vk::kP);
}

bool runDemo(const std::filesystem::path& module, const std::filesystem::path& gameDir, int width, int height,
             Trace& trace, std::string& error) {
    SimHost host(gameDir);
    trace.clear();
    host.trace = std::move(trace);
    host.trace.reserve(static_cast<std::size_t>(kDemoFrames) * kRoomPerFrame);
    sys::adviseLargePages(host.trace.data(), host.trace.capacity() * sizeof(TraceEntry));
    host.state.screen_width = width;
    host.state.screen_height = height;
    host.state.host_aspect_ratio = static_cast<float>(width) / static_cast<float>(height);
    if (!host.loadPlugin(module, error)) return false;
    host.rendererReady();
    for (std::int32_t frame = 1; frame <= kDemoFrames; ++frame) {
        demoFrameSetup(host.state, frame);
        host.runFrame();
    }
    host.rendererShutdown();
    host.unloadPlugin();
    trace = std::move(host.trace);
    return true;
}

}  // namespace tarnhost::render
