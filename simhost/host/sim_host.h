// The simulated host game: keeps every host variable, implements every host
// operation, loads the plugin module as the game's plugin loader does and
// fires the host's events; its recorder (trace_recorder.h) records every call
// the plugin makes as a trace, its store (texture_store.h) keeps the
// dictionaries, streams and sprites.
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
#include <utility>
#include <vector>

#include "boundary/host_game.h"
#include "platform/host_link.h"
#include "simhost/host/forwarding_host.h"
#include "simhost/host/sim_state.h"
#include "simhost/system.h"
#include "simhost/files/temp_folder.h"
#include "simhost/host/texture_store.h"
#include "simhost/host/textures.h"
#include "simhost/formats/trace.h"
#include "simhost/host/trace_recorder.h"

namespace tarn::simhost {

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
    std::int64_t dictionaries_live = 0;         // read from files and not yet destroyed
    std::int64_t invalid_destroys = 0;          // destroy of a handle that is not a live dictionary of a file
    std::int64_t host_dictionary_destroys = 0;  // destroy of the host's own current dictionary
    std::int64_t sprites_live = 0;              // sprite_init minus sprite_release
    std::int64_t streams_open = 0;
    std::array<std::int64_t, 256> key_queries{};  // key-state queries by virtual-key code
};

class SimHost final : public tarn::HostGame, public TraceRecorder {
public:
    // gameFolder: the folder the host's executable stands in (holds tarn_hud_zarvel).
    explicit SimHost(std::filesystem::path gameFolder);
    ~SimHost() override;
    SimHost(const SimHost&) = delete;
    SimHost& operator=(const SimHost&) = delete;

    SimState state;
    HostCounters counters;
    // The version and size the host's link says it has: for tests, a host of
    // another build.
    std::uint32_t link_version = kTarnHostLinkVersion;
    std::uint32_t link_size = sizeof(TarnHostLink);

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

    // Whether each of the host's three HUD routines still runs (its entry is
    // not a return instruction).
    bool hudRoutineRuns(int which) const;

    // The key-state query as the host's keyboard answers it.
    std::int16_t keyState(std::int32_t virtualKey);

    // The host the plugin talks to: this one behind its recorder.
    tarn::HostGame& recorded() { return recording_; }

    // The dictionaries, streams and sprites, and what they tell.
    const TextureStore& store() const { return store_; }
    std::shared_ptr<const SimTexture> textureOf(const tarn::HostTexture* texture) const {
        return store_.textureOf(texture);
    }
    std::shared_ptr<const SimTexture> textureOfRaster(std::uintptr_t raster) const {
        return store_.textureOfRaster(raster);
    }
    SimDictionary* hostDictionary() { return store_.hostDictionary(); }
    std::int64_t spriteReferences() const { return store_.spriteReferences(); }
    std::int64_t danglingSpriteReferences() const { return store_.danglingSpriteReferences(); }
    const std::vector<tarn::Sprite*>& sprites() const { return store_.sprites(); }

    // The host executable's stand-in path, inside the game folder.
    const std::string& executablePath() const { return executable_path_; }
    const std::filesystem::path& gameFolder() const { return game_folder_; }

    // ---- HostGame
    // The plain variables and host texts of host_variables.def. A host text
    // the plugin writes back is kept as a pointer while the plugin runs.
#define TARN_VAR(name, type, access, start) \
    TARN_HOST_ACCESS_##access(type) name() override { return state.name; }
#define TARN_NAME(name, access) \
    TARN_HOST_ACCESS_##access(tarn::HostTextRef) name() override { return nameView_##access(state.name, name##_); }
#define TARN_OWN(name)
#include "boundary/host_variables.def"

    // Every other operation: a drawing one does nothing here (its trace is
    // the recorder's); the rest are defined in sim_host*.cpp.
#define TARN_SIM_OP_view(result, name, parameters, arguments) result name parameters override;
#define TARN_SIM_OP_call TARN_SIM_OP_view
#define TARN_SIM_OP_routine TARN_SIM_OP_view
#define TARN_SIM_OP_draw TARN_DRAWS_NOTHING
#define TARN_OP(kind, result, name, parameters, arguments, traced) \
    TARN_SIM_OP_##kind(result, name, parameters, arguments)
#include "boundary/host_operations.def"
#undef TARN_SIM_OP_view
#undef TARN_SIM_OP_call
#undef TARN_SIM_OP_routine
#undef TARN_SIM_OP_draw

private:
    void fire(tarn::HostEvent event, const std::function<void()>& hostStep);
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

    TempFolder temp_;  // the module's copy and the locked routines' file
    std::filesystem::path game_folder_;
    std::string executable_path_;
    std::filesystem::path module_copy_;
    void* module_ = nullptr;
    TarnEventDispatch dispatch_ = nullptr;
    std::string refusal_;  // why the module being loaded refused the link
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

    TextureStore store_;
    RecordingHost recording_{*this, *this, store_};
};

// The host currently linked for the platform (the one whose plugin is loaded).
SimHost* currentHost();

}  // namespace tarn::simhost
