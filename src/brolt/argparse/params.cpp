/*
 * Turns a declared Argument into the Param that the parser and help formatter work from, and
 * builds the help option each parser starts with. param_from rejects empty flags, derives the
 * dest, maps the action to a kind and an arity, and decides whether a positional is required.
 */
#include "brolt/argparse/params.hpp"

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <variant>

namespace brolt::argparse::detail {
namespace {

// The dest comes from the first long option if there is one, otherwise from the first flag.
// Leading dashes are stripped and inner dashes become underscores, so "--dry-run" gives "dry_run"
// and a positional "src" stays "src".
std::string derived_dest(const Argument& argument) {
    if (!argument.dest.empty()) return argument.dest;
    const auto& flags = argument.flags;
    auto long_option = std::find_if(flags.begin(), flags.end(),
                                    [](const std::string& flag) { return flag.starts_with("--"); });
    // flags is not empty here, because param_from rejects an empty list before calling this.
    std::string name = long_option != flags.end() ? *long_option : flags.front();
    name.erase(0, name.find_first_not_of('-'));
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

Arity arity_of(Nargs nargs) {
    switch (nargs) {
        case Nargs::One:
            return Arity::One;
        case Nargs::Optional:
            return Arity::Optional;
        case Nargs::ZeroOrMore:
            return Arity::ZeroOrMore;
    }
    return Arity::One;
}

}  // namespace

Param param_from(Argument argument) {
    if (argument.flags.empty() ||
        std::any_of(argument.flags.begin(), argument.flags.end(),
                    [](const std::string& flag) { return flag.empty(); })) {
        throw std::invalid_argument("an argument needs non-empty option strings or a name");
    }
    // Only a single flag not starting with '-' makes a positional. Reading flags[0][0] is fine
    // because empty flags were rejected above.
    bool positional = argument.flags.size() == 1 && argument.flags[0][0] != '-';
    Param param;
    param.dest = derived_dest(argument);
    if (!positional) param.option_strings = argument.flags;
    param.default_value = std::move(argument.default_value);
    param.choices = std::move(argument.choices);
    param.help = std::move(argument.help);
    param.metavar = std::move(argument.metavar);
    switch (argument.action) {
        case Action::Store:
            param.kind = Kind::Store;
            param.arity = arity_of(argument.nargs);
            break;
        case Action::StoreTrue:
            param.kind = Kind::StoreTrue;
            param.arity = Arity::Zero;
            // A store-true flag defaults to false unless a default was given.
            if (std::holds_alternative<std::monostate>(param.default_value)) {
                param.default_value = false;
            }
            break;
        case Action::Version:
            param.kind = Kind::Version;
            param.arity = Arity::Zero;
            // A version option stores nothing: its empty dest keeps it out of the defaults and the
            // parsed values.
            param.dest.clear();
            param.version = std::move(argument.version);
            if (param.help.empty()) param.help = "show program's version number and exit";
            break;
    }
    bool has_default = !std::holds_alternative<std::monostate>(param.default_value);
    // Options are never required. A positional is required when it takes exactly one value, or
    // when it takes zero or more values and has no default.
    param.required = positional && (param.arity == Arity::One ||
                                    (param.arity == Arity::ZeroOrMore && !has_default));
    return param;
}

Param help_param() {
    Param param;
    param.kind = Kind::Help;
    param.arity = Arity::Zero;
    param.option_strings = {"-h", "--help"};
    param.help = "show this help message and exit";
    return param;
}

}  // namespace brolt::argparse::detail
