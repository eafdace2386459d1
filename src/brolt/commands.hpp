#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "brolt/argparse/parser.hpp"
#include "brolt/config.hpp"

// The command handlers: each carries out one command and returns its exit
// status.
namespace brolt::cli {

using argparse::ArgumentParser;
using argparse::Namespace;

int cmd_requirements(const Namespace& args, const ArgumentParser& parser);
int cmd_test(const Namespace& args, const ArgumentParser& parser);
int cmd_build(const Namespace& args, const ArgumentParser& parser);
int cmd_clean(const Namespace& args, const ArgumentParser& parser);
int cmd_lint(const Namespace& args, const ArgumentParser& parser);
int cmd_status(const Namespace& args, const ArgumentParser& parser);
int cmd_config_diff(const Namespace& args, const ArgumentParser& parser);
int cmd_init(const Namespace& args, const ArgumentParser& parser);

// `extras` itself when every name is one of the project's optional-dependency
// groups; ValueError naming the first that is not, and the groups there are.
std::vector<std::string> validate_extras(const config::ProjectConfig& config,
                                         const std::vector<std::string>& extras);

// The command-line value when it is non-empty; else, at a terminal, the
// answer to `prompt`; else none.
std::optional<std::string> get_arg(const std::string* value, std::string_view prompt);

}  // namespace brolt::cli
