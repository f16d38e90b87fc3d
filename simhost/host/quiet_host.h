// A host that keeps a simulated host's state and operations but draws
// nothing and records nothing: the plugin's own cost, measured or counted,
// apart from the host's.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "boundary/host_game.h"
#include "simhost/host/forwarding_host.h"
#include "simhost/host/sim_host.h"

namespace tarn::simhost {

// Every state query and state-changing operation goes to the simulated
// host, marked as time spent in the host; drawing operations (text, sprite,
// render-state, radar and audio calls) do nothing. The wide-text helpers
// work here, and a texture found once by name is found again without asking
// the host until a dictionary is read or destroyed. Nothing is recorded.
class QuietHost final : public ForwardingHost {
public:
    explicit QuietHost(SimHost& host) : ForwardingHost(host), host_(host) {}
    // Hands the plugin back to the simulated host, which may still unload it
    // (the plugin's sprite slots call their host on the way out).
    ~QuietHost() override;
    QuietHost(const QuietHost&) = delete;
    QuietHost& operator=(const QuietHost&) = delete;

    // Whether a call into the simulated host is under way: what happens
    // then is the host's, not the plugin's.
    bool inHost() const { return inTarget(); }

#define TARN_QUIET_view(result, name, parameters, arguments)
#define TARN_QUIET_call TARN_QUIET_view
#define TARN_QUIET_routine TARN_QUIET_view
#define TARN_QUIET_draw TARN_DRAWS_NOTHING
#define TARN_OP(kind, result, name, parameters, arguments, traced) \
    TARN_QUIET_##kind(result, name, parameters, arguments)
#include "boundary/host_operations.def"
#undef TARN_QUIET_view
#undef TARN_QUIET_call
#undef TARN_QUIET_routine
#undef TARN_QUIET_draw

    bool wide_equal(const char16_t* a, const char16_t* b, std::uint32_t max_chars) override;
    void wide_copy(char16_t* dst, const char16_t* src, std::uint32_t max_chars) override;
    std::uint32_t wide_length(const char16_t* text, std::uint32_t max_chars) override;
    void widen_text(std::string_view src, std::span<char16_t> dst) override;
    tarn::HostTexDictionary* read_texture_dictionary(tarn::HostStream* stream) override;
    tarn::HostTexture* find_texture(tarn::HostTexDictionary* dictionary, const char* name) override;
    void destroy_texture_dictionary(tarn::HostTexDictionary* dictionary) override;

private:
    // A texture the host found by name.
    struct FoundTexture {
        tarn::HostTexDictionary* dictionary;
        std::string name;
        tarn::HostTexture* texture;
    };

    SimHost& host_;
    std::vector<FoundTexture> found_;
};

// Makes `quiet` the host the loaded plugin talks to, in place of the
// simulated host it was loaded by; the simulated host still fires events.
void speakThrough(QuietHost& quiet);

}  // namespace tarn::simhost
