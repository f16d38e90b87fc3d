// The simulated host game.
#include "simhost/host/sim_host.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "simhost/system.h"
#include "simhost/formats/text_utf.h"
#include "simhost/formats/txd_format.h"
#include "simhost/files/utf8_path.h"

namespace tarn::simhost {

namespace {

// For the process: the host the platform is linked to, and the link itself.
SimHost* g_current = nullptr;
TarnHostLink g_link{};

std::int16_t linkKeyState(std::int32_t vk) { return g_current != nullptr ? g_current->keyState(vk) : 0; }

constexpr std::size_t kRoutineStride = 64;  // bytes between the three routine entries
// A routine's first bytes as the host ships them: push ebp; mov ebp, esp; ...
constexpr std::uint8_t kRoutinePrologue[] = {0x55, 0x89, 0xE5, 0x83, 0xEC, 0x18};

// The routines' page, locked: written to a file in `folder` and mapped from
// it.
sys::CodePage lockedPage(std::span<const std::uint8_t> image, const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / "routines.bin";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
        if (!out) return {};
    }
    return sys::mapFilePage(file, image.size());
}

constexpr TraceOpId kRoutineOps[] = {TraceOpId::host_hud_routine_1, TraceOpId::host_hud_routine_2,
                                     TraceOpId::host_hud_routine_3};

using tarn::HostEvent;

TraceEvent traceEventOf(HostEvent event) {
    switch (event) {
        case HostEvent::rendererReady: return TraceEvent::rendererReady;
        case HostEvent::hudDraw: return TraceEvent::hudDraw;
        case HostEvent::overlayDraw: return TraceEvent::overlayDraw;
        case HostEvent::rendererShutdown: return TraceEvent::rendererShutdown;
        case HostEvent::frameProcess: return TraceEvent::frameProcess;
    }
    return TraceEvent::none;
}

// The dispatcher's arguments: the event's and the timing's numbers.
std::int32_t number(HostEvent event) { return static_cast<std::int32_t>(event); }
std::int32_t number(tarn::EventTiming timing) { return static_cast<std::int32_t>(timing); }

}  // namespace

SimHost* currentHost() { return g_current; }

SimHost::SimHost(std::filesystem::path gameFolder) : game_folder_(std::move(gameFolder)) {
    // The host's executable stands in the game folder, under a Windows-like name.
    executable_path_ = utf8Path(game_folder_ / "tarngame.exe");
}

SimHost::~SimHost() {
    unloadPlugin();
    unmapRoutines();
}

// ---- Module loading and events

// A copy per host: the loader maps a module file once per process, and each
// host wants the plugin's global objects constructed afresh.
bool SimHost::copyModule(const std::filesystem::path& module, std::string& error) {
    if (temp_.path().empty() && !temp_.make("tarnhud-host-", error)) return false;
    module_copy_ = temp_.path() / module.filename();
    std::error_code ec;
    std::filesystem::copy_file(module, module_copy_, std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) {
        error = utf8Path(module) + ": cannot copy the plugin module: " + ec.message();
        std::filesystem::remove(module_copy_, ec);
        return false;
    }
    return true;
}

void SimHost::offerLink() {
    g_current = this;
    refusal_.clear();
    g_link.version = link_version;
    g_link.size = link_size;
    g_link.refuse = [](const char* reason) {
        if (g_current != nullptr) g_current->refusal_ = reason != nullptr ? reason : "";
    };
    g_link.game = &recording_;
    g_link.executable_path = executable_path_.c_str();
    g_link.key_state = &linkKeyState;
    g_link.attach_events = [](TarnEventDispatch d) {
        if (g_current == nullptr) return;
        g_current->dispatch_ = d;
        g_current->record(TraceOpId::attach_events);
    };
}

bool SimHost::loadPlugin(const std::filesystem::path& module, std::string& error) {
    if (module_ != nullptr) {
        error = "a plugin is already loaded";
        return false;
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(module, ec)) {
        error = utf8Path(module) + ": plugin module not found";
        return false;
    }
    if (!copyModule(module, error)) return false;

    mapRoutines();
    syncNames(true);
    offerLink();
    current_event_ = TraceEvent::load;
    std::string why;
    module_ = sys::loadModule(module_copy_, why);
    current_event_ = TraceEvent::none;
    if (module_ == nullptr) {
        // A plugin of another build refuses the load where its system lets
        // it (Windows); elsewhere it loads and does nothing.
        error = utf8Path(module) + (refusal_.empty() ? ": cannot load the plugin module: " + why
                                                     : ": the plugin refuses this host: " + refusal_);
        g_current = nullptr;
        std::filesystem::remove(module_copy_, ec);
        return false;
    }
    if (!refusal_.empty()) {
        unloadPlugin();
        error = utf8Path(module) + ": the plugin refuses this host: " + refusal_;
        return false;
    }
    if (dispatch_ == nullptr) {
        // A module that loads but attaches nothing to the host's events is
        // some other library: nothing of it would ever run.
        unloadPlugin();
        error = utf8Path(module) + ": not a plugin: it subscribed no handler to the host's events";
        return false;
    }
    return true;
}

void SimHost::unloadPlugin() {
    if (module_ == nullptr) return;
    dispatch_ = nullptr;
    current_event_ = TraceEvent::unload;
    sys::unloadModule(module_);
    current_event_ = TraceEvent::none;
    module_ = nullptr;
    if (g_current == this) {
        g_current = nullptr;
        g_link = TarnHostLink{};
    }
    std::error_code ec;
    std::filesystem::remove(module_copy_, ec);
}

void SimHost::fire(HostEvent event, const std::function<void()>& hostStep) {
    current_event_ = traceEventOf(event);
    if (dispatch_ != nullptr) dispatch_(number(event), number(tarn::EventTiming::before));
    hostStep();
    if (dispatch_ != nullptr) dispatch_(number(event), number(tarn::EventTiming::after));
    current_event_ = TraceEvent::none;
}

void SimHost::rendererReady() {
    syncNames(true);
    fire(HostEvent::rendererReady, [] {});
    syncNames(false);
}

void SimHost::rendererShutdown() {
    syncNames(true);
    fire(HostEvent::rendererShutdown, [] {});
    syncNames(false);
}

void SimHost::runFrame() {
    ++frame_;
    syncNames(true);
    fire(HostEvent::frameProcess, [] {});
    fire(HostEvent::hudDraw, [this] { runHostHudRoutines(); });
    fire(HostEvent::overlayDraw, [] {});
    syncNames(false);

    state.frame_counter = static_cast<std::uint8_t>(state.frame_counter + 1);
    // ms = step / 50 * 1000; the clock moves by whole milliseconds, the
    // fraction carried to the next frame.
    const float ms = state.frame_step / 50.0f * 1000.0f;
    if (std::isfinite(ms) && ms > 0.0f) {
        clock_fraction_ms_ += static_cast<double>(ms);
        const double whole = std::floor(clock_fraction_ms_);
        clock_fraction_ms_ -= whole;
        state.host_clock_ms += static_cast<std::uint32_t>(std::fmod(whole, 4294967296.0));
    }
}

std::int16_t SimHost::keyState(std::int32_t virtualKey) {
    if (virtualKey >= 0 && static_cast<std::size_t>(virtualKey) < counters.key_queries.size()) {
        ++counters.key_queries[static_cast<std::size_t>(virtualKey)];
    }
    const bool down = std::find(state.keys_down.begin(), state.keys_down.end(), virtualKey) != state.keys_down.end();
    return down ? static_cast<std::int16_t>(-32768) : std::int16_t{0};
}

// ---- The host's own HUD routines

void SimHost::mapRoutines() {
    if (routines_.bytes != nullptr) return;
    std::vector<std::uint8_t> image(sys::pageSize(), 0xCC);
    for (int i = 0; i < 3; ++i) {
        std::memcpy(image.data() + i * kRoutineStride, kRoutinePrologue, sizeof kRoutinePrologue);
    }
    routines_locked_ = state.hud_routines_locked;
    routines_ = routines_locked_ ? lockedPage(image, temp_.path()) : sys::mapCodePage(image);
}

void SimHost::unmapRoutines() { sys::unmapCodePage(routines_); }

std::uint8_t* SimHost::routineEntry(int which) const {
    return routines_.bytes != nullptr ? routines_.bytes + static_cast<std::size_t>(which) * kRoutineStride : nullptr;
}

bool SimHost::hudRoutineRuns(int which) const {
    const std::uint8_t* entry = routineEntry(which);
    return entry != nullptr && entry[0] != tarn::kReturnOpcode;
}

std::uint8_t* SimHost::host_hud_routine_1() { return routineEntry(0); }
std::uint8_t* SimHost::host_hud_routine_2() { return routineEntry(1); }
std::uint8_t* SimHost::host_hud_routine_3() { return routineEntry(2); }

void SimHost::runHostHudRoutines() {
    for (int i = 0; i < 3; ++i) {
        if (hudRoutineRuns(i)) newEntry(kRoutineOps[i], true);
    }
}

}  // namespace tarn::simhost

// The one symbol the host exports for the plugin platform.
extern "C" TARNHOST_EXPORT TarnHostLink* tarnhost_link() {
    return tarn::simhost::g_current != nullptr ? &tarn::simhost::g_link : nullptr;
}
