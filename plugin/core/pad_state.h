// The controller's HUD bytes in the host's pad state: the weapon readout and
// the radio strip both come up while either is set.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "boundary/host_game.h"

namespace tarn {

constexpr std::size_t kPadHudByteA = 3;
constexpr std::size_t kPadHudByteB = 4;

// Whether either HUD byte is set; a pad state too short to hold one has it clear.
inline bool padHudByteSet(HostGame& host) {
    const std::span<const std::uint8_t> pad = host.pad_state_bytes();
    const bool a = pad.size() > kPadHudByteA && pad[kPadHudByteA] != 0;
    const bool b = pad.size() > kPadHudByteB && pad[kPadHudByteB] != 0;
    return a || b;
}

}  // namespace tarn
