#pragma once
// printf-style formatting of the game's display texts ("营地 %d/%d" and the like).

#include <cstdio>
#include <string>
#include <type_traits>

namespace eh::game {

namespace detail {
// Whole numbers go through %lld and texts through %s, whatever their C++ type.
template <class T>
auto printf_arg(const T& v) {
    if constexpr (std::is_integral_v<T>)
        return static_cast<long long>(v);
    else if constexpr (std::is_same_v<T, std::string>)
        return v.c_str();
    else
        return v;
}
}  // namespace detail

template <class... Args>
std::string format_text(const char* pattern, const Args&... args) {
    int size = std::snprintf(nullptr, 0, pattern, detail::printf_arg(args)...);
    if (size <= 0) return {};
    std::string text(size_t(size) + 1, '\0');
    std::snprintf(text.data(), text.size(), pattern, detail::printf_arg(args)...);
    text.resize(size_t(size));
    return text;
}

}  // namespace eh::game
