/*
 * Checks ArgumentParser against a small tool parser. Each case either compares the parsed values
 * with an expected map, or expects exit status 2 and stderr holding the usage line followed by the
 * error. The help text is compared afterwards. A second test covers Namespace's typed readers and
 * the errors they raise.
 */
#include "brolt/argparse/parser.hpp"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "argparse/parse_run.hpp"
#include "expect_error.hpp"

namespace brolt::argparse {
namespace {

using namespace testing_support;
using Values = std::map<std::string, Value>;

// A parser with single-dash flags, a required positional and a named list.
std::unique_ptr<ArgumentParser> tool_parser() {
    auto parser = std::make_unique<ArgumentParser>("tool");
    parser->add_argument({.flags = {"-v"}, .action = Action::StoreTrue});
    parser->add_argument({.flags = {"-o", "--output"}});
    parser->add_argument({.flags = {"name"}});
    // The metavar is what usage and errors show, as in "name [REST ...]" and "required: name,
    // REST".
    parser->add_argument({.flags = {"rest"}, .nargs = Nargs::ZeroOrMore, .metavar = "REST"});
    return parser;
}

const std::string kToolUsage = "usage: tool [-h] [-v] [-o OUTPUT] name [REST ...]\n";

TEST_F(ArgparseTest, JoinedSingleDashFlagsAndRequiredPositionals) {
    struct Case {
        Strings args;
        std::optional<Values> expected;
        std::string error;
    };
    // "-vofile" splits into -v and -o, with "file" as the value of -o. In "-vx" the x is not a
    // known flag and is reported as -x. "-v=x" fails because a store-true flag takes no value.
    // With only -v given, REST is listed as required next to name even though it takes zero or
    // more values.
    const Case cases[] = {
        {{"-vofile", "n"},
         Values{{"v", true}, {"output", "file"}, {"name", "n"}, {"rest", Strings{}}},
         ""},
        {{"-vo", "file", "n", "x", "y"},
         Values{{"v", true}, {"output", "file"}, {"name", "n"}, {"rest", Strings{"x", "y"}}},
         ""},
        {{"-vx", "n"}, std::nullopt, "tool: error: unrecognized arguments: -x"},
        {{"-v=x", "n"}, std::nullopt, "tool: error: argument -v: ignored explicit argument 'x'"},
        {{"-v"}, std::nullopt, "tool: error: the following arguments are required: name, REST"},
        {{"-o"}, std::nullopt, "tool: error: argument -o/--output: expected one argument"},
    };
    // One parser serves every case, so state from one parse must not carry into the next.
    auto parser = tool_parser();
    for (const auto& c : cases) {
        Outcome outcome = run(*parser, c.args);
        if (c.expected) {
            ASSERT_TRUE(outcome.parsed) << joined(c.args) << outcome.err;
            EXPECT_TRUE(outcome.parsed->values() == *c.expected) << joined(c.args);
        } else {
            EXPECT_EQ(outcome.status, 2) << joined(c.args);
            EXPECT_EQ(outcome.err, kToolUsage + c.error + "\n") << joined(c.args);
        }
    }
    // -h appears though tool_parser never adds it. The help column is two spaces past the longest
    // invocation: "  -o, --output OUTPUT" is 21 characters, so help starts at column 23.
    EXPECT_EQ(parser->format_help(), kToolUsage +
                                         "\n"
                                         "positional arguments:\n"
                                         "  name\n"
                                         "  REST\n"
                                         "\n"
                                         "options:\n"
                                         "  -h, --help           show this help message and exit\n"
                                         "  -v\n"
                                         "  -o, --output OUTPUT\n");
}

// Each typed reader checks the kind of value held. text on a bool, flag on a monostate and
// optional_text on a list all raise TypeError. optional_text gives nullptr for a monostate. has()
// counts a monostate entry as present, while get() on an absent name raises an AttributeError
// worded like Python's.
TEST(Namespace, TypedReadsCheckTheKindHeld) {
    Namespace values;
    values.set("flag", true);
    values.set("text", std::string("a"));
    values.set("none", std::monostate{});
    values.set("list", Strings{"x"});
    EXPECT_TRUE(values.flag("flag"));
    EXPECT_EQ(values.text("text"), "a");
    EXPECT_EQ(*values.optional_text("text"), "a");
    EXPECT_EQ(values.optional_text("none"), nullptr);
    EXPECT_EQ(values.texts("list"), Strings{"x"});
    EXPECT_TRUE(values.has("none"));
    EXPECT_FALSE(values.has("missing"));
    EXPECT_EQ(error_line([&] { values.get("missing"); }),
              "AttributeError: 'Namespace' object has no attribute 'missing'");
    EXPECT_EQ(error_kind([&] { values.text("flag"); }), ErrorKind::TypeError);
    EXPECT_EQ(error_kind([&] { values.flag("none"); }), ErrorKind::TypeError);
    EXPECT_EQ(error_kind([&] { values.optional_text("list"); }), ErrorKind::TypeError);
}

}  // namespace
}  // namespace brolt::argparse
