/*
 * Builds the brolt command-line parser and dispatches to the chosen command. make_parser declares
 * the global --version and --directory/-C options, then a required set of sub-commands, each with
 * its own options. main parses argv, changes to the chosen directory, and returns the status of
 * the handler mapped to the command name. Help, version and usage errors end in an ExitRequest
 * thrown by parse_args, before any directory change.
 */
#include "brolt/cli.hpp"

#include <map>

#include "brolt/commands.hpp"
#include "brolt/util/paths.hpp"
#include "brolt/version.hpp"

namespace brolt::cli {
namespace {

using argparse::Action;
using argparse::Nargs;
using Handler = int (*)(const Namespace&, const ArgumentParser&);

// Adds the shared --arch, --libc, --python and --setup options; only the help wording differs
// between test and build. --setup has no default, so it reads as none unless given.
void add_target_platform(ArgumentParser& command, const std::string& purpose,
                         const std::string& setup_help) {
    command.add_argument({.flags = {"--arch"},
                          .default_value = std::string("x86_64"),
                          .help = "Target architecture for " + purpose + " (default: x86_64)"});
    // choices limits --libc to the two listed values.
    command.add_argument({.flags = {"--libc"},
                          .default_value = std::string("glibc"),
                          .choices = {"glibc", "musl"},
                          .help = "Target libc for " + purpose + " (default: glibc)"});
    command.add_argument({.flags = {"--python"},
                          .default_value = std::string("3.11"),
                          .help = "Python version for " + purpose + " (default: 3.11)"});
    command.add_argument({.flags = {"--setup"}, .help = setup_help});
}

void add_test_command(ArgumentParser& commands) {
    auto& test = commands.add_parser("test", "Run tests (default: all tests in tests/)");
    test.add_argument({.flags = {"--wheel"},
                       .action = Action::StoreTrue,
                       .help = "Test using Docker with a built wheel instead of local code"});
    add_target_platform(test, "wheel testing",
                        "Script to run before installing the wheel and running the tests. Only "
                        "relevant when --wheel is specified");
    // The positional takes nargs "?", so a bare "brolt test" stores the default tests/ under the
    // dest path.
    test.add_argument({.flags = {"path"},
                       .nargs = Nargs::Optional,
                       .default_value = std::string("tests/"),
                       .help = "Path to test file or directory (default: tests/)"});
}

void add_build_command(ArgumentParser& commands) {
    auto& build = commands.add_parser("build", "Build wheel and source distribution");
    build.add_argument(
        {.flags = {"--sdist"}, .action = Action::StoreTrue, .help = "Build source distribution"});
    build.add_argument(
        {.flags = {"--wheel"}, .action = Action::StoreTrue, .help = "Build a pure python wheel"});
    // This dest is the same name that derivation from --native-wheel would give.
    build.add_argument({.flags = {"--native-wheel"},
                        .dest = "native_wheel",
                        .action = Action::StoreTrue,
                        .help = "Build platform-specific wheel instead of pure Python wheel"});
    add_target_platform(build, "manylinux build", "Script to run before starting the build.");
}

void add_init_command(ArgumentParser& commands) {
    auto& init = commands.add_parser("init", "Initialize a new project");
    init.add_argument({.flags = {"--name"}, .help = "Project name"});
    init.add_argument({.flags = {"--description"}, .help = "Project description"});
    init.add_argument({.flags = {"--author-name"}, .help = "Author name"});
    init.add_argument({.flags = {"--author-email"}, .help = "Author email"});
    // The dest license_spdx replaces the derived name license, so handlers read the value under
    // license_spdx.
    init.add_argument(
        {.flags = {"--license"}, .dest = "license_spdx", .help = "License SPDX identifier"});
}

}  // namespace

std::unique_ptr<ArgumentParser> make_parser() {
    auto top =
        std::make_unique<ArgumentParser>("brolt", "A Python module to replace Makefile workflows.");
    ArgumentParser& parser = *top;
    // %(prog)s is replaced by the program name, so --version prints "brolt" followed by version().
    parser.add_argument({.flags = {"--version"},
                         .action = Action::Version,
                         .version = std::string("%(prog)s ") + version()});
    // The default "." keeps the current directory when -C is absent, since main always changes to
    // this path.
    parser.add_argument({.flags = {"--directory", "-C"},
                         .default_value = std::string("."),
                         .help = "Change to DIRECTORY before doing anything",
                         .metavar = "DIRECTORY"});
    // The command is required, so a successful parse always sets "command" and main can read it
    // with text().
    parser.add_subparsers("command", true);
    auto& requirements = parser.add_parser("requirements", "Create .venv and install dependencies");
    requirements.add_argument(
        {.flags = {"extras"},
         .nargs = Nargs::ZeroOrMore,
         .help = "Optional dependency groups to install (e.g., web test dev)"});
    add_test_command(parser);
    add_build_command(parser);
    // A command with no arguments still gets a parser, so its name is accepted.
    parser.add_parser("clean", "Remove build artifacts");
    auto& lint = parser.add_parser("lint", "Run linting");
    lint.add_argument({.flags = {"--fix"},
                       .action = Action::StoreTrue,
                       .help = "Automatically fix issues where supported"});
    parser.add_parser("status", "Output status information");
    parser.add_parser("config-diff", "Compare project's pyproject.toml against template");
    add_init_command(parser);
    return top;
}

int main(const std::vector<std::string>& argv) {
    const auto parser = make_parser();
    Namespace args = parser->parse_args(argv);
    // The path is made absolute against the starting directory before the change, and handlers run
    // only after it.
    change_directory(absolute_path(args.text("directory")));
    const std::map<std::string, Handler> handlers = {
        {"requirements", cmd_requirements},
        {"test", cmd_test},
        {"build", cmd_build},
        {"clean", cmd_clean},
        {"lint", cmd_lint},
        {"status", cmd_status},
        {"init", cmd_init},
        {"config-diff", cmd_config_diff},
    };
    // at() throws for a name without a handler, so every name passed to add_parser needs an entry
    // in this map.
    return handlers.at(args.text("command"))(args, *parser);
}

}  // namespace brolt::cli
