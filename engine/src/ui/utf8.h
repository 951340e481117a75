#pragma once
// Just enough UTF-8 for typing and breaking lines: where characters begin, and one character
// in and out.
#include <string>
#include <string_view>

namespace engine::ui::utf8 {

inline bool Continuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

inline size_t Count(std::string_view s) {
    size_t n = 0;
    for (unsigned char c : s) n += !Continuation(c);
    return n;
}

// The byte where the character after the one starting at i begins.
inline size_t Next(std::string_view s, size_t i) {
    ++i;
    while (i < s.size() && Continuation(static_cast<unsigned char>(s[i]))) ++i;
    return i;
}

// The byte where the last character begins (0 for an empty string).
inline size_t LastStart(std::string_view s) {
    if (s.empty()) return 0;
    size_t i = s.size() - 1;
    while (i > 0 && Continuation(static_cast<unsigned char>(s[i]))) --i;
    return i;
}

// The character starting at i; malformed bytes read as themselves.
inline char32_t Decode(std::string_view s, size_t i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    char32_t v = extra == 3 ? (c & 0x07) : extra == 2 ? (c & 0x0F) : extra == 1 ? (c & 0x1F) : c;
    for (int k = 1; k <= extra && i + size_t(k) < s.size(); ++k)
        v = (v << 6) | (static_cast<unsigned char>(s[i + size_t(k)]) & 0x3F);
    return v;
}

}  // namespace engine::ui::utf8
