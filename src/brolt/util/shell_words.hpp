#pragma once

#include <string>
#include <string_view>

// Text placed inside POSIX shell words so that the shell reads it literally.
namespace brolt::shell_words {

// For the inside of a double-quoted word: a backslash before each of the
// four characters that stay special there ("\"", "$", "`", "\\"). Any other
// text comes back unchanged.
std::string escape_in_double_quotes(std::string_view text);

// For part of an unquoted word, next to glob characters that must keep
// their meaning: a backslash before each character that is not a letter, a
// digit, a byte of a multi-byte character or one of "_-.+,:@%/"; a line
// break, which a backslash would join to the next line, is single-quoted.
std::string escape_unquoted(std::string_view text);

}  // namespace brolt::shell_words
