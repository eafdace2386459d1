/*
 * Tests the brolt command-line parser from make_parser() through the run() helper. Help and
 * --version exit with status 0 and write only to stdout. Usage errors exit with status 2 and write
 * only to stderr: the usage of the reporting parser followed by one error line. Successful parses
 * write nothing and produce a values map that joins the root's command and directory with the
 * chosen subcommand's destinations. Wrapping is checked at the 80 columns ArgparseTest sets and at
 * narrower widths set inside a test.
 */
#include "brolt/cli.hpp"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "argparse/parse_run.hpp"

namespace brolt::cli {
namespace {

using namespace argparse::testing_support;
using argparse::Value;
using Values = std::map<std::string, Value>;

// At 80 columns the command choices do not fit after the options, so they move to a second line
// indented 13 spaces, the width of "usage: brolt ".
const std::string kRootUsage =
    "usage: brolt [-h] [--version] [--directory DIRECTORY]\n"
    "             {requirements,test,build,clean,lint,status,config-diff,init} ...\n";

// Subcommand usage names the program "brolt test". The optionals wrap first, then the positional
// path gets a line of its own.
const std::string kTestUsage =
    "usage: brolt test [-h] [--wheel] [--arch ARCH] [--libc {glibc,musl}]\n"
    "                  [--python PYTHON] [--setup SETUP]\n"
    "                  [path]\n";

const std::string kBuildUsage =
    "usage: brolt build [-h] [--sdist] [--wheel] [--native-wheel] [--arch ARCH]\n"
    "                   [--libc {glibc,musl}] [--python PYTHON] [--setup SETUP]\n";

TEST_F(ArgparseTest, HelpLaysOutEveryParserAsArgparseDoes) {
    struct Case {
        Strings args;
        std::string help;
    };
    // The help column sits two spaces past the longest invocation that fits. "  --libc
    // {glibc,musl}" puts test's help at column 23, and "  -h, --help" puts requirements' at 14. At
    // the root, "--directory, -C DIRECTORY" is too long, so the column stops at 24 and that
    // option's help drops to the next line.
    const Case cases[] = {
        {{"-h"},
         kRootUsage + "\n"
                      "A Python module to replace Makefile workflows.\n"
                      "\n"
                      "positional arguments:\n"
                      "  {requirements,test,build,clean,lint,status,config-diff,init}\n"
                      "    requirements        Create .venv and install dependencies\n"
                      "    test                Run tests (default: all tests in tests/)\n"
                      "    build               Build wheel and source distribution\n"
                      "    clean               Remove build artifacts\n"
                      "    lint                Run linting\n"
                      "    status              Output status information\n"
                      "    config-diff         Compare project's pyproject.toml against template\n"
                      "    init                Initialize a new project\n"
                      "\n"
                      "options:\n"
                      "  -h, --help            show this help message and exit\n"
                      "  --version             show program's version number and exit\n"
                      "  --directory, -C DIRECTORY\n"
                      "                        Change to DIRECTORY before doing anything\n"},
        {{"test", "--help"},
         kTestUsage +
             "\n"
             "positional arguments:\n"
             "  path                 Path to test file or directory (default: tests/)\n"
             "\n"
             "options:\n"
             "  -h, --help           show this help message and exit\n"
             "  --wheel              Test using Docker with a built wheel instead of local\n"
             "                       code\n"
             "  --arch ARCH          Target architecture for wheel testing (default: x86_64)\n"
             "  --libc {glibc,musl}  Target libc for wheel testing (default: glibc)\n"
             "  --python PYTHON      Python version for wheel testing (default: 3.11)\n"
             "  --setup SETUP        Script to run before installing the wheel and running\n"
             "                       the tests. Only relevant when --wheel is specified\n"},
        {{"requirements", "-h"},
         "usage: brolt requirements [-h] [extras ...]\n"
         "\n"
         "positional arguments:\n"
         "  extras      Optional dependency groups to install (e.g., web test dev)\n"
         "\n"
         "options:\n"
         "  -h, --help  show this help message and exit\n"},
        {{"init", "-h"},
         "usage: brolt init [-h] [--name NAME] [--description DESCRIPTION]\n"
         "                  [--author-name AUTHOR_NAME] [--author-email AUTHOR_EMAIL]\n"
         "                  [--license LICENSE_SPDX]\n"
         "\n"
         "options:\n"
         "  -h, --help            show this help message and exit\n"
         "  --name NAME           Project name\n"
         "  --description DESCRIPTION\n"
         "                        Project description\n"
         "  --author-name AUTHOR_NAME\n"
         "                        Author name\n"
         "  --author-email AUTHOR_EMAIL\n"
         "                        Author email\n"
         "  --license LICENSE_SPDX\n"
         "                        License SPDX identifier\n"},
        {{"status", "-h"},
         "usage: brolt status [-h]\n"
         "\n"
         "options:\n"
         "  -h, --help  show this help message and exit\n"},
    };
    // One parser is reused for every case, so a parse must leave nothing behind that changes the
    // next.
    auto parser = make_parser();
    for (const auto& c : cases) {
        Outcome outcome = run(*parser, c.args);
        EXPECT_EQ(outcome.status, 0) << joined(c.args);
        EXPECT_EQ(outcome.out, c.help) << joined(c.args);
        EXPECT_EQ(outcome.err, "") << joined(c.args);
    }
}

TEST_F(ArgparseTest, NarrowTerminalsWrapUsageAndHelpLikeArgparse) {
    // At 30 columns every usage item takes its own line, aligned after the 19 characters of
    // "usage: brolt build ". Help text moves below each invocation, indented 8 and wrapped, and
    // "platform-specific" splits after its hyphen.
    set_columns(30);
    Outcome narrow = run(*make_parser(), {"build", "-h"});
    EXPECT_EQ(narrow.out,
              "usage: brolt build [-h]\n"
              "                   [--sdist]\n"
              "                   [--wheel]\n"
              "                   [--native-wheel]\n"
              "                   [--arch ARCH]\n"
              "                   [--libc {glibc,musl}]\n"
              "                   [--python PYTHON]\n"
              "                   [--setup SETUP]\n"
              "\n"
              "options:\n"
              "  -h, --help\n"
              "        show this help\n"
              "        message and exit\n"
              "  --sdist\n"
              "        Build source\n"
              "        distribution\n"
              "  --wheel\n"
              "        Build a pure python\n"
              "        wheel\n"
              "  --native-wheel\n"
              "        Build platform-\n"
              "        specific wheel\n"
              "        instead of pure\n"
              "        Python wheel\n"
              "  --arch ARCH\n"
              "        Target architecture\n"
              "        for manylinux build\n"
              "        (default: x86_64)\n"
              "  --libc {glibc,musl}\n"
              "        Target libc for\n"
              "        manylinux build\n"
              "        (default: glibc)\n"
              "  --python PYTHON\n"
              "        Python version for\n"
              "        manylinux build\n"
              "        (default: 3.11)\n"
              "  --setup SETUP\n"
              "        Script to run before\n"
              "        starting the build.\n");

    // Long words are cut; a program name too long for the line stands alone.
    set_columns(15);
    // Here the usage indent drops to 7, the width of "usage: ", and the help indent to 4. Usage
    // items are not cut even when longer than the line, as "[--libc {glibc,musl}]" shows. "
    // source dist" fills all 15 columns, so the rest of "distribution" goes on the next line.
    const std::string opening =
        "usage: brolt build\n"
        "       [-h]\n"
        "       [--sdist]\n"
        "       [--wheel]\n"
        "       [--native-wheel]\n"
        "       [--arch ARCH]\n"
        "       [--libc {glibc,musl}]\n"
        "       [--python PYTHON]\n"
        "       [--setup SETUP]\n"
        "\n"
        "options:\n"
        "  -h, --help\n"
        "    show this\n"
        "    help\n"
        "    message and\n"
        "    exit\n"
        "  --sdist\n"
        "    Build\n"
        "    source dist\n"
        "    ribution\n";
    // Only this opening is compared; the rest of the help at this width is not checked.
    EXPECT_EQ(run(*make_parser(), {"build", "-h"}).out.substr(0, opening.size()), opening);
}

TEST_F(ArgparseTest, VersionIsShownAsSoonAsItIsMet) {
    // --version acts the moment it is parsed, so what follows it, even an invalid command like
    // "bogus", is never checked. The unique prefix "--vers" is enough to match it.
    auto parser = make_parser();
    for (const Strings& args : {Strings{"--version"}, Strings{"--version", "status"},
                                Strings{"-C", "x", "--version", "bogus"}, Strings{"--vers"}}) {
        Outcome outcome = run(*parser, args);
        EXPECT_EQ(outcome.status, 0) << joined(args);
        EXPECT_EQ(outcome.out, "brolt dev\n") << joined(args);
        EXPECT_EQ(outcome.err, "") << joined(args);
    }
}

// A value that starts like an option is not taken as an argument, so "-C -h", "--setup --wheel"
// and "--setup --" all report a missing argument. "--=x" is ambiguous because an empty name is a
// prefix of every long option.
TEST_F(ArgparseTest, UsageErrorsGoToStandardErrorWithStatusTwo) {
    struct Case {
        Strings args;
        std::string usage;
        std::string line;
    };
    // Choices are listed in the order the commands appear in usage, each one quoted.
    const std::string choices =
        "(choose from 'requirements', 'test', 'build', 'clean', 'lint', 'status', "
        "'config-diff', 'init')";
    const Case cases[] = {
        {{}, kRootUsage, "brolt: error: the following arguments are required: command"},
        {{"-C", "x"}, kRootUsage, "brolt: error: the following arguments are required: command"},
        {{"x"}, kRootUsage, "brolt: error: argument command: invalid choice: 'x' " + choices},
        {{"--", "status"},
         kRootUsage,
         "brolt: error: argument command: invalid choice: '--' " + choices},
        {{"-C"}, kRootUsage, "brolt: error: argument --directory/-C: expected one argument"},
        {{"-C", "-h"}, kRootUsage, "brolt: error: argument --directory/-C: expected one argument"},
        {{"status", "--version"}, kRootUsage, "brolt: error: unrecognized arguments: --version"},
        {{"status", "-C", "x"}, kRootUsage, "brolt: error: unrecognized arguments: -C x"},
        {{"--bogus", "status", "extra"},
         kRootUsage,
         "brolt: error: unrecognized arguments: --bogus extra"},
        {{"test", "a", "b"}, kRootUsage, "brolt: error: unrecognized arguments: b"},
        {{"--=x"},
         kRootUsage,
         "brolt: error: ambiguous option: --=x could match --help, --version, --directory"},
        {{"--help=x"},
         kRootUsage,
         "brolt: error: argument -h/--help: ignored explicit argument 'x'"},
        {{"test", "--setup", "--wheel"},
         kTestUsage,
         "brolt test: error: argument --setup: expected one argument"},
        {{"test", "--setup"},
         kTestUsage,
         "brolt test: error: argument --setup: expected one argument"},
        {{"test", "--setup", "--"},
         kTestUsage,
         "brolt test: error: argument --setup: expected one argument"},
        {{"test", "--libc", "bad"},
         kTestUsage,
         "brolt test: error: argument --libc: invalid choice: 'bad' (choose from 'glibc', 'musl')"},
        {{"test", "--libc", "it's"},
         kTestUsage,
         "brolt test: error: argument --libc: invalid choice: \"it's\" (choose from 'glibc', "
         "'musl')"},
        {{"test", "--wheel=x"},
         kTestUsage,
         "brolt test: error: argument --wheel: ignored explicit argument 'x'"},
        {{"test", "--wheel="},
         kTestUsage,
         "brolt test: error: argument --wheel: ignored explicit argument ''"},
        {{"test", "-h-"},
         kTestUsage,
         "brolt test: error: argument -h/--help: ignored explicit argument '-'"},
        {{"build", "--s"},
         kBuildUsage,
         "brolt build: error: ambiguous option: --s could match --sdist, --setup"},
        {{"build", "extra"}, kRootUsage, "brolt: error: unrecognized arguments: extra"},
        {{"\xff"},
         kRootUsage,
         "brolt: error: argument command: invalid choice: '\\udcff' " + choices},
        {{"status", "a\xff\xe2\x28\xa1", "caf\xc3\xa9"},
         kRootUsage,
         "brolt: error: unrecognized arguments: a\\udcff\\udce2(\\udca1 caf\xc3\xa9"},
    };
    auto parser = make_parser();
    for (const auto& c : cases) {
        Outcome outcome = run(*parser, c.args);
        EXPECT_EQ(outcome.status, 2) << joined(c.args);
        EXPECT_EQ(outcome.out, "") << joined(c.args);
        EXPECT_EQ(outcome.err, c.usage + c.line + "\n") << joined(c.args);
    }
}

TEST_F(ArgparseTest, ParsesIntoParentAndChosenCommandDestinations) {
    struct Case {
        Strings args;
        Values expected;
    };
    const std::string dot = ".";
    // Values a test parse carries when nothing else is given: directory defaults to ".", setup to
    // monostate and path to "tests/".
    const Values test_defaults = {
        {"command", "test"},         {"directory", dot}, {"wheel", false},
        {"arch", "x86_64"},          {"libc", "glibc"},  {"python", "3.11"},
        {"setup", std::monostate{}}, {"path", "tests/"},
    };
    // Copies the base map and overwrites only the listed destinations.
    auto with = [](Values values, const Values& changes) {
        for (const auto& [dest, value] : changes) values[dest] = value;
        return values;
    };
    // The last of repeated options wins. "--set=--wheel" takes a dash-led value through =, and
    // "-1" and "-.5" are accepted as a value and a positional where "--wheel" would not be. The
    // first "--" ends options and is dropped, while later ones stay as values. Destinations
    // replace dashes with underscores, as in native_wheel and author_email.
    const Case cases[] = {
        {{"test"}, test_defaults},
        {{"--directory", "src", "test"}, with(test_defaults, {{"directory", "src"}})},
        {{"--dir=src", "test"}, with(test_defaults, {{"directory", "src"}})},
        {{"-Csrc", "test"}, with(test_defaults, {{"directory", "src"}})},
        {{"-C=", "test"}, with(test_defaults, {{"directory", ""}})},
        {{"-C", "a", "-C", "b", "test"}, with(test_defaults, {{"directory", "b"}})},
        {{"test", "--setup="}, with(test_defaults, {{"setup", ""}})},
        {{"test", "--setup", ""}, with(test_defaults, {{"setup", ""}})},
        {{"test", "--set=--wheel"}, with(test_defaults, {{"setup", "--wheel"}})},
        {{"test", "--setup", "-1"}, with(test_defaults, {{"setup", "-1"}})},
        {{"test", "--setup", "a b", "-.5"},
         with(test_defaults, {{"setup", "a b"}, {"path", "-.5"}})},
        {{"test", "--libc", "musl", "--libc", "glibc", "--wheel", "--wheel"},
         with(test_defaults, {{"wheel", true}})},
        {{"test", "--", "-p"}, with(test_defaults, {{"path", "-p"}})},
        {{"test", "--"}, test_defaults},
        {{"test", "--", "--"}, with(test_defaults, {{"path", "--"}})},
        {{"test", "--w", "--a", "arm64", "x.py"},
         with(test_defaults, {{"wheel", true}, {"arch", "arm64"}, {"path", "x.py"}})},
        {{"requirements"},
         {{"command", "requirements"}, {"directory", dot}, {"extras", Strings{}}}},
        {{"requirements", "web", "--", "-x", "--"},
         {{"command", "requirements"}, {"directory", dot}, {"extras", Strings{"web", "-x", "--"}}}},
        {{"build", "--native", "--sdist"},
         {{"command", "build"},
          {"directory", dot},
          {"sdist", true},
          {"wheel", false},
          {"native_wheel", true},
          {"arch", "x86_64"},
          {"libc", "glibc"},
          {"python", "3.11"},
          {"setup", std::monostate{}}}},
        {{"init", "--lic", "MIT", "--author-e=a@b"},
         {{"command", "init"},
          {"directory", dot},
          {"name", std::monostate{}},
          {"description", std::monostate{}},
          {"author_name", std::monostate{}},
          {"author_email", "a@b"},
          {"license_spdx", "MIT"}}},
        {{"config-diff"}, {{"command", "config-diff"}, {"directory", dot}}},
    };
    auto parser = make_parser();
    for (const auto& c : cases) {
        Outcome outcome = run(*parser, c.args);
        ASSERT_TRUE(outcome.parsed) << joined(c.args) << outcome.err;
        EXPECT_TRUE(outcome.parsed->values() == c.expected) << joined(c.args);
        // A successful parse prints nothing to either stream.
        EXPECT_EQ(outcome.out + outcome.err, "") << joined(c.args);
    }
}

TEST_F(ArgparseTest, OddInputsEndInAnExitRequestOrAParse) {
    // The inputs include empty strings, NUL bytes, malformed UTF-8, a 100,000-character word and
    // 50,000-item lists. Each must end in a parse or an exit with status 2; any other exception
    // escapes run() and fails the test.
    const std::string long_word(100000, 'x');
    const Strings inputs[] = {
        {""},
        {"-"},
        {"--"},
        {"="},
        {"-="},
        {"---"},
        {"--="},
        {"-C="},
        {"-C", ""},
        {"", "status"},
        {"test", ""},
        {"test", "-", "-"},
        {"test", "-1\n"},
        {std::string("\0", 1)},
        {"status", std::string("a\0b", 3)},
        {"\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xe2\x82"},
        {"--" + long_word},
        {"test", "--setup", long_word, long_word},
        Strings(50000, "-C"),
        Strings(50000, "--"),
    };
    auto parser = make_parser();
    for (const auto& args : inputs) {
        Outcome outcome = run(*parser, args);
        // The failure message gives only the argument count, since some inputs are too large to
        // print.
        EXPECT_TRUE(outcome.parsed || outcome.status == 2) << args.size();
    }
}

// format_usage and print_usage work on a parser that has parsed nothing. print_usage writes to
// stdout, which is flushed before the capture is read.
TEST_F(ArgparseTest, UsageIsAvailableWithoutParsing) {
    auto parser = make_parser();
    EXPECT_EQ(parser->format_usage(), kRootUsage);
    testing::internal::CaptureStdout();
    parser->print_usage();
    terminal::flush();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), kRootUsage);
}

}  // namespace
}  // namespace brolt::cli
