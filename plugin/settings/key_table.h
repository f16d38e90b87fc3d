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

    // FNV-1a over the key's bytes.
    static constexpr std::size_t hash(std::string_view key) {
        std::uint32_t h = 2166136261u;
        for (char c : key) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
        return h;
    }

    std::array<std::string_view, N> keys_;
    std::array<std::size_t, kSlots> slots_{};
};

}  // namespace tarn
