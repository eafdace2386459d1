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

// `str.strip()` without arguments.
std::string_view strip(std::string_view s);

bool is_digit(char c);
bool is_alnum(char c);

// Whether a word boundary (`\b`) lies at `offset`. Only ASCII letters,
// digits and "_" count as word characters: every token delimited this way
// is ASCII, and a non-ASCII neighbour makes the input invalid either way.
bool word_boundary_at(std::string_view s, std::size_t offset);

char ascii_lower(char c);
std::string ascii_lower(std::string_view s);

// Whether `s` starts at `offset` with `word`, ASCII letters compared
// case-insensitively.
bool starts_with_nocase(std::string_view s, std::size_t offset, std::string_view word);

}  // namespace brolt::pep::text
