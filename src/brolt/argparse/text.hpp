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

// Whitespace runs as one space, none at either end.
std::string collapse_whitespace(std::string_view text);

// The lines of Python's textwrap.wrap() of the text at `width_limit` columns.
std::vector<std::string> wrap(std::string_view text, int width_limit);

// The lines of wrap() joined by line ends, as textwrap.fill() joins them.
std::string fill(std::string_view text, int width);

}  // namespace brolt::argparse::detail
