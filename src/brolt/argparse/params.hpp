#pragma once

#include <memory>
#include <string>
#include <vector>

#include "brolt/argparse/parser.hpp"

// The parser's model of its declared arguments: each Argument, the help
// option and the set of sub-commands becomes a Param.
namespace brolt::argparse::detail {

enum class Kind { Store, StoreTrue, Version, Help, Commands };
enum class Arity { Zero, One, Optional, ZeroOrMore, Command };

struct Command {
    std::string name;
    std::string help;
    std::unique_ptr<ArgumentParser> parser;
};

struct Param {
    Kind kind = Kind::Store;
    Arity arity = Arity::One;
    std::vector<std::string> option_strings;  // empty for a positional
    std::string dest;                         // empty: nothing is stored
    Value default_value;
    std::vector<std::string> choices;
    std::string help;
    std::string metavar;
    std::string version;
    bool required = false;
    std::vector<Command> commands;

    bool positional() const { return option_strings.empty(); }

    std::vector<std::string> allowed_values() const {
        if (kind != Kind::Commands) return choices;
        std::vector<std::string> names;
        for (const auto& command : commands) names.push_back(command.name);
        return names;
    }
};

// The Param an Argument declares.
Param param_from(Argument argument);

// The "-h, --help" option every parser has.
Param help_param();

}  // namespace brolt::argparse::detail
