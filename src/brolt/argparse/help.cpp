/*
 * Renders argparse-style help text: usage parts for each Param, a usage wrapped to a text width,
 * and help entries whose text sits in a column. usage_part and wrapped_usage build the usage,
 * while format_param and widest_entry give the entry block and the header width the caller uses to
 * pick the help column. finish and with_prog post-process the assembled text. All widths are
 * measured with python_len rather than string sizes.
 */
#include "brolt/argparse/help.hpp"

#include <optional>

#include "brolt/argparse/text.hpp"
#include "brolt/util/text.hpp"

namespace brolt::argparse::detail {
namespace {

// An explicit metavar wins. Otherwise choices, or the command names of a Commands param, show as
// "{a,b}". A Commands param with no commands still gets "{}", because the Kind test keeps the
// brace form for an empty list.
std::string metavar_of(const Param& param, const std::string& fallback) {
    if (!param.metavar.empty()) return param.metavar;
    std::vector<std::string> allowed = param.allowed_values();
    if (!allowed.empty() || param.kind == Kind::Commands) return "{" + join(allowed, ",") + "}";
    return fallback;
}

// A positional shows its dest unchanged. An option shows its dest upper-cased, with only ASCII
// letters changed, so "out_dir" becomes "OUT_DIR".
std::string default_metavar(const Param& param) {
    if (param.positional()) return param.dest;
    std::string upper = param.dest;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; });
    return upper;
}

// Arity decides the shape. For metavar "X": One gives "X", Optional gives "[X]", ZeroOrMore gives
// "[X ...]", Command gives "X ...", and Zero gives nothing.
std::string format_args(const Param& param) {
    std::string metavar = metavar_of(param, default_metavar(param));
    switch (param.arity) {
        case Arity::Zero:
            return "";
        case Arity::One:
            return metavar;
        case Arity::Optional:
            return "[" + metavar + "]";
        case Arity::ZeroOrMore:
            return "[" + metavar + " ...]";
        case Arity::Command:
            return metavar + " ...";
    }
    return metavar;
}

// This is the help-entry header. A positional shows only its metavar, while an option lists all
// its option strings, as in "-o, --out OUT".
std::string invocation(const Param& param) {
    if (param.positional()) return metavar_of(param, default_metavar(param));
    std::string options = join(param.option_strings, ", ");
    if (param.arity == Arity::Zero) return options;
    return options + " " + format_args(param);
}

// Lays out usage parts after `prefix`, breaking before a part that would
// pass `text_width`; the first line carries the prefix instead of `indent`.
std::vector<std::string> usage_lines(const std::vector<std::string>& parts, int indent,
                                     int text_width, std::optional<int> prefix_length = {}) {
    std::vector<std::string> lines;
    std::vector<std::string> line;
    // line_length counts the leading spaces minus one, because each part adds its length plus one
    // separating space. For example, indent 7 with parts "a" and "bc" gives 6+2+3 = 11, matching 7
    // spaces then "a bc".
    int line_length = prefix_length.value_or(indent) - 1;
    for (const auto& part : parts) {
        int part_length = python_len(part);
        // A part wider than text_width still lands alone on a line; it is never dropped.
        if (line_length + 1 + part_length > text_width && !line.empty()) {
            lines.push_back(spaces(indent) + join(line, " "));
            line.clear();
            line_length = indent - 1;
        }
        line.push_back(part);
        line_length += part_length + 1;
    }
    if (!line.empty()) lines.push_back(spaces(indent) + join(line, " "));
    // Every line was built with the indent. Removing it from the first line lets that line follow
    // the caller's prefix directly.
    if (prefix_length && !lines.empty()) lines.front().erase(0, static_cast<std::size_t>(indent));
    return lines;
}

std::string format_entry(const std::string& header, const std::string& help, int indent,
                         const HelpColumns& columns) {
    // A header of up to action_width columns fits before the help column with a two-space gap. A
    // longer header takes its own line, and its help starts on the next line at help_position. For
    // example, help_position 24 with indent 2 gives action_width 20.
    int action_width = columns.help_position - indent - 2;
    std::string entry = spaces(indent);
    int first_indent = 0;
    if (help.empty()) {
        entry += header + "\n";
    } else if (python_len(header) <= action_width) {
        entry += header + spaces(action_width - python_len(header)) + "  ";
    } else {
        entry += header + "\n";
        first_indent = columns.help_position;
    }
    // Help that is only whitespace writes no help lines, but the entry still ends in one newline.
    // The wrap width never drops below 11.
    if (!collapse_whitespace(help).empty()) {
        auto lines = wrap(help, std::max(columns.width - columns.help_position, 11));
        entry += spaces(first_indent) + lines.front() + "\n";
        for (std::size_t i = 1; i < lines.size(); ++i) {
            entry += spaces(columns.help_position) + lines[i] + "\n";
        }
    } else if (!entry.ends_with('\n')) {
        entry += "\n";
    }
    return entry;
}

}  // namespace

std::string usage_part(const Param& param) {
    if (param.positional()) return format_args(param);
    std::string part = param.option_strings.front();
    if (param.arity != Arity::Zero) part += " " + format_args(param);
    return param.required ? part : "[" + part + "]";
}

std::string wrapped_usage(const std::string& prog, const std::vector<std::string>& optional_parts,
                          const std::vector<std::string>& positional_parts, int prefix_length,
                          int text_width) {
    std::vector<std::string> lines;
    int prog_length = python_len(prog);
    // When prefix plus prog take at most three quarters of the width, later lines are indented to
    // align just after prog. Otherwise prog stands on a line of its own, and the parts are
    // indented by the prefix length.
    if (4 * (prefix_length + prog_length) <= 3 * text_width) {
        int indent = prefix_length + prog_length + 1;
        std::vector<std::string> first = {prog};
        // With no options, the positionals fill the first line. With options, the options go there
        // and the positionals start a fresh line at the same indent.
        const auto& follow = optional_parts.empty() ? positional_parts : optional_parts;
        first.insert(first.end(), follow.begin(), follow.end());
        lines = usage_lines(first, indent, text_width, prefix_length);
        if (!optional_parts.empty()) {
            auto rest = usage_lines(positional_parts, indent, text_width);
            lines.insert(lines.end(), rest.begin(), rest.end());
        }
    } else {
        std::vector<std::string> all = optional_parts;
        all.insert(all.end(), positional_parts.begin(), positional_parts.end());
        lines = usage_lines(all, prefix_length, text_width);
        // If everything does not fit on one line, options and positionals are laid out separately,
        // so the positionals start on their own line.
        if (lines.size() > 1) {
            lines = usage_lines(optional_parts, prefix_length, text_width);
            auto rest = usage_lines(positional_parts, prefix_length, text_width);
            lines.insert(lines.end(), rest.begin(), rest.end());
        }
        lines.insert(lines.begin(), prog);
    }
    return join(lines, "\n");
}

std::string finish(std::string text) {
    if (text.empty()) return text;
    std::string collapsed;
    std::size_t newlines = 0;
    for (char c : text) {
        // newlines counts the current run of line ends, so a third or later '\n' in a row is
        // dropped, leaving at most one blank line.
        newlines = c == '\n' ? newlines + 1 : 0;
        if (newlines <= 2) collapsed += c;
    }
    std::size_t first = collapsed.find_first_not_of('\n');
    // Text made only of newlines becomes a single line end.
    if (first == std::string::npos) return "\n";
    std::size_t last = collapsed.find_last_not_of('\n');
    return collapsed.substr(first, last - first + 1) + "\n";
}

std::string with_prog(std::string text, const std::string& prog) {
    constexpr std::string_view kPlaceholder = "%(prog)s";
    for (std::size_t at = text.find(kPlaceholder); at != std::string::npos;
         at = text.find(kPlaceholder, at + prog.size())) {
        text.replace(at, kPlaceholder.size(), prog);
    }
    return text;
}

std::string format_param(const Param& param, const HelpColumns& columns) {
    constexpr int kIndent = 2;
    std::string text = format_entry(invocation(param), param.help, kIndent, columns);
    for (const auto& command : param.commands) {
        text += format_entry(command.name, command.help, 2 * kIndent, columns);
    }
    return text;
}

int widest_entry(const std::vector<Param>& params) {
    int widest = 0;
    for (const auto& param : params) {
        // The +2 and +4 are the indents format_param uses for arguments and for sub-commands
        // (kIndent and twice kIndent).
        widest = std::max(widest, python_len(invocation(param)) + 2);
        for (const auto& command : param.commands) {
            widest = std::max(widest, python_len(command.name) + 4);
        }
    }
    return widest;
}

}  // namespace brolt::argparse::detail
