#pragma once
// Code point steps through UTF-8 text (carets move by characters, not bytes).
#include <string>
#include <string_view>

namespace engine::ui::utf8 {

inline bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

inline size_t Next(std::string_view s, size_t i) {
    if (i >= s.size()) return s.size();
    ++i;
    while (i < s.size() && IsContinuation(static_cast<unsigned char>(s[i]))) ++i;
    return i;
}

inline size_t Prev(std::string_view s, size_t i) {
    if (i == 0) return 0;
    if (i > s.size()) i = s.size();
    --i;
    while (i > 0 && IsContinuation(static_cast<unsigned char>(s[i]))) --i;
    return i;
}

inline size_t Count(std::string_view s) {
    size_t n = 0;
    for (unsigned char c : s) n += IsContinuation(c) ? 0 : 1;
    return n;
}

// The boundary at or before i.
inline size_t Floor(std::string_view s, size_t i) {
    if (i >= s.size()) return s.size();
    while (i > 0 && IsContinuation(static_cast<unsigned char>(s[i]))) --i;
    return i;
}

}  // namespace engine::ui::utf8
