#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "brolt/argparse/params.hpp"
#include "brolt/util/terminal.hpp"

// How argparse's help formatter lays out usage lines and argument help.
namespace brolt::argparse::detail {

inline constexpr std::string_view kUsagePrefix = "usage: ";

struct Layout {
    int width = terminal::columns() - 2;
    int max_help_position = std::min(24, std::max(width - 20, 4));
};

// The argument as the usage shows it: "name", "[--flag]", "[--opt VALUE]".
std::string usage_part(const Param& param);

// The usage after its prefix, broken into lines of at most `text_width`
// columns as argparse breaks a usage that does not fit on one line.
std::string wrapped_usage(const std::string& prog, const std::vector<std::string>& optional_parts,
                          const std::vector<std::string>& positional_parts, int prefix_length,
                          int text_width);

// The formatter's final touch: at most one blank line in a row, no blank
// lines at either end, one line end.
std::string finish(std::string text);

// The text with each "%(prog)s" replaced by the program name.
std::string with_prog(std::string text, const std::string& prog);

struct HelpColumns {
    int width;
    int help_position;
};

// The help entry of the argument, and of each of its sub-commands.
std::string format_param(const Param& param, const HelpColumns& columns);

// The width of the widest entry header of the arguments and their
// sub-commands, indent included.
int widest_entry(const std::vector<Param>& params);

}  // namespace brolt::argparse::detail
