/*
 * Implements an argparse-style command-line parser. Namespace holds parsed values by dest,
 * ArgumentParser owns its Params through Impl, and Impl::Parse carries out a single parse. Parse
 * first classes every word as an option, an argument or "--". It then alternately hands runs of
 * words to positionals and to the option at each option index, sizing each claim by backtracking
 * over those classes. Usage errors travel as ArgumentError to parse_known, which prints usage and
 * the message to stderr and throws ExitRequest(2). Help and version print and then throw
 * ExitRequest(0). Sub-command parsers merge their values into the parent's Namespace.
 */
#include "brolt/argparse/parser.hpp"

#include <algorithm>
#include <optional>
#include <set>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "brolt/argparse/help.hpp"
#include "brolt/argparse/params.hpp"
#include "brolt/argparse/text.hpp"
#include "brolt/util/errors.hpp"
#include "brolt/util/pyrepr.hpp"
#include "brolt/util/terminal.hpp"
#include "brolt/util/text.hpp"

namespace brolt::argparse {

using detail::Arity;
using detail::Command;
using detail::help_param;
using detail::Kind;
using detail::Param;
using detail::param_from;

using detail::finish;
using detail::format_param;
using detail::HelpColumns;
using detail::kUsagePrefix;
using detail::Layout;
using detail::usage_part;
using detail::widest_entry;
using detail::with_prog;
using detail::wrapped_usage;

using detail::fill;
using detail::python_text;

// ---------------------------------------------------------------------------
// Namespace

namespace {

// Looks up dest, raising AttributeError if it is absent, and requires the stored Value to hold T.
// Any other alternative, an unset monostate included, raises TypeError.
template <typename T>
const T& value_of_kind(const Namespace& values, const std::string& dest) {
    const T* held = std::get_if<T>(&values.get(dest));
    if (held == nullptr)
        throw Error(ErrorKind::TypeError, "argument '" + dest + "' holds another kind");
    return *held;
}

}  // namespace

// After a parse every param with a dest is present, because parse_known starts from defaults(). So
// has reports declared dests, not only those given on the command line.
bool Namespace::has(const std::string& dest) const { return values_.contains(dest); }

const Value& Namespace::get(const std::string& dest) const {
    auto found = values_.find(dest);
    if (found == values_.end()) {
        throw Error(ErrorKind::AttributeError,
                    "'Namespace' object has no attribute '" + dest + "'");
    }
    return found->second;
}

void Namespace::set(const std::string& dest, Value value) {
    // A later set for the same dest replaces the earlier value, so a repeated option keeps its
    // last value.
    values_.insert_or_assign(dest, std::move(value));
}

bool Namespace::flag(const std::string& dest) const { return value_of_kind<bool>(*this, dest); }

const std::string& Namespace::text(const std::string& dest) const {
    return value_of_kind<std::string>(*this, dest);
}

// Returns null for an unset (monostate) value. Any other non-string value throws TypeError.
const std::string* Namespace::optional_text(const std::string& dest) const {
    if (std::holds_alternative<std::monostate>(get(dest))) return nullptr;
    return &value_of_kind<std::string>(*this, dest);
}

const std::vector<std::string>& Namespace::texts(const std::string& dest) const {
    return value_of_kind<std::vector<std::string>>(*this, dest);
}

namespace {

// ---------------------------------------------------------------------------
// Matching argument patterns. Each command-line word is classed 'O' (an
// option string), 'A' (an argument) or '-' (the "--" ending options), and
// each argument claims a run of that pattern as argparse's regular
// expressions do: greedily, backing off until all of them fit.

struct Repeat {
    // classes is the set of word classes this repeat may consume; min and max bound how many words
    // it takes.
    std::string_view classes;
    std::size_t min;
    std::size_t max;
};

// A max of kMany means the repeat has no upper bound.
constexpr std::size_t kMany = static_cast<std::size_t>(-1);

// An option's pattern covers only the words after it, since its own word is consumed separately.
// Positionals may absorb '-' words around their arguments. A sub-command takes one name, then
// every following word, options included, for its own parser.
std::vector<Repeat> pattern_of(const Param& param) {
    if (!param.positional()) {
        switch (param.arity) {
            case Arity::One:
                return {{"A", 1, 1}};
            case Arity::Optional:
                return {{"A", 0, 1}};
            case Arity::ZeroOrMore:
                return {{"A", 0, kMany}};
            case Arity::Zero:
            case Arity::Command:
                return {};
        }
    }
    const Repeat dashes = {"-", 0, kMany};
    switch (param.arity) {
        case Arity::One:
            return {dashes, {"A", 1, 1}, dashes};
        case Arity::Optional:
            return {dashes, {"A", 0, 1}, dashes};
        case Arity::ZeroOrMore:
            return {dashes, {"A-", 0, kMany}};
        case Arity::Command:
            return {dashes, {"A", 1, 1}, {"-AO", 0, kMany}};
        case Arity::Zero:
            return {dashes, dashes};
    }
    return {};
}

class PatternMatcher {
  public:
    PatternMatcher(std::vector<std::vector<Repeat>> groups, std::string_view classes)
        : groups_(std::move(groups)), classes_(classes), ends_(groups_.size()) {}

    // Lengths claimed by each group, if all of them match from the start.
    std::optional<std::vector<std::size_t>> match() {
        // The first full match found wins, and ends_ holds where each group stopped on that path.
        if (!match_from(0, 0, 0)) return std::nullopt;
        std::vector<std::size_t> lengths;
        std::size_t start = 0;
        for (std::size_t end : ends_) {
            // This turns end positions into lengths: ends_ {1, 3} means the groups claim 1 and 2
            // words.
            lengths.push_back(end - start);
            start = end;
        }
        return lengths;
    }

  private:
    bool match_from(std::size_t group, std::size_t repeat, std::size_t position) {
        if (group == groups_.size()) return true;
        if (repeat == groups_[group].size()) {
            ends_[group] = position;
            return match_from(group + 1, 0, position);
        }
        const Repeat& r = groups_[group][repeat];
        std::size_t available = 0;
        // available is the longest run of acceptable classes from position, capped at max.
        while (position + available < classes_.size() && available < r.max &&
               r.classes.find(classes_[position + available]) != std::string_view::npos) {
            ++available;
        }
        // Counts are tried from available down to min, greedy first. Decrementing after the
        // comparison lets count reach 0 when min is 0 without wrapping; for example, available 2
        // and min 0 tries 2, 1, 0.
        for (std::size_t count = available + 1; count-- > r.min;) {
            if (match_from(group, repeat + 1, position + count)) return true;
        }
        return false;
    }

    std::vector<std::vector<Repeat>> groups_;
    std::string_view classes_;
    std::vector<std::size_t> ends_;
};

// A usage error; the parser whose arguments were being parsed reports it.
struct ArgumentError {
    std::string message;
};

// This is the name used in error messages: option strings joined by "/", otherwise the metavar,
// the dest, or the allowed values in braces.
std::string action_name(const Param& param) {
    if (!param.positional()) return join(param.option_strings, "/");
    if (!param.metavar.empty()) return param.metavar;
    if (!param.dest.empty()) return param.dest;
    return "{" + join(param.allowed_values(), ",") + "}";
}

ArgumentError error_for(const Param& param, const std::string& message) {
    return {"argument " + action_name(param) + ": " + message};
}

void check_choice(const Param& param, const std::string& value) {
    std::vector<std::string> allowed = param.allowed_values();
    // With no choices any value is accepted, except for a Commands param, which must name a
    // registered command even when there are none.
    if (allowed.empty() && param.kind != Kind::Commands) return;
    if (std::find(allowed.begin(), allowed.end(), value) != allowed.end()) return;
    std::vector<std::string> shown;
    for (const auto& choice : allowed) shown.push_back(python_repr(choice));
    throw error_for(param, "invalid choice: " + python_repr(value) + " (choose from " +
                               join(shown, ", ") + ")");
}

// argparse's negative-number test (its "$" also accepts one final newline).
bool looks_like_negative_number(std::string_view text) {
    // Accepts "-5", "-1.5" and "-.5" but rejects "-5." and "-". One trailing newline is ignored
    // first.
    if (text.ends_with('\n')) text.remove_suffix(1);
    if (text.size() < 2 || text[0] != '-') return false;
    text.remove_prefix(1);
    auto is_digit = [](char c) { return c >= '0' && c <= '9'; };
    std::size_t point = text.find('.');
    if (point == std::string_view::npos) return std::all_of(text.begin(), text.end(), is_digit);
    std::string_view whole = text.substr(0, point);
    std::string_view fraction = text.substr(point + 1);
    return !fraction.empty() && std::all_of(whole.begin(), whole.end(), is_digit) &&
           std::all_of(fraction.begin(), fraction.end(), is_digit);
}

// How one command-line word was read as an option.
struct OptionUse {
    const Param* param = nullptr;  // none: an option this parser does not know
    std::string option_string;
    // after_equals separates "--opt=v" or "-o=v" from text joined directly, as in "-ov"; only the
    // latter may hold more joined flags.
    bool after_equals = false;                // the explicit argument followed '='
    std::optional<std::string> explicit_arg;  // text attached to the option string
};

struct ParseResult {
    Namespace values;
    std::vector<std::string> extras;
};

}  // namespace

// ---------------------------------------------------------------------------
// The parser

struct ArgumentParser::Impl {
    std::string prog;
    std::string description;
    std::vector<Param> params;
    std::string command_prog_prefix;

    class Parse;

    // Matches whole option strings only; partial long options go through prefix_matches.
    const Param* find_option(std::string_view option_string) const {
        for (const auto& param : params) {
            for (const auto& candidate : param.option_strings) {
                if (candidate == option_string) return &param;
            }
        }
        return nullptr;
    }

    Param* commands_param() {
        for (auto& param : params) {
            if (param.kind == Kind::Commands) return &param;
        }
        return nullptr;
    }

    std::string usage(const Layout& layout, std::string_view prefix,
                      const std::vector<const Param*>& shown) const {
        std::vector<std::string> optional_parts;
        std::vector<std::string> positional_parts;
        for (const Param* param : shown) {
            (param->positional() ? positional_parts : optional_parts).push_back(usage_part(*param));
        }
        std::vector<std::string> words;
        // An empty prog adds no leading word.
        if (!prog.empty()) words.push_back(prog);
        std::vector<std::string> all = optional_parts;
        all.insert(all.end(), positional_parts.begin(), positional_parts.end());
        if (!all.empty()) words.push_back(join(all, " "));
        std::string text = join(words, " ");
        int prefix_length = python_len(prefix);
        // Wrapping happens only when the one-line form is wider than the layout; with no params
        // shown, the text stays on one line.
        if (!shown.empty() && prefix_length + python_len(text) > layout.width) {
            text =
                wrapped_usage(prog, optional_parts, positional_parts, prefix_length, layout.width);
        }
        // The usage is followed by a blank line; finish trims surplus newlines later.
        return std::string(prefix) + text + "\n\n";
    }

    std::vector<const Param*> all_params() const {
        std::vector<const Param*> all;
        for (const auto& param : params) all.push_back(&param);
        return all;
    }

    std::string format_usage() const { return finish(usage(Layout{}, kUsagePrefix, all_params())); }

    std::string format_text(const Layout& layout, const std::string& text) const {
        // %(prog)s is substituted before the text is refilled at no fewer than 11 columns.
        return fill(with_prog(text, prog), std::max(layout.width, 11)) + "\n\n";
    }

    std::string section(const std::string& heading, bool positional,
                        const HelpColumns& columns) const {
        std::string items;
        for (const auto& param : params) {
            if (param.positional() == positional) items += format_param(param, columns);
        }
        if (items.empty()) return "";
        return "\n" + heading + ":\n" + items + "\n";
    }

    std::string format_help() const {
        Layout layout;
        std::string text = usage(layout, kUsagePrefix, all_params());
        if (!description.empty()) text += format_text(layout, description);
        HelpColumns columns{layout.width,
                            std::min(widest_entry(params) + 2, layout.max_help_position)};
        text += section("positional arguments", true, columns);
        text += section("options", false, columns);
        return finish(text);
    }

    [[noreturn]] void show_and_exit(const std::string& text) const {
        if (!text.empty()) terminal::write_out(text);
        throw ExitRequest(0);
    }

    // Usage and message go to stderr, and exit status 2 marks a usage error, as opposed to the 0
    // used for help and version.
    [[noreturn]] void fail(const std::string& message) const {
        terminal::write_err(format_usage());
        terminal::write_err(python_text(prog + ": error: " + message + "\n"));
        throw ExitRequest(2);
    }

    Namespace defaults() const {
        Namespace values;
        for (const auto& param : params) {
            // Params without a dest (help, version, or a commands param with an empty dest) get no
            // entry.
            if (!param.dest.empty()) values.set(param.dest, param.default_value);
        }
        return values;
    }

    ParseResult parse_known(const std::vector<std::string>& args) const;
};

class ArgumentParser::Impl::Parse {
  public:
    Parse(const Impl& parser, const std::vector<std::string>& args, Namespace& values)
        : parser_(parser), args_(args), values_(values) {
        for (const auto& param : parser.params) {
            // positionals_ is consumed from the front as positionals are matched.
            if (param.positional()) positionals_.push_back(&param);
        }
    }

    // Consumes the arguments; returns the words no argument claimed.
    std::vector<std::string> run() {
        classify();
        std::size_t start = 0;
        // The loop continues while some option index is at or after start; options_ is ordered by
        // word index.
        while (!options_.empty() && start <= options_.rbegin()->first) {
            // lower_bound yields the first option index at or after start, which exists by the
            // loop condition.
            std::size_t next_option = options_.lower_bound(start)->first;
            if (start != next_option) {
                // Positionals get first claim on the words before the next option. If any matched,
                // the loop restarts from where they stopped.
                std::size_t positionals_end = consume_positionals(start);
                if (positionals_end > start) {
                    start = positionals_end;
                    continue;
                }
            }
            // Words before the option that no positional took become extras.
            if (!options_.contains(start)) {
                extras_.insert(extras_.end(), args_.begin() + static_cast<std::ptrdiff_t>(start),
                               args_.begin() + static_cast<std::ptrdiff_t>(next_option));
                start = next_option;
            }
            start = consume_optional(start);
        }
        // After the last option, the remaining positionals take what they can, and anything left
        // over becomes extra.
        std::size_t stop = consume_positionals(start);
        extras_.insert(extras_.end(), args_.begin() + static_cast<std::ptrdiff_t>(stop),
                       args_.end());
        // Required params are checked before sub-command extras are appended, so the parent's own
        // extras come first.
        check_required();
        extras_.insert(extras_.end(), command_extras_.begin(), command_extras_.end());
        return extras_;
    }

  private:
    void classify() {
        for (std::size_t i = 0; i < args_.size(); ++i) {
            // After "--", every later word is an argument even if it looks like an option; the
            // "--" itself is classed '-'.
            if (args_[i] == "--") {
                pattern_ += '-';
                pattern_.append(args_.size() - i - 1, 'A');
                return;
            }
            // read_option may throw ArgumentError for an ambiguous prefix, which ends the whole
            // parse.
            if (auto use = read_option(args_[i])) {
                options_.emplace(i, std::move(*use));
                pattern_ += 'O';
            } else {
                pattern_ += 'A';
            }
        }
    }

    bool has_negative_number_options() const {
        for (const auto& param : parser_.params) {
            for (const auto& option : param.option_strings) {
                if (looks_like_negative_number(option)) return true;
            }
        }
        return false;
    }

    std::optional<OptionUse> read_option(const std::string& arg) const {
        if (arg.empty() || arg[0] != '-') return std::nullopt;
        // The tests run in this order: exact option, "name=value", prefix or attached short value,
        // then negative numbers and words containing spaces count as arguments. Any other dash
        // word is an unknown option.
        if (const Param* param = parser_.find_option(arg))
            return OptionUse{param, arg, false, std::nullopt};
        if (arg.size() == 1) return std::nullopt;
        if (std::size_t equals = arg.find('='); equals != std::string::npos) {
            std::string name = arg.substr(0, equals);
            if (const Param* param = parser_.find_option(name)) {
                return OptionUse{param, name, true, arg.substr(equals + 1)};
            }
        }
        std::vector<OptionUse> candidates = prefix_matches(arg);
        if (candidates.size() > 1) {
            std::vector<std::string> names;
            for (const auto& candidate : candidates) names.push_back(candidate.option_string);
            throw ArgumentError{"ambiguous option: " + arg + " could match " + join(names, ", ")};
        }
        if (candidates.size() == 1) return candidates.front();
        // A word like "-5" is an argument unless the parser has options that themselves look like
        // negative numbers.
        if (looks_like_negative_number(arg) && !has_negative_number_options()) return std::nullopt;
        if (arg.find(' ') != std::string::npos) return std::nullopt;
        // A null param marks an unknown option; consume_optional sends its word to extras.
        return OptionUse{nullptr, arg, false, std::nullopt};
    }

    // Long options match by unambiguous prefix; a short option may carry its
    // argument attached ("-Cdir").
    std::vector<OptionUse> prefix_matches(const std::string& arg) const {
        std::vector<OptionUse> matches;
        // arg has at least two characters here, because a lone "-" returned earlier.
        bool is_long = arg[1] == '-';
        std::size_t equals = arg.find('=');
        std::string prefix = is_long ? arg.substr(0, equals) : arg;
        std::optional<std::string> long_explicit;
        if (is_long && equals != std::string::npos) long_explicit = arg.substr(equals + 1);
        for (const auto& param : parser_.params) {
            for (const auto& option : param.option_strings) {
                // For a short arg like "-Cdir", an option equal to "-C" matches with "dir"
                // attached. Otherwise an option matches when it starts with the arg, or with the
                // text before '=' for a long arg.
                if (!is_long && option == arg.substr(0, 2)) {
                    matches.push_back({&param, option, false, arg.substr(2)});
                } else if (option.starts_with(prefix)) {
                    matches.push_back({&param, option, long_explicit.has_value(), long_explicit});
                }
            }
        }
        return matches;
    }

    std::size_t match_argument(const Param& param, std::string_view classes) const {
        // Only the leading run of classes is matched. A failure gives the message for the param's
        // arity.
        auto lengths = PatternMatcher({pattern_of(param)}, classes).match();
        if (!lengths) {
            throw error_for(param, param.arity == Arity::Optional ? "expected at most one argument"
                                                                  : "expected one argument");
        }
        return lengths->front();
    }

    struct Taken {
        const Param* param;
        std::vector<std::string> strings;
    };

    // Reads the option at `start` (and any single-dash flags joined to it,
    // as in "-xy"); returns the index after the words it used.
    std::size_t consume_optional(std::size_t start) {
        // A copy is needed because use is reassigned as joined flags are read.
        OptionUse use = options_.at(start);
        std::vector<Taken> taken;
        std::size_t stop = start + 1;
        while (true) {
            // For an unknown option, its word goes to extras and the index advances by one.
            if (use.param == nullptr) {
                extras_.push_back(args_[start]);
                return start + 1;
            }
            if (!use.explicit_arg) {
                // The option's arguments are matched against the classes of the words after it.
                std::size_t count =
                    match_argument(*use.param, std::string_view(pattern_).substr(stop));
                taken.push_back({use.param, slice(stop, stop + count)});
                stop += count;
                break;
            }
            const std::string& attached = *use.explicit_arg;
            // Matching against "A" asks whether the option takes one argument: 1 means the
            // attached text is its value, 0 means it takes none.
            std::size_t count = match_argument(*use.param, "A");
            if (count == 1) {
                taken.push_back({use.param, {attached}});
                break;
            }
            // A flag taking no argument: the attached text must be more
            // single-dash flags ("-xy").
            if (count != 0 || use.option_string[1] == '-' || attached.empty() || use.after_equals ||
                attached[0] == '-') {
                throw error_for(*use.param, "ignored explicit argument " + python_repr(attached));
            }
            taken.push_back({use.param, {}});
            // In "-xvfile", once "-x" is taken, "-v" is looked up from the first attached
            // character, and "file" becomes its attached text for the next round.
            std::string next_flag = std::string(1, use.option_string[0]) + attached[0];
            const Param* next = parser_.find_option(next_flag);
            if (next == nullptr) {
                // An unknown joined flag ends the chain, and its dash plus the remaining letters
                // go to extras.
                extras_.push_back(use.option_string.substr(0, 1) + attached);
                break;
            }
            use = next_flag_use(next, next_flag, attached.substr(1));
        }
        // Actions run only after the whole word is read, so an error in a later joined flag is
        // raised before any earlier flag is stored.
        for (const auto& [param, strings] : taken) take_action(*param, strings);
        return stop;
    }

    static OptionUse next_flag_use(const Param* param, const std::string& flag,
                                   const std::string& rest) {
        if (rest.empty()) return {param, flag, false, std::nullopt};
        if (rest[0] == '=') return {param, flag, true, rest.substr(1)};
        return {param, flag, false, rest};
    }

    std::size_t consume_positionals(std::size_t start) {
        std::vector<std::size_t> lengths =
            match_positionals(std::string_view(pattern_).substr(start));
        for (std::size_t i = 0; i < lengths.size(); ++i) {
            // Each matched positional acts on its slice of words in declaration order.
            take_action(*positionals_[i], slice(start, start + lengths[i]));
            start += lengths[i];
        }
        // Matched positionals are removed, so the next call starts at the first positional still
        // unfilled.
        positionals_.erase(positionals_.begin(),
                           positionals_.begin() + static_cast<std::ptrdiff_t>(lengths.size()));
        return start;
    }

    // As many of the remaining positionals as can match, in order.
    std::vector<std::size_t> match_positionals(std::string_view classes) const {
        // Tries all remaining positionals, then one fewer, and so on, keeping the longest leading
        // set that can all match; if none can, no lengths are returned.
        for (std::size_t count = positionals_.size(); count > 0; --count) {
            std::vector<std::vector<Repeat>> groups;
            for (std::size_t i = 0; i < count; ++i) groups.push_back(pattern_of(*positionals_[i]));
            if (auto lengths = PatternMatcher(std::move(groups), classes).match()) return *lengths;
        }
        return {};
    }

    // The words in the half-open index range [begin, end).
    std::vector<std::string> slice(std::size_t begin, std::size_t end) const {
        return {args_.begin() + static_cast<std::ptrdiff_t>(begin),
                args_.begin() + static_cast<std::ptrdiff_t>(end)};
    }

    void take_action(const Param& param, std::vector<std::string> strings) {
        // seen_ records each param acted on, for check_required.
        seen_.insert(&param);
        switch (param.kind) {
            // show_and_exit throws, so the Help and Version cases never fall through.
            case Kind::Help:
                parser_.show_and_exit(parser_.format_help());
            case Kind::Version:
                parser_.show_and_exit(finish(parser_.format_text(Layout{}, param.version)));
            case Kind::StoreTrue:
                values_.set(param.dest, true);
                return;
            case Kind::Store:
                values_.set(param.dest, stored_value(param, std::move(strings)));
                return;
            case Kind::Commands:
                run_command(param, strings);
                return;
        }
    }

    static Value stored_value(const Param& param, std::vector<std::string> strings) {
        if (param.positional()) {
            // A positional drops the first "--" it claimed; only that one is removed.
            auto dashes = std::find(strings.begin(), strings.end(), "--");
            if (dashes != strings.end()) strings.erase(dashes);
        }
        if (strings.empty() && param.arity == Arity::Optional) {
            // An option with Optional arity given no value stores monostate. A positional instead
            // falls back to its default, which is checked against choices when it is a string.
            if (!param.positional()) return {};
            if (const auto* text = std::get_if<std::string>(&param.default_value)) {
                check_choice(param, *text);
            }
            return param.default_value;
        }
        if (strings.empty() && param.arity == Arity::ZeroOrMore && param.positional() &&
            !std::holds_alternative<std::monostate>(param.default_value)) {
            return param.default_value;
        }
        // One word for a One or Optional param stores a string. Any other count stores the list,
        // so a ZeroOrMore option given one word stores a one-element list.
        if (strings.size() == 1 && (param.arity == Arity::One || param.arity == Arity::Optional)) {
            check_choice(param, strings.front());
            return strings.front();
        }
        for (const auto& text : strings) check_choice(param, text);
        return strings;
    }

    void run_command(const Param& param, const std::vector<std::string>& strings) {
        // strings is never empty here, because the Command pattern requires exactly one name word.
        const std::string& name = strings.front();
        check_choice(param, name);
        if (!param.dest.empty()) values_.set(param.dest, name);
        // check_choice above guarantees the name matches a command, so the iterator is valid.
        auto command = std::find_if(param.commands.begin(), param.commands.end(),
                                    [&](const Command& c) { return c.name == name; });
        // The remaining words, options included, go to the sub-command's parser. Its usage errors
        // are reported with its own usage through its parse_known.
        ParseResult result =
            command->parser->impl_->parse_known({strings.begin() + 1, strings.end()});
        // Sub-command values overwrite parent values that have the same dest.
        for (const auto& [dest, value] : result.values.values()) values_.set(dest, value);
        command_extras_.insert(command_extras_.end(), result.extras.begin(), result.extras.end());
    }

    void check_required() const {
        std::vector<std::string> missing;
        for (const auto& param : parser_.params) {
            // Missing params are listed in declaration order.
            if (param.required && !seen_.contains(&param)) missing.push_back(action_name(param));
        }
        if (!missing.empty()) {
            throw ArgumentError{"the following arguments are required: " + join(missing, ", ")};
        }
    }

    const Impl& parser_;
    const std::vector<std::string>& args_;
    Namespace& values_;
    std::string pattern_;
    std::map<std::size_t, OptionUse> options_;
    std::vector<const Param*> positionals_;
    std::set<const Param*> seen_;
    std::vector<std::string> extras_;
    std::vector<std::string> command_extras_;
};

// Parsing starts from every default. An ArgumentError becomes a printed usage error, and fail
// never returns, so nothing follows the catch.
ParseResult ArgumentParser::Impl::parse_known(const std::vector<std::string>& args) const {
    Namespace values = defaults();
    try {
        std::vector<std::string> extras = Parse(*this, args, values).run();
        return {std::move(values), std::move(extras)};
    } catch (const ArgumentError& error) {
        fail(error.message);
    }
}

ArgumentParser::ArgumentParser(std::string prog, std::string description)
    : impl_(std::make_unique<Impl>()) {
    impl_->prog = std::move(prog);
    impl_->description = std::move(description);
    // Every parser starts with -h/--help as its first param.
    impl_->params.push_back(help_param());
}

ArgumentParser::~ArgumentParser() = default;

void ArgumentParser::add_argument(Argument argument) {
    impl_->params.push_back(param_from(std::move(argument)));
}

void ArgumentParser::add_subparsers(std::string dest, bool required) {
    // A parser may have only one sub-command param.
    if (impl_->commands_param() != nullptr) {
        throw std::logic_error("cannot have multiple subparser arguments");
    }
    // Sub-command programs are named after this parser's usage without its
    // options, as argparse names them.
    std::vector<const Param*> positionals;
    for (const auto& param : impl_->params) {
        if (param.positional()) positionals.push_back(&param);
    }
    // Only positionals added before this call appear in sub-command program names.
    std::string prefix = impl_->usage(Layout{}, "", positionals);
    std::size_t first = prefix.find_first_not_of(" \n");
    std::size_t last = prefix.find_last_not_of(" \n");
    // The spaces and trailing blank line that usage adds are trimmed away.
    impl_->command_prog_prefix =
        first == std::string::npos ? "" : prefix.substr(first, last - first + 1);

    Param param;
    param.kind = Kind::Commands;
    param.arity = Arity::Command;
    param.dest = std::move(dest);
    param.required = required;
    impl_->params.push_back(std::move(param));
}

ArgumentParser& ArgumentParser::add_parser(const std::string& name, std::string help) {
    Param* commands = impl_->commands_param();
    if (commands == nullptr) throw std::logic_error("add_parser() needs add_subparsers() first");
    // The sub-parser's prog is the prefix plus the name: with prog "tool" and a positional "src",
    // command "run" becomes "tool src run".
    auto parser = std::make_unique<ArgumentParser>(impl_->command_prog_prefix + " " + name);
    ArgumentParser& added = *parser;
    // The command's Param owns the new parser through its unique_ptr, so the returned reference
    // stays valid as long as this parser lives.
    commands->commands.push_back({name, std::move(help), std::move(parser)});
    return added;
}

Namespace ArgumentParser::parse_args(const std::vector<std::string>& args) const {
    ParseResult result = impl_->parse_known(args);
    // A word left unclaimed, here or by a sub-command, is a usage error.
    if (!result.extras.empty()) {
        impl_->fail("unrecognized arguments: " + join(result.extras, " "));
    }
    return std::move(result.values);
}

std::string ArgumentParser::format_usage() const { return impl_->format_usage(); }

std::string ArgumentParser::format_help() const { return impl_->format_help(); }

void ArgumentParser::print_usage() const { terminal::write_out(format_usage()); }

}  // namespace brolt::argparse
