#pragma once

#include <string>
#include <string_view>
#include <vector>

// Text handling for the parser's messages and help, measured and wrapped the
// way Python does it.
namespace brolt::argparse::detail {

// The text as Python writes it to standard error (undecodable bytes shown as
// backslash escapes of their surrogates).
std::string python_text(std::string_view text);

// repr() of the str Python makes of a command-line argument.
std::string argument_repr(std::string_view text);

// Python's len() of the text.
int text_length(std::string_view text);

// `count` spaces (none for a count below one).
std::string spaces(int count);

std::string join(const std::vector<std::string>& items, std::string_view separator);

// Whitespace runs as one space, none at either end.
std::string collapse_whitespace(std::string_view text);

// The lines of Python's textwrap.wrap() of the text at `width_limit` columns.
std::vector<std::string> wrap(std::string_view text, int width_limit);

// The lines of wrap() joined by line ends, as textwrap.fill() joins them.
std::string fill(std::string_view text, int width);

}  // namespace brolt::argparse::detail
