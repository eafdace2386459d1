#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Character classes of Python's `str` as the requirement grammar uses them,
// applied to UTF-8 text.
namespace brolt::pep::text {

// Byte length of the whitespace character (as `str.isspace()` and the `\s`
// of Python's `re` define it) starting at `offset`, or 0 if there is none.
std::size_t space_at(std::string_view s, std::size_t offset);

// Byte length of the whitespace character ending just before `end`, or 0.
std::size_t space_before(std::string_view s, std::size_t end);

// `str.strip()` without arguments.
std::string_view strip(std::string_view s);

bool is_digit(char c);
bool is_alnum(char c);

// A character of `\w` as far as the grammar can tell: every token it
// delimits this way is ASCII, so non-ASCII bytes count as non-word.
bool is_word(char c);

// Whether a word boundary (`\b`) lies at `offset`.
bool word_boundary_at(std::string_view s, std::size_t offset);

char ascii_lower(char c);
std::string ascii_lower(std::string_view s);

// Whether `s` starts at `offset` with `word`, ASCII letters compared
// case-insensitively.
bool starts_with_nocase(std::string_view s, std::size_t offset, std::string_view word);

}  // namespace brolt::pep::text
