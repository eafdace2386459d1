#pragma once

#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

// A command-line parser that follows Python's argparse conventions: the same
// usage, help and error texts, exit statuses 0 (help, version) and 2 (usage
// errors), "--opt=value" and "--opt value", unambiguous long-option prefixes,
// "--", the last of repeated options winning, and sub-commands whose own
// parser takes everything after the command word.
namespace brolt::argparse {

// An argument's value: none, a flag, one text, or the texts of nargs "*".
using Value = std::variant<std::monostate, bool, std::string, std::vector<std::string>>;

// The parsed command line: destination -> value, holding only the
// destinations of the parsers that took part in the parse.
class Namespace {
  public:
    bool has(const std::string& dest) const;
    const Value& get(const std::string& dest) const;
    void set(const std::string& dest, Value value);

    // Typed reads; a missing destination is an AttributeError, another kind
    // a TypeError.
    bool flag(const std::string& dest) const;
    const std::string& text(const std::string& dest) const;
    const std::string* optional_text(const std::string& dest) const;  // nullptr for none
    const std::vector<std::string>& texts(const std::string& dest) const;

    const std::map<std::string, Value>& values() const { return values_; }

  private:
    std::map<std::string, Value> values_;
};

enum class Action { Store, StoreTrue, Version };
enum class Nargs { One, Optional, ZeroOrMore };

struct Argument {
    // Option strings ("--directory", "-C") or one positional name ("extras").
    std::vector<std::string> flags;
    // Empty: derived as argparse derives it (first long option, dashes to
    // underscores; the positional's name).
    std::string dest = {};
    Action action = Action::Store;
    Nargs nargs = Nargs::One;
    // None unless given; a StoreTrue flag defaults to false, nargs "*" to [].
    Value default_value = {};
    std::vector<std::string> choices = {};
    std::string help = {};
    std::string metavar = {};
    // The text of Action::Version; "%(prog)s" is replaced by the program name.
    std::string version = {};
};

class ArgumentParser {
  public:
    explicit ArgumentParser(std::string prog, std::string description = {});
    ~ArgumentParser();
    ArgumentParser(const ArgumentParser&) = delete;
    ArgumentParser& operator=(const ArgumentParser&) = delete;

    void add_argument(Argument argument);

    // Declares this parser's set of sub-commands (at most one set).
    void add_subparsers(std::string dest, bool required);
    // Adds a sub-command to that set; its parser is owned by this one.
    ArgumentParser& add_parser(const std::string& name, std::string help);

    // Parses the arguments after the program name. Help and version write to
    // standard output and throw ExitRequest(0); a usage error writes the usage
    // and "<prog>: error: ..." to standard error and throws ExitRequest(2).
    Namespace parse_args(const std::vector<std::string>& args) const;

    std::string format_usage() const;
    std::string format_help() const;
    // Writes format_usage() to standard output.
    void print_usage() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace brolt::argparse
