// Whether a host number (a weapon type, a camera mode) is one of a short fixed list.
#pragma once

#include <initializer_list>

namespace tarn {

template <typename T, typename List>
constexpr bool isOneOf(T value, const List& list) {
    for (const auto& item : list) {
        if (item == value) return true;
    }
    return false;
}

template <typename T>
constexpr bool isOneOf(T value, std::initializer_list<T> list) {
    return isOneOf<T, std::initializer_list<T>>(value, list);
}

}  // namespace tarn
