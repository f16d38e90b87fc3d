// Decimal numbers written into 8-bit text as printf writes them, without
// the C library's formatting: no locale and no format string in the frame.
#pragma once

#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tarn {

// The most characters a 32-bit number takes in decimal, its sign included.
constexpr std::size_t kInt32Chars = 11;

// 8-bit text of characters and decimal numbers, written as printf writes
// "%d" and "%0Nd", and cut as snprintf cuts it, to Capacity - 1 characters
// followed by a 0.
template <std::size_t Capacity>
class DecimalText {
    static_assert(Capacity > 0, "room for the closing 0");

public:
    DecimalText& operator<<(char c) {
        if (size_ + 1 < Capacity) chars_[size_++] = c;
        return *this;
    }
    DecimalText& operator<<(std::int32_t value) { return number(value, 1); }

    // `value` in at least `width` characters, zeros between the sign and the digits.
    DecimalText& number(std::int32_t value, std::size_t width) {
        std::array<char, kInt32Chars> written{};
        const char* end = std::to_chars(written.data(), written.data() + written.size(), value).ptr;
        std::string_view digits(written.data(), static_cast<std::size_t>(end - written.data()));
        if (value < 0) {
            *this << '-';
            digits.remove_prefix(1);
        }
        const std::size_t sign = value < 0 ? 1u : 0u;
        for (std::size_t n = sign + digits.size(); n < width; ++n) *this << '0';
        for (const char c : digits) *this << c;
        return *this;
    }

    std::string_view view() const { return {chars_.data(), size_}; }
    const char* c_str() const { return chars_.data(); }

private:
    std::array<char, Capacity> chars_{};
    std::size_t size_ = 0;
};

}  // namespace tarn
