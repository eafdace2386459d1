#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Character classes of Python's `str` as the requirement grammar uses them,
// applied to UTF-8 text.
namespace brolt::pep::text {

// Byte length of the non-ASCII whitespace character starting at `offset`, or
// 0 if there is none.
std::size_t non_ascii_space_at(std::string_view s, std::size_t offset);

// Byte length of the whitespace character (as `str.isspace()` and the `\s`
// of Python's `re` define it) starting at `offset`, or 0 if there is none.
inline std::size_t space_at(std::string_view s, std::size_t offset) {
    if (offset >= s.size()) return 0;
    const auto lead = static_cast<unsigned char>(s[offset]);
    if (lead >= 0x80) return non_ascii_space_at(s, offset);
    return (lead >= 0x09 && lead <= 0x0d) || (lead >= 0x1c && lead <= 0x20) ? 1 : 0;
}

// `str.strip()` without arguments.
std::string_view strip(std::string_view s);

inline bool is_digit(char c) { return c >= '0' && c <= '9'; }
inline bool is_alnum(char c) {
    return is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
inline bool is_word(char c) { return is_alnum(c) || c == '_'; }

// Whether a word boundary (`\b`) lies at `offset`. Only ASCII letters,
// digits and "_" count as word characters: every token delimited this way
// is ASCII, and a non-ASCII neighbour makes the input invalid either way.
inline bool word_boundary_at(std::string_view s, std::size_t offset) {
    const bool before = offset > 0 && offset <= s.size() && is_word(s[offset - 1]);
    const bool after = offset < s.size() && is_word(s[offset]);
    return before != after;
}

inline char ascii_lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
std::string ascii_lower(std::string_view s);

// Whether `s` starts at `offset` with `word`, ASCII letters compared
// case-insensitively.
bool starts_with_nocase(std::string_view s, std::size_t offset, std::string_view word);

}  // namespace brolt::pep::text
