// The display states the host keeps for its faded texts (the zone and vehicle
// names, the text box): the same numbers in each of its state variables.
#pragma once

#include <cstdint>

namespace tarn::display_state {

constexpr std::int32_t kIdle = 0;   // nothing shown
constexpr std::int32_t kShown = 1;  // fully shown until its time is up
constexpr std::int32_t kFadingIn = 2;
constexpr std::int32_t kFadingOut = 3;
constexpr std::int32_t kReplacing = 4;  // the old text fades out, then the new one fades in

}  // namespace tarn::display_state
