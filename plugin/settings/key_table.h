// A fixed set of keys found by hashing, built at compile time: finding a key
// costs its length, however many keys a file holds.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tarn {

template <std::size_t N>
class KeyTable {
public:
    static constexpr std::size_t kNone = N;  // what find gives for a key not in the table

    constexpr explicit KeyTable(const std::array<std::string_view, N>& keys) : keys_(keys) {
        slots_.fill(kNone);
        for (std::size_t k = 0; k < N; ++k) {
            std::size_t s = hash(keys_[k]) & kMask;
            while (slots_[s] != kNone) s = (s + 1) & kMask;
            slots_[s] = k;
        }
    }

    // The index of `key` among the keys the table was built from, or kNone.
    constexpr std::size_t find(std::string_view key) const {
        for (std::size_t s = hash(key) & kMask;; s = (s + 1) & kMask) {
            const std::size_t k = slots_[s];
            if (k == kNone || keys_[k] == key) return k;
        }
    }

private:
    // At most a quarter of the slots in use, so probes stay short and one
    // slot is always free.
    static constexpr std::size_t kSlots = std::bit_ceil(N * 4);
    static constexpr std::size_t kMask = kSlots - 1;

    // Mixed from the key's length and a few of its bytes (first, middle and
    // last two), so that a key long or short costs the same few steps.
    static constexpr std::size_t hash(std::string_view key) {
        const std::size_t n = key.size();
        if (n < 2) return n == 0 ? 0 : byte(key[0]);
        const std::uint32_t h = static_cast<std::uint32_t>(n) * 131u + byte(key[0]) * 31u + byte(key[n / 2]) * 7u +
                                byte(key[n - 2]) * 3u + byte(key[n - 1]);
        return (h * 2654435761u) >> 16;  // Knuth's multiplicative spread
    }
    static constexpr std::uint32_t byte(char c) { return static_cast<unsigned char>(c); }

    std::array<std::string_view, N> keys_;
    std::array<std::size_t, kSlots> slots_{};
};

}  // namespace tarn
